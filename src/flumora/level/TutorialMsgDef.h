#pragma once
#include <QList>
#include <QPointF>
#include <QString>
#include <optional>

namespace flumora {

// One tutorial step. Points hold x = column and y = row.
class TutorialMsgDef {
public:
    TutorialMsgDef(QString message = {}, QList<QPointF> tiles = {}, QList<QPointF> waitForSwapTiles = {},
                   std::optional<QPointF> waitForSelectTile = std::nullopt, QList<QPointF> waitForDragTiles = {},
                   bool holdHilight = false);

    bool operator==(const TutorialMsgDef&) const = default;

    QString message; // HTML
    // The cells the step's bubbles point at.
    QList<QPointF> tiles;
    // The step ends when one swap involves every listed cell.
    QList<QPointF> waitForSwapTiles;
    // The step ends when a swap involves any listed cell.
    QList<QPointF> waitForDragTiles;
    // The step ends when that cell's tile is selected.
    std::optional<QPointF> waitForSelectTile;
    // Path highlights drawn during the step stay up.
    bool holdHilight;
};

} // namespace flumora
