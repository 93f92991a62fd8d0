#pragma once

namespace flumora {

// The edges of a tile, and its middle. Sides are compared as numbers.
class Side {
public:
    static constexpr unsigned UP = 0;
    static constexpr unsigned RIGHT = 1;
    static constexpr unsigned DOWN = 2;
    static constexpr unsigned LEFT = 3;
    // Where the source starts, where a drain or an entry portal swallows the liquid, where an exit portal lets it out.
    static constexpr unsigned CENTER = 4;
};

} // namespace flumora
