/*
 * Stores the size and the cells without checking that they agree.
 */
#include "flumora/level/TileGridDef.h"
#include <utility>

namespace flumora {

TileGridDef::TileGridDef(unsigned rows, unsigned cols, QList<TileDef> tileDefs)
    : rows(rows), cols(cols), tileDefs(std::move(tileDefs))
{
}

} // namespace flumora
