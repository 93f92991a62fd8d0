/*
 * Turns level XML into LevelDef records and writes such records back as XML elements. Text enters
 * through parseXML, which has exceedsLimits scan the raw bytes and builds a document only when
 * that scan finds nothing to refuse. The readers then walk from game to level to tile grid and
 * tutorial; a bad number or cell is logged and read as 0 or left out, so one bad value does not
 * stop a level. Whether the result can be played is LevelValidator's decision, made on the
 * finished records. Readers and writers find each other by element name alone, so a name changed
 * on one side must change on the other.
 */
#include "flumora/level/xml/XMLLevelProcessor.h"
#include "flumora/display/Color.h"
#include "flumora/utils/Numbers.h"
#include <QLocale>
#include <QLoggingCategory>
#include <QStringConverter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <optional>

Q_LOGGING_CATEGORY(lcLevelXml, "flumora.level.xml")

namespace flumora {

namespace {

// QDom answers a lookup that finds nothing with a null element, whose text is empty, so a missing
// child and an empty one both give an empty string. If a name occurs twice under the parent, the
// first one counts.
QString childText(const QDomElement& parent, const QString& name)
{
    return parent.firstChildElement(name).text().trimmed();
}

// A decimal number; empty text reads as 0, as does non-numeric text (with a log line).
double readNumber(const QString& raw, const char* what)
{
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
        qCWarning(lcLevelXml) << "level file:" << what << "is not a number:" << text << "- read as 0";
        return 0;
    }
    return v;
}

// The text passes through a double, so "1e2" reads as 100. A negative value does not become 0:
// LevelValidator notes that a negative delay comes out as some four billion, and it is the upper
// limit there that catches it.
unsigned readUnsigned(const QString& text, const char* what)
{
    return Numbers::toUint(readNumber(text, what));
}

// Keeps the sign, so a negative par arrives as a negative number and LevelValidator's rule on pars
// can refuse it.
int readSigned(const QString& text, const char* what)
{
    return Numbers::toInt(readNumber(text, what));
}

// Colour names are exact and upper case; anything else is no colour.
const Color* readColor(const QString& text)
{
    return text.isEmpty() ? nullptr : Color::byName(text);
}

// "column,row"
std::optional<QPointF> readCell(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    // "3, 4" gives the point (3, 4), since each part is trimmed. "3" and "3,4,5" split into one
    // and three parts and are left out. Negative and fractional cells pass; they are not compared
    // with the grid here.
    if (parts.size() == 2) {
        bool okX = false, okY = false;
        const double x = parts[0].trimmed().toDouble(&okX);
        const double y = parts[1].trimmed().toDouble(&okY);
        if (okX && okY && std::isfinite(x) && std::isfinite(y))
            return QPointF(x, y);
    }
    qCWarning(lcLevelXml) << "level file: cell" << text << "is not \"column,row\" - left out";
    return std::nullopt;
}

// "column,row|column,row|..."; an empty attribute is an empty list.
QList<QPointF> readCellList(const QString& text)
{
    QList<QPointF> cells;
    // Empty parts are skipped without a warning, so "1,2||3,4|" gives two cells. A malformed part
    // costs only itself: "1,2|x|3,4" logs the x and also gives two cells, which means positions in
    // the list need not match those in the text.
    for (const QString& part : text.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        if (auto cell = readCell(part))
            cells.append(*cell);
    }
    return cells;
}

QString colorName(const Color* color)
{
    return color ? color->name() : QString();
}

// Empty text still produces the element, only without a text node. An unset colour is written this
// way and reads back through childText and readColor as no colour.
void appendTextElement(QDomDocument& document, QDomElement& parent, const QString& name, const QString& text)
{
    QDomElement child = document.createElement(name);
    if (!text.isEmpty())
        child.appendChild(document.createTextNode(text));
    parent.appendChild(child);
}

} // namespace

