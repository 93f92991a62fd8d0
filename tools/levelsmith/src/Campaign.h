#pragma once
// The plan of the level collections: for every level its place, texts,
// background, colours and either a hand-made board with its tutorial or what
// the generator should make.

#include "Generator.h"
#include "Level.h"
#include "Move.h"

#include <string>
#include <vector>

namespace levelsmith {

// Tutorial steps of generated levels point at a tile found after generation.
enum class Role { Source, Drain, PathPipe, FixedPipe, Blocker, Cross, Gate, Magic, Frozen, Portal, PortalPartner };

struct TutorialHint {
    Role role;
    std::string message;
};

struct LevelPlan {
    int index = 0;
    std::string title;
    std::string description;
    std::string background;
    Palette palette;
    double tension = 0.3;   // 0 relaxed to 1 tense, for the hard race
    unsigned seed = 1;      // first generator seed tried

    // Hand-made levels: the board, its tutorial and the moves it teaches.
    bool hand = false;
    std::string handBoard;
    std::vector<TutorialStep> handTutorial;
    std::vector<std::pair<Cell, Cell>> handMoves; // a turn when both cells are equal
    int handStartDelay = 5;
    double handSpeed = 10;

    GenSpec spec;
    std::vector<TutorialHint> hints;
};

std::vector<LevelPlan> campaignPlan();
std::vector<LevelPlan> fallbackPlan();

Palette paletteFor(const std::string& background);

} // namespace levelsmith
