#pragma once
#include <QList>
#include <QString>

namespace vozevozeruvu {
struct Asset;
}

namespace flumora {

// One of the four awards, or the placeholder shown for an award not yet earned.
class AwardDef {
public:
    static inline const QString LIGHT_WATER = QStringLiteral("LIGHT WATER");
    static inline const QString CHAMP = QStringLiteral("ZON CHAMP");
    static inline const QString MIRROR_MASTER = QStringLiteral("MIRROR ZEN");
    static inline const QString ULTRAZON = QStringLiteral("ULTRAZONER");
    static inline const QString MYSTERY = QStringLiteral("??????????");

    explicit AwardDef(QString id);

    // The four awards in flag order, each MYSTERY where its flag is false (or missing).
    static QList<AwardDef> convertRawArray(const QList<bool>& flags);

    // The award's picture in the asset catalogue; null for an id that has none.
    const vozevozeruvu::Asset* getImageClass() const;
    // The catalogue name of that picture ("LightTrophyBitmap", ...); a null string for none.
    QString getImageName() const;
    // The award dialog's line ("for beating 25 story levels!", ...); a null string for none.
    QString getNotification() const;

    bool operator==(const AwardDef&) const = default;

    QString id;
};

} // namespace flumora