// Works on the raw bytes, because the answer is needed before anything is decoded. The name comes
// back as spelled, so callers must compare it without regard to case. An empty name (encoding="")
// is still a declared one and differs from a result of none.
std::optional<QByteArray> XMLLevelProcessor::declaredEncoding(const QByteArray& text)
{
    const QByteArray bom = "\xEF\xBB\xBF";
    const qsizetype start = text.startsWith(bom) ? bom.size() : 0;
    if (text.mid(start, 5) != "<?xml")
        return std::nullopt;
    const qsizetype end = text.indexOf("?>", start);
    // A length of -1 takes everything to the end, so a declaration that is never closed is
    // searched as well.
    const QByteArray declaration = text.mid(start + 5, end < 0 ? -1 : end - start - 5);
    // encoding = "name" or 'name', with white space around the equals sign allowed.
    for (qsizetype at = declaration.indexOf("encoding"); at >= 0; at = declaration.indexOf("encoding", at + 1)) {
        // Steps over the 8 letters of "encoding". For `encoding = 'UTF-8'` the index then passes
        // the space, the equals sign and another space, and stops at the quote. Where the word is
        // not followed by an equals sign and a quote, the loop tries its next occurrence.
        qsizetype i = at + 8;
        const auto skipSpace = [&] {
            while (i < declaration.size() && (declaration[i] == ' ' || declaration[i] == '\t' || declaration[i] == '\n' ||
                                              declaration[i] == '\r'))
                ++i;
        };
        skipSpace();
        if (i >= declaration.size() || declaration[i] != '=')
            continue;
        ++i;
        skipSpace();
        if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\''))
            continue;
        // The closing quote must be of the same kind as the opening one. If there is none, the
        // rest of the declaration is taken as the name.
        const qsizetype close = declaration.indexOf(declaration[i], i + 1);
        return declaration.mid(i + 1, close < 0 ? -1 : close - i - 1);
    }
    return std::nullopt;
}

