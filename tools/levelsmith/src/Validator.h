#pragma once
// Checks on one level: the rules the game's loader applies to every level it
// plays, and the house rules of the designed levels.

#include "Level.h"

#include <string>
#include <vector>

namespace levelsmith {

// Grid 1 to 12 rows and columns, exactly one source and one drain, every
// portal colour (no colour counts as one) on exactly two portals. Cells listed
// twice, missing or outside are found by the reader.
std::vector<std::string> playabilityProblems(const LevelRecord& level);

// What the designed levels keep to besides: every colour set, the pipe roles
// in distinct colours (so the colour-blind letters tell them apart), magic
// pipes and gates fixed so that they show their own colours, sources, drains
// and portals fixed, a known background, tutorial cells inside the grid and a
// last tutorial step that waits for a tap (the grid takes no input then).
std::vector<std::string> designProblems(const LevelRecord& level);

bool isKnownBackground(const std::string& id);

} // namespace levelsmith
