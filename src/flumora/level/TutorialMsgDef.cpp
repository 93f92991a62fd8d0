/*
 * Stores the values of one tutorial step unchecked.
 */
#include "flumora/level/TutorialMsgDef.h"
#include <utility>

namespace flumora {

// The initializers follow the order of the members, in which the drag cells precede the select
// cell, not that of the parameters.
TutorialMsgDef::TutorialMsgDef(QString message, QList<QPointF> tiles, QList<QPointF> waitForSwapTiles,
                               std::optional<QPointF> waitForSelectTile, QList<QPointF> waitForDragTiles,
                               bool holdHilight)
    : message(std::move(message)), tiles(std::move(tiles)), waitForSwapTiles(std::move(waitForSwapTiles)),
      waitForDragTiles(std::move(waitForDragTiles)), waitForSelectTile(waitForSelectTile), holdHilight(holdHilight)
{
}

} // namespace flumora