// Walks the bytes once, without building anything, and returns the reason for refusal or none. The
// encoding tests have to come first, because the count below recognises markup by single ASCII
// bytes. The first '<' lets UTF-16 and UTF-32 be recognised even without a byte-order mark.
std::optional<QString> XMLLevelProcessor::exceedsLimits(const QByteArray& text)
{
    // The markup is ASCII, which every encoding but UTF-16 and UTF-32 keeps in bytes of its own.
    if (const auto encoding = QStringConverter::encodingForData(text, u'<');
        encoding && *encoding != QStringConverter::Utf8 && *encoding != QStringConverter::Latin1)
        return QStringLiteral("text in UTF-16 or UTF-32, which no level file is");
    // Level files are UTF-8. Text in another encoding keeps its markup out of sight of the count
    // below (in EBCDIC or UTF-7 no byte is a '<'), and the parser would decode it whole.
    if (const std::optional<QByteArray> declared = declaredEncoding(text);
        declared && declared->toLower() != "utf-8" && declared->toLower() != "utf8")
        return QStringLiteral("a declared encoding \"%1\", while level files are UTF-8 text")
            .arg(QString::fromLatin1(declared->left(40)));

    const char* p = text.constData();
    const qsizetype n = text.size();
    qsizetype i = 0;
    const auto at = [&](const QString& what) {
        const qsizetype lineStart = text.lastIndexOf('\n', std::max<qsizetype>(0, std::min(i, n - 1))) + 1;
        return QStringLiteral("%1 (line %2, column %3)").arg(what).arg(text.left(i).count('\n') + 1).arg(i - lineStart + 1);
    };
    // The view ends where the text ends, so a marker cut off by the end does not match and nothing
    // beyond the text is read.
    const auto startsWith = [&](const char* what) { return std::string_view(p + i, std::size_t(n - i)).starts_with(what); };
    // Just past the next `what` from `from`, or the end of the text.
    const auto past = [&](const char* what, qsizetype from) {
        // An unclosed comment, tag or quote leads to `n`, which ends the main loop.
        const qsizetype found = text.indexOf(what, from);
        return found < 0 ? n : found + qsizetype(std::strlen(what));
    };

    int depth = 0;
    qint64 nodes = 0;
    bool inText = false; // in text that is not blank, which the document keeps as a node
    while (i < n) {
        const char c = p[i];
        if (c != '<') {
            // A run of text is counted once, when the next '<' ends it. Blank runs, such as the
            // indentation between elements, are not counted.
            inText = inText || !(c == ' ' || c == '\t' || c == '\n' || c == '\r');
            ++i;
            continue;
        }
        nodes += inText ? 1 : 0;
        inText = false;
        // The order of these tests matters: comments and CDATA sections also begin with "<!", and
        // the document type branch further down would refuse them if it came first.
        if (startsWith("<!--")) {
            ++nodes;
            // The search starts behind the opening "<!--", so its own dashes cannot serve as the
            // end: in "<!-->" the comment is still open.
            i = past("-->", i + 4);
        } else if (startsWith("<![CDATA[")) {
            ++nodes;
            i = past("]]>", i + 9);
        } else if (startsWith("<?")) {
            nodes += startsWith("<?xml ") ? 0 : 1;
            i = past("?>", i + 2);
        } else if (startsWith("<!")) {
            return at(QStringLiteral("a document type declaration, which no level file has"));
        } else if (startsWith("</")) {
            --depth;
            i = past(">", i + 2);
        } else {
            // A start tag: its attributes (one "=" each; values are skipped whole), then whether it
            // closes itself.
            const qsizetype tagStart = i;
            int attributes = 0;
            for (++i; i < n && p[i] != '>';) {
                // A quoted value may hold '>', '=' or '/', none of which may end the tag or count
                // as an attribute. In `<a t="x>y=z">` the skip leaves one attribute and the tag
                // ends at the last '>'.
                if (p[i] == '"' || p[i] == '\'') {
                    i = past(p[i] == '"' ? "\"" : "'", i + 1);
                    continue;
                }
                // The sixteenth attribute passes and the seventeenth stops the scan. Going back to
                // the tag's start makes the message name the element's place, not the attribute's.
                if (p[i] == '=' && ++attributes > MAX_ATTRIBUTES) {
                    i = tagStart;
                    return at(QStringLiteral("an element with more than %1 attributes").arg(MAX_ATTRIBUTES));
                }
                ++i;
            }
            // Here `i` is on the '>' or at the end of the text; only in the first case does the
            // byte before it tell whether the tag closes itself.
            const bool closesItself = i < n && p[i - 1] == '/';
            i = std::min(i + 1, n);
            // `<tile x="1" y="2"/>` adds three: the element and its two attributes.
            nodes += 1 + attributes;
            // A tag that closes itself must leave the depth alone, as no end tag follows to lower
            // it again.
            if (!closesItself && ++depth > MAX_DEPTH) {
                i = tagStart;
                return at(QStringLiteral("elements nested more than %1 deep").arg(MAX_DEPTH));
            }
        }
        // Tested after each piece of markup, so an oversized text is given up soon after it passes
        // the limit.
        if (nodes > MAX_NODES)
            return at(QStringLiteral("more than %1 elements, attributes and texts").arg(MAX_NODES));
    }
    // A malformed text is within the limits up to its fault; the parse reports the fault itself.
    return std::nullopt;
}

