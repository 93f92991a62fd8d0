/*
 * Translates level records to XML and back. writeLevels streams the elements in a fixed order,
 * while readLevels loads the whole document and looks up each element by name, so order does not
 * matter on the way in. The reader is lenient: missing or malformed values fall back to defaults,
 * and faults in the grid are collected as problems while reading goes on. Only XML that does not
 * parse stops it. The small helpers come in matching pairs, so a change to how a value is written
 * needs the same change in its reader.
 */
#include "LevelXml.h"

#include <QDomDocument>
#include <QStringList>
#include <QXmlStreamWriter>

#include <cmath>

namespace levelsmith {

namespace {

// Column first, then row: row 2, column 5 becomes "5,2". readCell expects the same order.
QString cellText(const Cell& c) { return QStringLiteral("%1,%2").arg(c.col).arg(c.row); }

QString cellListText(const std::vector<Cell>& cells)
{
    QStringList parts;
    for (const Cell& c : cells)
        parts << cellText(c);
    return parts.join(QLatin1Char('|'));
}

QString number(double v)
{
    // Whole values without a point; others with as many places as they need.
    if (std::floor(v) == v)
        return QString::number(static_cast<long long>(v));
    // Eight significant digits: 0.125 stays as it is, and a third becomes 0.33333333, so a value
    // with more digits does not come back exactly.
    return QString::number(v, 'g', 8);
}

void writeTile(QXmlStreamWriter& w, const Tile& t, int row, int col)
{
    w.writeStartElement(QStringLiteral("tile"));
    w.writeAttribute(QStringLiteral("x"), QString::number(col));
    w.writeAttribute(QStringLiteral("y"), QString::number(row));
    // One line per tile keeps the files short and easy to compare.
    w.setAutoFormatting(false);
    w.writeTextElement(QStringLiteral("shape"), QString::fromLatin1(shapeName(t.shape)));
    w.writeTextElement(QStringLiteral("type"), QString::fromLatin1(kindName(t.kind)));
    w.writeTextElement(QStringLiteral("direction"), QString::number(t.dir));
    // A flag is written as an empty element when set and left out when not. The reader tests only
    // whether the element exists, so writing one with the text "false" would still switch the flag
    // on.
    if (t.canRotate)
        w.writeEmptyElement(QStringLiteral("canRotate"));
    if (t.movable)
        w.writeEmptyElement(QStringLiteral("isMoveable"));
    if (t.gate)
        w.writeEmptyElement(QStringLiteral("isGate"));
    if (t.freeze)
        w.writeEmptyElement(QStringLiteral("isFreeze"));
    if (t.magic)
        w.writeEmptyElement(QStringLiteral("isMagic"));
    // Leaving the element out is the same as None, since readColor gives None for a missing
    // element.
    if (t.color != Color::None)
        w.writeTextElement(QStringLiteral("secondaryColor"), QString::fromLatin1(colorName(t.color)));
    w.writeEndElement();
    // Back on only after the end tag, which would otherwise move to a line of its own.
    w.setAutoFormatting(true);
}

// Unsigned integers drop a fraction; empty or non-numeric text reads as 0.
int readUnsigned(const QString& text)
{
    bool ok = false;
    double v = text.trimmed().toDouble(&ok);
    // Negative and non-finite numbers read as 0 as well: "3.9" gives 3 and "-2" gives 0. Callers
    // can rely on a result that is not negative.
    if (!ok || !std::isfinite(v) || v < 0)
        return 0;
    return static_cast<int>(std::floor(v));
}

int readSigned(const QString& text)
{
    bool ok = false;
    double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return 0;
    // Rounds towards zero, so "-2.7" gives -2, where floor would give -3.
    return static_cast<int>(std::trunc(v));
}

double readDecimal(const QString& text)
{
    bool ok = false;
    double v = text.trimmed().toDouble(&ok); // ".5" reads as 0.5
    return ok ? v : 0.0;
}

std::optional<Cell> readCell(const QString& text)
{
    QStringList parts = text.split(QLatin1Char(','));
    // Anything but exactly two parts is rejected, but a part that is not a number reads as 0:
    // "a,3" becomes column 0, row 3.
    if (parts.size() != 2)
        return std::nullopt;
    Cell c;
    c.col = static_cast<int>(readDecimal(parts[0]));
    c.row = static_cast<int>(readDecimal(parts[1]));
    return c;
}

std::vector<Cell> readCellList(const QString& text)
{
    std::vector<Cell> cells;
    // A missing attribute arrives as empty text and so means no cells.
    if (text.isEmpty())
        return cells;
    // Malformed entries are dropped and the rest kept: "1,2|x|3,4" yields two cells.
    for (const QString& part : text.split(QLatin1Char('|')))
        if (auto c = readCell(part))
            cells.push_back(*c);
    return cells;
}

QString childText(const QDomElement& parent, const QString& name)
{
    // Qt returns a null element for a missing child, and its text is empty. Lookups can therefore
    // be chained without checks, even when the parent itself is missing.
    return parent.firstChildElement(name).text().trimmed();
}

Color readColor(const QDomElement& parent, const QString& name)
{
    QDomElement e = parent.firstChildElement(name);
    // A missing element gives None, which the caller can tell apart and replace with a fallback.
    return e.isNull() ? Color::None : colorFromName(e.text().trimmed().toStdString());
}

} // namespace

QByteArray writeLevels(const std::vector<LevelRecord>& levels, const XmlOptions& options)
{
    QByteArray out;
    // The writer appends to out as it goes, so out must outlive it and stay untouched until the
    // document is closed.
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(options.rootName);
    w.writeStartElement(QStringLiteral("game"));
    for (const LevelRecord& lv : levels) {
        w.writeStartElement(QStringLiteral("level"));
        w.writeAttribute(QStringLiteral("index"), QString::number(lv.index));
        w.writeAttribute(QStringLiteral("tags"), options.tags);
        w.writeAttribute(QStringLiteral("owner"), QStringLiteral("flumora"));
        w.writeTextElement(QStringLiteral("title"), QString::fromStdString(lv.title));
        w.writeTextElement(QStringLiteral("description"), QString::fromStdString(lv.description));
        w.writeStartElement(QStringLiteral("levelData"));
        // The attributes written next belong to this empty element, so nothing else may be written
        // between them.
        w.writeEmptyElement(QStringLiteral("par"));
        w.writeAttribute(QStringLiteral("moves"), QString::number(lv.parMoves));
        w.writeAttribute(QStringLiteral("pipes"), QString::number(lv.parPipes));
        w.writeAttribute(QStringLiteral("time"), QString::number(lv.parTime));
        w.writeTextElement(QStringLiteral("backgroundId"), QString::fromStdString(lv.backgroundId));
        w.writeTextElement(QStringLiteral("startDelay"), QString::number(lv.startDelay));
        w.writeTextElement(QStringLiteral("liquidSpeed"), number(lv.liquidSpeed));
        const Palette& p = lv.palette;
        const std::pair<const char*, Color> colors[] = {
            {"liquidColor", p.liquid}, {"stationaryColor", p.stationary}, {"rotaterColor", p.rotater},
            {"moverColor", p.mover},   {"gateColor", p.gate},             {"freezeColor", p.freeze},
            {"magicColor", p.magic},
        };
        for (const auto& [name, color] : colors)
            w.writeTextElement(QString::fromLatin1(name), QString::fromLatin1(colorName(color)));
        if (!lv.tutorial.empty()) {
            w.writeStartElement(QStringLiteral("tutorial"));
            // Reset for each level, so the flag does not carry over from one tutorial to the next.
            bool held = false;
            for (const TutorialStep& step : lv.tutorial) {
                w.writeStartElement(QStringLiteral("message"));
                if (!step.tiles.empty())
                    w.writeAttribute(QStringLiteral("tile"), cellListText(step.tiles));
                if (!step.waitForSwap.empty())
                    w.writeAttribute(QStringLiteral("waitForSwap"), cellListText(step.waitForSwap));
                if (!step.waitForDrag.empty())
                    w.writeAttribute(QStringLiteral("waitForDrag"), cellListText(step.waitForDrag));
                if (step.waitForSelect)
                    w.writeAttribute(QStringLiteral("waitForSelect"), cellText(*step.waitForSelect));
                // The flag carries over once set, so it is written where it first holds.
                if (step.holdHilight && !held)
                    w.writeAttribute(QStringLiteral("holdHilight"), QStringLiteral("true"));
                // Because the reader carries the flag on, a step with holdHilight off that follows
                // one with it on reads back as on.
                held = held || step.holdHilight;
                // The message is HTML; as character data its tags need no escaping.
                w.writeCDATA(QString::fromStdString(step.message));
                w.writeEndElement();
            }
            w.writeEndElement();
        }
        w.writeStartElement(QStringLiteral("tileGrid"));
        w.writeAttribute(QStringLiteral("rows"), QString::number(lv.board.rows));
        w.writeAttribute(QStringLiteral("cols"), QString::number(lv.board.cols));
        // Row by row, with an entry for each cell, since the reader reports cells that are not
        // listed.
        for (int r = 0; r < lv.board.rows; ++r)
            for (int c = 0; c < lv.board.cols; ++c)
                writeTile(w, lv.board.at(r, c), r, c);
        w.writeEndElement(); // tileGrid
        w.writeEndElement(); // levelData
        w.writeEndElement(); // level
    }
    w.writeEndElement(); // game
    w.writeEndElement(); // root
    w.writeEndDocument();
    // The mark goes in front only after the document is closed, because the writer starts at the
    // beginning of the buffer.
    if (options.byteOrderMark)
        out.prepend("\xEF\xBB\xBF");
    return out;
}

ReadResult readLevels(const QByteArray& data)
{
    ReadResult result;
    result.hadByteOrderMark = data.startsWith("\xEF\xBB\xBF");
    QDomDocument doc;
    QString message;
    int line = 0;
    int column = 0;
    // A parse error ends the read with no levels; the message carries the line where the parser
    // stopped.
    if (!doc.setContent(data, &message, &line, &column)) {
        result.error = QStringLiteral("line %1: %2").arg(line).arg(message);
        return result;
    }
    result.parsed = true;
    QDomElement root = doc.documentElement();
    // The root's name is only recorded and not checked, so files with different root names are
    // accepted.
    result.rootName = root.tagName();
    // Counts levels across all game elements, starting at 0, and is used to name a level in
    // problem messages. It is independent of the index attribute.
    int position = 0;
    for (QDomElement game = root.firstChildElement(QStringLiteral("game")); !game.isNull();
         game = game.nextSiblingElement(QStringLiteral("game"))) {
        for (QDomElement le = game.firstChildElement(QStringLiteral("level")); !le.isNull();
             le = le.nextSiblingElement(QStringLiteral("level")), ++position) {
            LevelRecord lv;
            // Records a problem and lets reading go on; the level itself is kept.
            auto problem = [&](const std::string& what) {
                result.problems.push_back("level at " + std::to_string(position) + ": " + what);
            };
            lv.index = readUnsigned(le.attribute(QStringLiteral("index")));
            lv.title = childText(le, QStringLiteral("title")).toStdString();
            lv.description = childText(le, QStringLiteral("description")).toStdString();
            QDomElement data = le.firstChildElement(QStringLiteral("levelData"));
            lv.backgroundId = childText(data, QStringLiteral("backgroundId")).toStdString();
            lv.startDelay = readUnsigned(childText(data, QStringLiteral("startDelay")));
            lv.liquidSpeed = readDecimal(childText(data, QStringLiteral("liquidSpeed")));
            lv.palette.liquid = readColor(data, QStringLiteral("liquidColor"));
            lv.palette.rotater = readColor(data, QStringLiteral("rotaterColor"));
            lv.palette.mover = readColor(data, QStringLiteral("moverColor"));
            lv.palette.stationary = readColor(data, QStringLiteral("stationaryColor"));
            lv.palette.gate = readColor(data, QStringLiteral("gateColor"));
            lv.palette.freeze = readColor(data, QStringLiteral("freezeColor"));
            lv.palette.magic = readColor(data, QStringLiteral("magicColor"));
            // The record's fallbacks for four of the colours.
            if (lv.palette.stationary == Color::None) lv.palette.stationary = Color::Orange;
            if (lv.palette.gate == Color::None) lv.palette.gate = Color::Violet;
            if (lv.palette.freeze == Color::None) lv.palette.freeze = Color::Blue;
            if (lv.palette.magic == Color::None) lv.palette.magic = Color::Green;

            QDomElement tut = data.firstChildElement(QStringLiteral("tutorial"));
            bool hold = false;
            for (QDomElement m = tut.firstChildElement(QStringLiteral("message")); !m.isNull();
                 m = m.nextSiblingElement(QStringLiteral("message"))) {
                TutorialStep step;
                step.message = m.text().trimmed().toStdString();
                step.tiles = readCellList(m.attribute(QStringLiteral("tile")));
                step.waitForSwap = readCellList(m.attribute(QStringLiteral("waitForSwap")));
                step.waitForDrag = readCellList(m.attribute(QStringLiteral("waitForDrag")));
                QString sel = m.attribute(QStringLiteral("waitForSelect"));
                // Text that is present but malformed leaves waitForSelect unset, just like a
                // missing attribute.
                if (!sel.isEmpty())
                    step.waitForSelect = readCell(sel);
                if (m.attribute(QStringLiteral("holdHilight")) == QStringLiteral("true"))
                    hold = true;
                // Once a message has set the flag, the later steps of this tutorial get it too; no
                // other attribute value switches it off.
                step.holdHilight = hold;
                lv.tutorial.push_back(std::move(step));
            }

            QDomElement par = data.firstChildElement(QStringLiteral("par"));
            // Read as signed, so a negative par survives and does not turn into 0.
            lv.parMoves = readSigned(par.attribute(QStringLiteral("moves")));
            lv.parPipes = readSigned(par.attribute(QStringLiteral("pipes")));
            lv.parTime = readSigned(par.attribute(QStringLiteral("time")));

            QDomElement grid = data.firstChildElement(QStringLiteral("tileGrid"));
            const int rows = readUnsigned(grid.attribute(QStringLiteral("rows")));
            const int cols = readUnsigned(grid.attribute(QStringLiteral("cols")));
            // A missing size reads as 0 and ends up here too. The level is still added with what
            // was read so far and an empty board, so later levels keep their place in the list.
            // The limit also bounds the board at 144 cells.
            if (rows < 1 || cols < 1 || rows > 12 || cols > 12) {
                problem("grid of " + std::to_string(rows) + " x " + std::to_string(cols));
                result.levels.push_back(std::move(lv));
                continue;
            }
            lv.board = Board(rows, cols);
            // How often each cell was defined, used to report both duplicates and gaps.
            std::vector<int> listed(static_cast<std::size_t>(rows * cols), 0);
            for (QDomElement te = grid.firstChildElement(QStringLiteral("tile")); !te.isNull();
                 te = te.nextSiblingElement(QStringLiteral("tile"))) {
                const int x = readUnsigned(te.attribute(QStringLiteral("x")));
                const int y = readUnsigned(te.attribute(QStringLiteral("y")));
                Tile t;
                auto kind = kindFromName(childText(te, QStringLiteral("type")).toStdString());
                auto shape = shapeFromName(childText(te, QStringLiteral("shape")).toStdString());
                if (!kind || !shape)
                    problem("unknown type or shape at " + std::to_string(x) + "," + std::to_string(y));
                // An unknown type and an unknown shape are replaced separately, so a tile with a
                // valid shape and a bad type becomes a Blocker that keeps its shape.
                t.kind = kind.value_or(Kind::Blocker);
                t.shape = shape.value_or(Shape::Block);
                // Wraps into 0 to 3: 5 becomes 1. A negative direction has already been read as 0.
                t.dir = static_cast<std::uint8_t>(readUnsigned(childText(te, QStringLiteral("direction"))) % 4);
                t.canRotate = !te.firstChildElement(QStringLiteral("canRotate")).isNull();
                t.movable = !te.firstChildElement(QStringLiteral("isMoveable")).isNull();
                t.gate = !te.firstChildElement(QStringLiteral("isGate")).isNull();
                t.freeze = !te.firstChildElement(QStringLiteral("isFreeze")).isNull();
                t.magic = !te.firstChildElement(QStringLiteral("isMagic")).isNull();
                t.color = readColor(te, QStringLiteral("secondaryColor"));
                // Must come before the index is used. The row goes first here, so y comes before
                // x.
                if (!lv.board.inside(y, x)) {
                    problem("cell " + std::to_string(x) + "," + std::to_string(y) + " outside the grid");
                    continue;
                }
                // Comparing with 2 reports a cell once, however often it is repeated.
                if (++listed[static_cast<std::size_t>(lv.board.index(y, x))] == 2)
                    problem("cell " + std::to_string(x) + "," + std::to_string(y) + " listed twice");
                lv.board.at(y, x) = t; // a later definition replaces an earlier one
            }
            // Runs after all tiles are read. A cell without an entry keeps the tile the Board was
            // created with.
            for (std::size_t i = 0; i < listed.size(); ++i)
                if (listed[i] == 0) {
                    Cell c = lv.board.cellOf(static_cast<int>(i));
                    problem("cell " + std::to_string(c.col) + "," + std::to_string(c.row) + " not listed");
                }
            result.levels.push_back(std::move(lv));
        }
    }
    return result;
}

} // namespace levelsmith
