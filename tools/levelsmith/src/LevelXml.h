#pragma once
// Writing and reading the level XML: a root element, `game` elements, and in
// them one `level` per level. What is written reads back into the same
// records.

#include "Level.h"

#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

namespace levelsmith {

struct XmlOptions {
    QString rootName = QStringLiteral("response");
    bool byteOrderMark = true;
    QString tags = QStringLiteral("campaign"); // the level elements' `tags` attribute
};

QByteArray writeLevels(const std::vector<LevelRecord>& levels, const XmlOptions& options);

// Reads as the game's reader does: missing items take their defaults.
// Problems with the grid (cells listed twice, outside the grid or missing,
// names the board does not know) go to `problems`, one line each, prefixed
// with the level's position.
struct ReadResult {
    bool parsed = false;
    QString error;
    bool hadByteOrderMark = false;
    QString rootName;
    std::vector<LevelRecord> levels;
    std::vector<std::string> problems;
};
ReadResult readLevels(const QByteArray& data);

} // namespace levelsmith
