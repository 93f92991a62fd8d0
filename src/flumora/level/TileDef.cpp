/*
 * Stores a cell's values unchecked; the secondary colour remains a plain pointer, which equality
 * compares by address and which is not freed here.
 */
#include "flumora/level/TileDef.h"
#include <utility>

namespace flumora {

TileDef::TileDef(QString type, QString shape, unsigned direction, bool canRotate, bool isMoveable, bool isGate,
                 bool isFreeze, bool isMagic, const Color* secondaryColor)
    : type(std::move(type)), shape(std::move(shape)), direction(direction), canRotate(canRotate),
      isMoveable(isMoveable), isGate(isGate), isFreeze(isFreeze), isMagic(isMagic), secondaryColor(secondaryColor)
{
}

} // namespace flumora
