#pragma once
#include <limits>

namespace flumora {

// The edges of a tile, and its middle. Sides are compared as numbers.
class Side {
public:
    // What a side is held in everywhere: tiles, pieces, the flow's walk and the tile events.
    using Value = unsigned;

    static constexpr Value UP = 0;
    static constexpr Value RIGHT = 1;
    static constexpr Value DOWN = 2;
    static constexpr Value LEFT = 3;
    // Where the source starts, where a drain or an entry portal swallows the liquid, where an exit portal lets it out.
    static constexpr Value CENTER = 4;
    // No side at all: a piece that has not been filled yet. Equal to none of the above.
    static constexpr Value NONE = std::numeric_limits<Value>::max();
};

} // namespace flumora
