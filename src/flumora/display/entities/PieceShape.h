#pragma once
#include <QString>

namespace flumora {

// The drawn shape of a tile. The values double as part of picture names.
class PieceShape {
public:
    // Open UP and RIGHT at direction 0.
    static inline const QString ELBOW = QStringLiteral("Elbow");
    // Open UP and DOWN.
    static inline const QString STRAIGHT = QStringLiteral("Straight");
    static inline const QString CROSS = QStringLiteral("Cross");
    // Open DOWN only: sources, drains and portals.
    static inline const QString SPIGOT = QStringLiteral("Spigot");
    // No open side: blockers.
    static inline const QString BLOCK = QStringLiteral("Block");
};

} // namespace flumora
