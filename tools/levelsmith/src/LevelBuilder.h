#pragma once
// Turns a level plan into a finished level: the board (hand-made or
// generated), a proven shortest solution, the par values, the race settings
// and the tutorial.

#include "Campaign.h"
#include "Level.h"
#include "SolutionFile.h"

#include <optional>
#include <string>

namespace levelsmith {

struct BuiltLevel {
    LevelRecord level;
    LevelSolution solution;
    std::string report; // one line for the log
};

struct BuildOptions {
    int seedsToTry = 400;          // generator seeds tried before settling for an unproven level
    SolveOptions solve;            // limits for the candidates
    SolveOptions finalSolve;       // limits for the last word on the chosen board
};

std::optional<BuiltLevel> buildLevel(const LevelPlan& plan, const BuildOptions& options, std::string* error);

} // namespace levelsmith