bool XMLLevelProcessor::parseXML(const QByteArray& text, QDomDocument& document, QString* error)
{
    QString message;
    if (const std::optional<QString> excess = exceedsLimits(text)) {
        message = *excess;
    } else {
        // Decoded here, as UTF-8: the parser then reads exactly the text that was counted, and no
        // declaration can make it decode the bytes otherwise.
        QStringDecoder utf8(QStringConverter::Utf8);
        // decode returns a lazy result, and it is the conversion to QString that does the work.
        // The type must therefore stay QString: with auto, hasError below would be asked before a
        // byte had been decoded.
        const QString decoded = utf8.decode(text);
        int line = 0, column = 0;
        // Asked before the parse, because the decoder puts replacement characters in place of
        // invalid bytes and the parser would accept those as ordinary text.
        if (utf8.hasError())
            message = QStringLiteral("text that is not UTF-8, which every level file is");
        else if (document.setContent(decoded, false, &message, &line, &column))
            return true;
        else
            message = QStringLiteral("%1 (line %2, column %3)").arg(message).arg(line).arg(column);
    }
    // `error` is written only on failure; after a success it keeps what the caller had in it.
    if (error)
        *error = message;
    return false;
}

// Goes back to UTF-8 bytes so that the same limits apply as for a file. This includes the
// declaration: a string that names another encoding is refused, although it is already decoded.
bool XMLLevelProcessor::parseXML(const QString& text, QDomDocument& document, QString* error)
{
    // A byte-order mark that survived decoding is not part of the document.
    QString body = text;
    if (body.startsWith(QChar(0xFEFF)))
        body.remove(0, 1);
    return parseXML(body.toUtf8(), document, error);
}

QList<LevelDef> XMLLevelProcessor::XMLToLevelCollection(const QDomDocument& document)
{
    QList<LevelDef> levels;
    for (const QDomElement& level : levelElements(document))
        levels.append(XMLToLevelDef(level));
    return levels;
}

// Looks only at direct children, so a `level` placed anywhere but under a `game` below the root is
// not found. The list holds handles to the document's own nodes, not copies of them.
QList<QDomElement> XMLLevelProcessor::levelElements(const QDomDocument& document)
{
    QList<QDomElement> elements;
    for (QDomElement top = document.firstChildElement(); !top.isNull(); top = top.nextSiblingElement()) {
        for (QDomElement game = top.firstChildElement(QStringLiteral("game")); !game.isNull();
             game = game.nextSiblingElement(QStringLiteral("game"))) {
            for (QDomElement level = game.firstChildElement(QStringLiteral("level")); !level.isNull();
                 level = level.nextSiblingElement(QStringLiteral("level")))
                elements.append(level);
        }
    }
    return elements;
}

LevelDef XMLLevelProcessor::XMLToLevelDef(const QDomElement& level)
{
    // Without levelData this is a null element, and so is each lookup made from it; the level then
    // has an empty grid, no tutorial, zero numbers and no colours.
    const QDomElement data = level.firstChildElement(QStringLiteral("levelData"));
    const TileGridDef grid = XMLTileGridToDef(data.firstChildElement(QStringLiteral("tileGrid")));
    const QList<TutorialMsgDef> tutorial = XMLtoTutorial(data.firstChildElement(QStringLiteral("tutorial")));
    const QDomElement par = data.firstChildElement(QStringLiteral("par"));

    // The arguments go by position. The seven colours share one type, as do the three pars, so two
    // of them swapped would still compile. The order here (time, pipes, moves) is the
    // constructor's and differs from the one levelDefToXML writes, which does no harm because the
    // file is read by name.
    return LevelDef(readUnsigned(level.attribute(QStringLiteral("index")), "index"),
                    childText(level, QStringLiteral("title")), childText(level, QStringLiteral("description")),
                    childText(data, QStringLiteral("backgroundId")),
                    readUnsigned(childText(data, QStringLiteral("startDelay")), "startDelay"),
                    // A level without a speed reads 0 here; the record's own default is for built records.
                    readNumber(childText(data, QStringLiteral("liquidSpeed")), "liquidSpeed"),
                    readColor(childText(data, QStringLiteral("liquidColor"))),
                    readColor(childText(data, QStringLiteral("rotaterColor"))),
                    readColor(childText(data, QStringLiteral("moverColor"))),
                    readColor(childText(data, QStringLiteral("stationaryColor"))),
                    readColor(childText(data, QStringLiteral("gateColor"))),
                    readColor(childText(data, QStringLiteral("freezeColor"))),
                    readColor(childText(data, QStringLiteral("magicColor"))), grid, tutorial,
                    readSigned(par.attribute(QStringLiteral("time")), "par time"),
                    readSigned(par.attribute(QStringLiteral("pipes")), "par pipes"),
                    readSigned(par.attribute(QStringLiteral("moves")), "par moves"));
}

