#pragma once
// One level as the level files carry it: the banner texts, the settings, the
// colours, the grid, the tutorial steps and the par values.

#include "Board.h"

#include <optional>
#include <string>
#include <vector>

namespace levelsmith {

struct TutorialStep {
    std::string message; // HTML, written as character data
    std::vector<Cell> tiles;
    std::vector<Cell> waitForSwap;
    std::vector<Cell> waitForDrag;
    std::optional<Cell> waitForSelect;
    bool holdHilight = false;

    bool waitsForNothing() const { return waitForSwap.empty() && waitForDrag.empty() && !waitForSelect; }
    bool operator==(const TutorialStep&) const = default;
};

struct Palette {
    Color liquid = Color::Blue;
    Color rotater = Color::Yellow;
    Color mover = Color::Green;
    Color stationary = Color::Orange;
    Color gate = Color::Violet;
    Color freeze = Color::White;
    Color magic = Color::Red;
    bool operator==(const Palette&) const = default;
};

struct LevelRecord {
    int index = 0;
    std::string title;
    std::string description;
    std::string backgroundId;
    int startDelay = 0;       // seconds
    double liquidSpeed = 0.0; // the fill fraction gained per 1000 frames
    Palette palette;
    Board board;
    std::vector<TutorialStep> tutorial;
    int parMoves = 0;
    int parTime = 0; // milliseconds
    int parPipes = 0;

    bool operator==(const LevelRecord&) const = default;
};

} // namespace levelsmith
