#pragma once
#include <QString>

namespace flumora {

// What a tile is. The values double as the first part of picture names.
class PieceType {
public:
    static inline const QString PIPE = QStringLiteral("Pipe");
    // Frost-covered: fills eight times slower until fast-forwarded.
    static inline const QString FROZEN_PIPE = QStringLiteral("FrozenPipe");
    static inline const QString SOURCE = QStringLiteral("Source");
    static inline const QString DRAIN = QStringLiteral("Drain");
    // One of a pair matched by the tile's secondary colour.
    static inline const QString PORTAL = QStringLiteral("Portal");
    static inline const QString BLOCKER = QStringLiteral("Blocker");
};

} // namespace flumora