TileGridDef XMLLevelProcessor::XMLTileGridToDef(const QDomElement& tileGrid)
{
    TileGridDef grid(readUnsigned(tileGrid.attribute(QStringLiteral("rows")), "rows"),
                     readUnsigned(tileGrid.attribute(QStringLiteral("cols")), "cols"));
    // Tiles keep their document order. It carries meaning: when a cell is defined twice, the later
    // definition is the one that counts. The number of tiles is not compared with rows and cols
    // here.
    for (QDomElement tile = tileGrid.firstChildElement(QStringLiteral("tile")); !tile.isNull();
         tile = tile.nextSiblingElement(QStringLiteral("tile")))
        grid.tileDefs.append(XMLTileToDef(tile));
    return grid;
}

QList<TutorialMsgDef> XMLLevelProcessor::XMLtoTutorial(const QDomElement& tutorial)
{
    QList<TutorialMsgDef> messages;
    // Once a message holds its highlights, every later message of the tutorial does too.
    bool holding = false;
    for (QDomElement message = tutorial.firstChildElement(QStringLiteral("message")); !message.isNull();
         message = message.nextSiblingElement(QStringLiteral("message"))) {
        const QList<QPointF> tiles = readCellList(message.attribute(QStringLiteral("tile")));
        const QList<QPointF> swap = readCellList(message.attribute(QStringLiteral("waitForSwap")));
        const QList<QPointF> drag = readCellList(message.attribute(QStringLiteral("waitForDrag")));
        const QString selectText = message.attribute(QStringLiteral("waitForSelect"));
        // The test for empty text keeps readCell from logging a warning for each message that has
        // no waitForSelect.
        const std::optional<QPointF> select = selectText.isEmpty() ? std::nullopt : readCell(selectText);
        // Only the exact text "true" switches this on, and nothing switches it off: messages with
        // no value, "true" and "false" read as false, true and true.
        if (message.attribute(QStringLiteral("holdHilight")) == QLatin1String("true"))
            holding = true;
        messages.append(TutorialMsgDef(message.text().trimmed(), tiles, swap, select, drag, holding));
    }
    return messages;
}

TileDef XMLLevelProcessor::XMLTileToDef(const QDomElement& tile)
{
    // Flags are empty elements: present means true, whatever they contain.
    const auto flag = [&tile](const char* name) { return !tile.firstChildElement(QLatin1String(name)).isNull(); };
    TileDef def(childText(tile, QStringLiteral("type")), childText(tile, QStringLiteral("shape")),
                readUnsigned(childText(tile, QStringLiteral("direction")), "direction"), flag("canRotate"),
                flag("isMoveable"), flag("isGate"), flag("isFreeze"), flag("isMagic"),
                readColor(childText(tile, QStringLiteral("secondaryColor"))));
    // A missing coordinate reads as 0, so a tile without x and y is taken as one more definition
    // of cell 0,0.
    def.x = readUnsigned(tile.attribute(QStringLiteral("x")), "tile x");
    def.y = readUnsigned(tile.attribute(QStringLiteral("y")), "tile y");
    return def;
}

