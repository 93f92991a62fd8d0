#pragma once
// The tool's record of one solution per level (not read by the game):
// solutions.json beside the tool, with the moves by row and column.

#include "Board.h"
#include "Move.h"

#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

namespace levelsmith {

struct LevelSolution {
    int index = 0;
    std::string title;
    int parMoves = 0;
    int parPipes = 0;
    int parTime = 0;
    bool proven = false; // the search finished: no shorter solution exists
    int gateTurns = 0;   // turns the gates give to magic pipes on the way (the game counts them as moves)
    unsigned seed = 0;   // the generator's seed, 0 for hand-made levels
    std::vector<Move> moves;
};

struct SolutionCollection {
    QString file; // the level file's name, e.g. "DefaultLevels.xml"
    std::vector<LevelSolution> levels;
};

// Moves are board indices in memory and [row, col] in the file, so writing
// needs each level's board width (one list per collection).
QByteArray writeSolutions(const std::vector<SolutionCollection>& collections,
                          const std::vector<std::vector<int>>& colsPerLevel);

// Reading keeps each move by row and column; `toMoves` turns them into
// moves on the level's board.
struct CellMove {
    Move::Type type = Move::Type::Turn;
    Cell a;
    Cell b;
};
struct RawSolution {
    LevelSolution info; // moves left empty
    std::vector<CellMove> moves;
};
struct RawCollection {
    QString file;
    std::vector<RawSolution> levels;
};
bool readRawSolutions(const QByteArray& data, std::vector<RawCollection>& collections, QString* error = nullptr);
std::vector<Move> toMoves(const std::vector<CellMove>& moves, const Board& board);

} // namespace levelsmith
