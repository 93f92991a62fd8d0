#pragma once
#include "flumora/level/TileDef.h"
#include <QList>

namespace flumora {

// A level's grid: its size and its cells in document order.
class TileGridDef {
public:
    TileGridDef(unsigned rows = 0, unsigned cols = 0, QList<TileDef> tileDefs = {});

    bool operator==(const TileGridDef&) const = default;

    unsigned rows;
    unsigned cols;
    QList<TileDef> tileDefs;
};

} // namespace flumora
