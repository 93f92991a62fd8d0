#pragma once
#include "flumora/level/LevelDef.h"

namespace flumora {

// Makes the random level of a match series: a square grid of pipes with a source and a drain,
// larger as the series goes on. Every draw comes from runtime::Random, so a seed gives one level.
class MatchLevelGenerator {
public:
    // The level with that number (0 for the first). A grid whose goal might come out equal to it
    // (see isGoalCertain; about one grid in a thousand) is drawn again, so the goal built from it
    // always differs from the player's grid.
    static LevelDef generateLevel(int level);

    // The grid side and background of a level number.
    static unsigned gridSize(int level);
    static QString backgroundId(int level);
    // True when the goal builder can always make a goal that differs from the grid: it has a
    // turnable pipe, or two neighbouring movable pipes of different shapes. Without either, a goal
    // may come out equal to the grid however it is shuffled.
    static bool isGoalCertain(const TileGridDef& grid);

    MatchLevelGenerator() = delete;
};

} // namespace flumora
