#pragma once
#include <QString>

namespace flumora {

// The three difficulty ids, which are also the title screen's actions for a new campaign.
class DifficultyLevel {
public:
    static inline const QString EASY = QStringLiteral("easyCampaign");
    static inline const QString MEDIUM = QStringLiteral("mediumCampaign");
    static inline const QString HARD = QStringLiteral("hardCampaign");

    // "relaxed (easy)", "casual (medium)", "hardcore (hard)"; a null string for any other value.
    static QString toHumanString(const QString& difficulty);
    static bool isKnown(const QString& difficulty);
};

} // namespace flumora
