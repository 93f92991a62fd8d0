#pragma once
#include "flumora/level/LevelDef.h"
#include <QByteArray>
#include <QDomDocument>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace flumora {

// Decides whether a level read from a file can be played, so that a broken or hostile level file
// (a downloaded one above all) never reaches the board.
//
// A level is playable when its grid has 1 to 12 rows and columns; every cell inside rows × cols is
// listed (a later definition of a cell replaces an earlier one, as the board does) and none lies
// outside; it has exactly one source and one drain; every portal colour (no colour counts as a
// colour of its own) has exactly two portals; and its numbers lie within the limits below.
//
// Texts and cell lists longer than their limits are cut: the level plays with the rest.
class LevelValidator {
public:
    static constexpr unsigned MAX_GRID_SIZE = 12;
    // Twice the cells of the largest grid: room for cells defined again, not for a flood of tiles
    // that the board would build one after another.
    static constexpr qsizetype MAX_TILE_DEFS = 2 * MAX_GRID_SIZE * MAX_GRID_SIZE;

    // Five minutes (fifteen on medium, which triples it); the shipped levels wait 28 s at most.
    // Above all, a negative delay in the file reads as some four billion seconds.
    static constexpr unsigned MAX_START_DELAY = 300;
    // A pipe a frame: a faster fill cannot be seen (the shipped levels run at 10 to 50,
    // fast-forward at 120). A negative speed would never fill a pipe.
    static constexpr double MAX_LIQUID_SPEED = 1000;
    // No par is negative (a negative par scores without bound). The shipped pars reach 20 moves
    // and 75 s; the largest grid has 144 cells to fill, a cross twice.
    static constexpr int MAX_PAR_MOVES = 9'999;
    static constexpr int MAX_PAR_TIME = 3'600'000; // an hour, in milliseconds
    static constexpr int MAX_PAR_PIPES = 2 * MAX_GRID_SIZE * MAX_GRID_SIZE;

    // The banner shows the title on one 48-pixel line and the description at 24 pixels: some 30
    // and 60 letters cross the screen, the rest flies in unseen, and baking the two costs about a
    // millisecond for every letter of the title (the shipped titles have 16 at most).
    static constexpr qsizetype MAX_TITLE_LENGTH = 40;
    static constexpr qsizetype MAX_DESCRIPTION_LENGTH = 80;
    // A tutorial bubble shows some 23 lines of 25 letters; the shipped steps hold 88 at most.
    static constexpr qsizetype MAX_MESSAGE_LENGTH = 600;
    // A step waits for each cell once at the most.
    static constexpr qsizetype MAX_STEP_CELLS = MAX_GRID_SIZE * MAX_GRID_SIZE;
    // Every cell a step points at gets a bubble of its own, baked when the step shows (up to
    // some 20 ms each). The shipped steps point at one cell; a pair to swap is the most a step
    // has reason to show.
    static constexpr qsizetype MAX_STEP_BUBBLES = 2;

    // A collection logs this many dropped or cut levels one by one, the rest in one line.
    static constexpr int MAX_LOGGED_LEVELS = 20;

    // True when playable; otherwise false with the first broken rule in `reason`.
    static bool isPlayable(const LevelDef& level, QString* reason = nullptr);
    // Cuts the level's texts and cell lists to their limits; what was cut, one entry each.
    static QStringList trimToLimits(LevelDef& level);
    // The playable levels in their order, cut to the limits; logs one line for each level dropped
    // and for each level cut.
    static QList<LevelDef> playableLevels(const QList<LevelDef>& levels, const QString& collectionName);
    // Parses, reads and checks a level document. None (with a log line) when the text is malformed
    // or beyond the reader's limits, or no playable level is left: the collection counts as not
    // loaded.
    static std::optional<QList<LevelDef>> loadCollection(const QByteArray& text, const QString& collectionName);
    // The two ends of loadCollection, for a reader that reads the levels in between itself: the
    // parse (false, with a log line, for malformed text) and the check of what was read (none,
    // with a log line, when no playable level is left).
    static bool parseCollection(const QByteArray& text, const QString& collectionName, QDomDocument& document);
    static std::optional<QList<LevelDef>> checkedCollection(const QList<LevelDef>& read, const QString& collectionName);
};

} // namespace flumora
