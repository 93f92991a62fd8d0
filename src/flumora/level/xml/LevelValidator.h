#pragma once
#include "flumora/level/LevelDef.h"
#include <QByteArray>
#include <QDomDocument>
#include <QList>
#include <QString>
#include <optional>

namespace flumora {

// Decides whether a level read from a file can be played, so that a broken or hostile level file
// (a downloaded one above all) never reaches the board.
//
// A level is playable when its grid has 1 to 12 rows and columns; every cell inside rows × cols is
// listed (a later definition of a cell replaces an earlier one, as the board does) and none lies
// outside; it has exactly one source and one drain; and every portal colour (no colour counts as a
// colour of its own) has exactly two portals.
class LevelValidator {
public:
    static constexpr unsigned MAX_GRID_SIZE = 12;

    // True when playable; otherwise false with the first broken rule in `reason`.
    static bool isPlayable(const LevelDef& level, QString* reason = nullptr);
    // The playable levels in their order; logs one line for each level dropped.
    static QList<LevelDef> playableLevels(const QList<LevelDef>& levels, const QString& collectionName);
    // Parses, reads and checks a level document. None (with a log line) when the text is malformed
    // or no playable level is left: the collection counts as not loaded.
    static std::optional<QList<LevelDef>> loadCollection(const QByteArray& text, const QString& collectionName);
    // The two ends of loadCollection, for a reader that reads the levels in between itself: the
    // parse (false, with a log line, for malformed text) and the check of what was read (none,
    // with a log line, when no playable level is left).
    static bool parseCollection(const QByteArray& text, const QString& collectionName, QDomDocument& document);
    static std::optional<QList<LevelDef>> checkedCollection(const QList<LevelDef>& read, const QString& collectionName);
};

} // namespace flumora
