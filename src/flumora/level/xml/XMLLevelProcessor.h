#pragma once
#include "flumora/level/LevelDef.h"
#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <optional>

namespace flumora {

// Reads level documents into LevelDef records, and writes records back as level elements.
//
// A document: an optional declaration (the text may start with a byte-order mark), one root of any
// name, `game` elements under it and `level` elements under each game. The reader never fails on
// missing elements or attributes: they read as zero, empty text or no colour. It keeps unknown
// types and shapes, large directions, outside and duplicate cells as they stand (see LevelValidator).
class XMLLevelProcessor {
public:
    // What a level text may hold, checked by a streaming read of its markup before the document
    // is built. Level files nest 7 deep; the document's parse slows with the square of the depth.
    static constexpr int MAX_DEPTH = 32;
    // Elements, attributes, texts, comments: the campaign has 42 000, the level tool's largest
    // collections (360 boards) 122 000; the document keeps each in some hundred bytes.
    static constexpr qint64 MAX_NODES = 150'000;
    // Three times the most an element of a level file has (5); the parser checks every attribute
    // of an element against every other.
    static constexpr int MAX_ATTRIBUTES = 16;

    // Parses level text. Returns false (and the parser's message in `error`) for malformed XML,
    // and for text beyond the limits above, with a document type declaration (whose entities could
    // make a small text expand a thousandfold), in UTF-16 or UTF-32, declaring an encoding other
    // than UTF-8, or not valid UTF-8: such text is not parsed. What is parsed is the text as UTF-8,
    // whatever its declaration says, so the limits hold for the very text the parser reads.
    static bool parseXML(const QByteArray& text, QDomDocument& document, QString* error = nullptr);
    static bool parseXML(const QString& text, QDomDocument& document, QString* error = nullptr);

    // Every `level` of every `game` of the document's root, in document order.
    static QList<LevelDef> XMLToLevelCollection(const QDomDocument& document);
    // The elements XMLToLevelCollection reads, in the same order.
    static QList<QDomElement> levelElements(const QDomDocument& document);
    static LevelDef XMLToLevelDef(const QDomElement& level);
    // `tileGrid` may be a null element (absent): zero rows, zero columns, no tiles.
    static TileGridDef XMLTileGridToDef(const QDomElement& tileGrid);
    // `tutorial` may be a null element (absent): an empty list.
    static QList<TutorialMsgDef> XMLtoTutorial(const QDomElement& tutorial);
    static TileDef XMLTileToDef(const QDomElement& tile);

    // The writer: no index attribute and no tutorial. Colours left unset are written as empty elements.
    static QDomElement levelDefToXML(QDomDocument& document, const LevelDef& level);
    static QDomElement tileGridDefToXML(QDomDocument& document, const TileGridDef& grid);
    static QDomElement tileDefToXML(QDomDocument& document, const TileDef& tile);

    // Why a level text may not be parsed, if it may not (see parseXML).
    static std::optional<QString> exceedsLimits(const QByteArray& text);
    // The encoding named by the text's XML declaration, if it has one that names one.
    static std::optional<QByteArray> declaredEncoding(const QByteArray& text);

    // The `owner` attribute of written levels.
    static inline const QString OWNER = QStringLiteral("flumora");
};

} // namespace flumora
