#pragma once
#include <QString>

namespace flumora {

class Color;

// One cell of a level's grid.
class TileDef {
public:
    TileDef(QString type = {}, QString shape = {}, unsigned direction = 0, bool canRotate = false,
            bool isMoveable = true, bool isGate = false, bool isFreeze = false, bool isMagic = false,
            const Color* secondaryColor = nullptr);

    bool operator==(const TileDef&) const = default;

    // Column (0 at the left) and row (0 at the top), set after construction.
    unsigned x = 0;
    unsigned y = 0;
    QString type;   // a PieceType value
    QString shape;  // a PieceShape value
    unsigned direction; // clockwise quarter turns from the shape's base position
    bool canRotate;
    bool isMoveable;
    bool isGate;
    bool isFreeze;
    bool isMagic;
    // A portal's pair colour; null for none.
    const Color* secondaryColor;
};

} // namespace flumora