// The element is made by `document` but not yet placed in it; the caller appends it where it
// belongs. Since neither index nor tutorial is written, a level read back has index 0 and no
// messages.
QDomElement XMLLevelProcessor::levelDefToXML(QDomDocument& document, const LevelDef& level)
{
    QDomElement element = document.createElement(QStringLiteral("level"));
    element.setAttribute(QStringLiteral("tags"), QStringLiteral("test"));
    element.setAttribute(QStringLiteral("owner"), OWNER);
    appendTextElement(document, element, QStringLiteral("title"), level.title);
    appendTextElement(document, element, QStringLiteral("description"), level.description);

    QDomElement data = document.createElement(QStringLiteral("levelData"));
    QDomElement par = document.createElement(QStringLiteral("par"));
    par.setAttribute(QStringLiteral("moves"), QString::number(level.parMoves));
    par.setAttribute(QStringLiteral("pipes"), QString::number(level.parPipes));
    par.setAttribute(QStringLiteral("time"), QString::number(level.parTime));
    data.appendChild(par);
    appendTextElement(document, data, QStringLiteral("backgroundId"), level.backgroundId);
    appendTextElement(document, data, QStringLiteral("startDelay"), QString::number(level.startDelay));
    // The shortest form that reads back as the same double. The default of six digits would turn
    // 12.3456789 into 12.3457.
    appendTextElement(document, data, QStringLiteral("liquidSpeed"),
                      QString::number(level.liquidSpeed, 'g', QLocale::FloatingPointShortest));
    appendTextElement(document, data, QStringLiteral("liquidColor"), colorName(level.liquidColor));
    appendTextElement(document, data, QStringLiteral("stationaryColor"), colorName(level.stationaryColor));
    appendTextElement(document, data, QStringLiteral("rotaterColor"), colorName(level.rotaterColor));
    appendTextElement(document, data, QStringLiteral("moverColor"), colorName(level.moverColor));
    appendTextElement(document, data, QStringLiteral("gateColor"), colorName(level.gateColor));
    appendTextElement(document, data, QStringLiteral("freezeColor"), colorName(level.freezeColor));
    appendTextElement(document, data, QStringLiteral("magicColor"), colorName(level.magicColor));
    data.appendChild(tileGridDefToXML(document, level.tileGrid));
    element.appendChild(data);
    return element;
}

QDomElement XMLLevelProcessor::tileGridDefToXML(QDomDocument& document, const TileGridDef& grid)
{
    QDomElement element = document.createElement(QStringLiteral("tileGrid"));
    element.setAttribute(QStringLiteral("rows"), QString::number(grid.rows));
    element.setAttribute(QStringLiteral("cols"), QString::number(grid.cols));
    // Written in list order, so that for a cell defined twice the later definition still comes
    // last when the grid is read again.
    for (const TileDef& tile : grid.tileDefs)
        element.appendChild(tileDefToXML(document, tile));
    return element;
}

QDomElement XMLLevelProcessor::tileDefToXML(QDomDocument& document, const TileDef& tile)
{
    QDomElement element = document.createElement(QStringLiteral("tile"));
    element.setAttribute(QStringLiteral("x"), QString::number(tile.x));
    element.setAttribute(QStringLiteral("y"), QString::number(tile.y));
    appendTextElement(document, element, QStringLiteral("shape"), tile.shape);
    appendTextElement(document, element, QStringLiteral("type"), tile.type);
    appendTextElement(document, element, QStringLiteral("direction"), QString::number(tile.direction));
    // These names must match the ones XMLTileToDef asks for; a flag under another name would read
    // back as false without a warning.
    const std::pair<const char*, bool> flags[] = {{"canRotate", tile.canRotate},
                                                  {"isMoveable", tile.isMoveable},
                                                  {"isGate", tile.isGate},
                                                  {"isFreeze", tile.isFreeze},
                                                  {"isMagic", tile.isMagic}};
    // A flag that is off must be left out altogether, because the reader takes the mere presence
    // of the element as true.
    for (const auto& [name, set] : flags) {
        if (set)
            element.appendChild(document.createElement(QLatin1String(name)));
    }
    if (tile.secondaryColor)
        appendTextElement(document, element, QStringLiteral("secondaryColor"), tile.secondaryColor->name());
    return element;
}

} // namespace flumora
