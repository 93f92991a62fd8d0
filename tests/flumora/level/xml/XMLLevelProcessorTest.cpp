/*
 * Checks the way from XML text to level records and back. parseXML turns text into a QDomDocument
 * or refuses it with an error message, XMLToLevelCollection reads the levels out of that document,
 * and levelDefToXML writes one record as an element that XMLToLevelDef can read. The tests cover
 * the limits applied before parsing, the fallback for missing or odd values, tutorial steps and
 * the layout of written levels. Reading is lenient about content: values that no board could use
 * are kept, and judging them is left to others.
 */
#include "flumora/display/Color.h"
#include "flumora/level/xml/XMLLevelProcessor.h"
#include <QDomDocument>
#include <functional>
#include <gtest/gtest.h>

using namespace flumora;

namespace {

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
// parse the reading therefore goes on with whatever the document holds, and the parser's message
// shows up in the test output.
QList<LevelDef> readCollection(const QByteArray& text)
{
    QDomDocument document;
    QString error;
    EXPECT_TRUE(XMLLevelProcessor::parseXML(text, document, &error)) << error.toStdString();
    return XMLLevelProcessor::XMLToLevelCollection(document);
}

// One level whose <levelData> holds the given children.
LevelDef readLevelData(const QByteArray& levelData)
{
    // The surrounding markup is fixed, so a case supplies only what it is about. value(0) gives a
    // default record if no level was read, where operator[] would go out of range.
    const QList<LevelDef> levels =
        readCollection("<response><game><level index=\"2\"><title>t</title><levelData>" + levelData +
                       "</levelData></level></game></response>");
    EXPECT_EQ(levels.size(), 1);
    return levels.value(0);
}

} // namespace

TEST(XMLLevelProcessor, ReadsEveryLevelOfEveryGameInDocumentOrderWhateverTheRootIsCalled)
{
    // Byte-order mark, declaration, a misspelt root, attributes on game and level that are not read.
    const QByteArray text = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<reponse>\n"
                            "  <game id=\"a\"><level index=\"4\" tags=\"x\" owner=\"y\" id=\"z\"><title>one</title></level>\n"
                            "              <level index=\"1\"><title>two</title></level></game>\n"
                            "  <game><level index=\"9\"><title>three</title></level>\n"
                            "        <level><title>\n   four  \n</title><description>  d </description></level></game>\n"
                            "</reponse>";
    // The indexes in the text are 4, 1, 9 and none. Titles coming out as one, two, three, four
    // show that levels are neither sorted by index nor grouped again, and that white space around
    // a text is removed.
    const QList<LevelDef> levels = readCollection(text);
    // Has to be an ASSERT: the lines below index the list directly.
    ASSERT_EQ(levels.size(), 4);
    const QStringList titles{levels[0].title, levels[1].title, levels[2].title, levels[3].title};
    EXPECT_EQ(titles, (QStringList{"one", "two", "three", "four"}));
    EXPECT_EQ(levels[0].index, 4u);
    EXPECT_EQ(levels[2].index, 9u);
    EXPECT_EQ(levels[3].index, 0u); // no index attribute
    EXPECT_EQ(levels[3].description, "d");
}

TEST(XMLLevelProcessor, MalformedTextIsAParseErrorForTheCaller)
{
    // The game element is never closed, so this is a well-formedness error and not one of the
    // limits tested below. The caller gets false and a message.
    QDomDocument document;
    QString error;
    EXPECT_FALSE(XMLLevelProcessor::parseXML(QByteArray("<response><game></response>"), document, &error));
    EXPECT_FALSE(error.isEmpty());
}

// Checked by a streaming read before any document is built: a text beyond them is never parsed.
TEST(XMLLevelProcessor, TextBeyondTheReadersLimitsIsRefusedBeforeItIsParsed)
{
    // The deepest element sits exactly at the given depth, since the tags are opened one inside
    // another and then all closed.
    const auto nested = [](int depth) {
        return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
    };
    // The root counts as a node as well, hence nodes - 1 children. Without that, the case at the
    // limit would be one over it.
    const auto flat = [](qint64 nodes) { // the root and its children
        return "<r>" + QByteArray("<a/>").repeated(nodes - 1) + "</r>";
    };
    // The names a0, a1 and so on differ because XML forbids repeating an attribute name in one
    // element; a repeat would be refused for that and not for the number.
    const auto withAttributes = [](qint64 count) {
        QByteArray text = "<r";
        for (qint64 i = 0; i < count; ++i)
            text += " a" + QByteArray::number(i) + "=\"\"";
        return text + "/>";
    };
    struct Case {
        const char* name;
        QByteArray text;
        // Only the beginning of the error is compared, so the message may go on after this text.
        const char* refusal; // empty: parsed
    };
    // Ten attributes and their element make 11 nodes. 150000 / 11 + 1 = 13637 such elements give
    // 150007 nodes, 150008 with the root: over the limit, though the elements alone are far below
    // it. The 40 CDATA blocks hold 80 opening tags, which would pass the depth of 32 if they were
    // taken as markup. The UTF-16 text needs its length of 10 spelled out, because it contains
    // zero bytes. The entity case is some 7 KB of text that would expand to 4000 * 1000 = 4
    // million characters.
    const Case cases[] = {
        {"nested to the limit", nested(XMLLevelProcessor::MAX_DEPTH), ""},
        {"nested one deeper", nested(XMLLevelProcessor::MAX_DEPTH + 1), "elements nested more than 32 deep"},
        {"an answer 80 000 deep", nested(80'000), "elements nested more than 32 deep"},
        {"as many nodes as allowed", flat(XMLLevelProcessor::MAX_NODES), ""},
        {"one node more", flat(XMLLevelProcessor::MAX_NODES + 1), "more than 150000 elements, attributes and texts"},
        {"attributes count as nodes", "<r>" + withAttributes(10).repeated(XMLLevelProcessor::MAX_NODES / 11 + 1) + "</r>",
         "more than 150000 elements, attributes and texts"},
        {"as many attributes as allowed", withAttributes(XMLLevelProcessor::MAX_ATTRIBUTES), ""},
        {"one attribute more", withAttributes(XMLLevelProcessor::MAX_ATTRIBUTES + 1),
         "an element with more than 16 attributes"},
        {"an element of a hundred thousand attributes", withAttributes(100'000), "an element with more than 16 attributes"},
        {"quoted markup is no markup", "<r a=\"b> c=1 d=2 />\" e='=\"'>" + QByteArray("<![CDATA[<a><a>]]>").repeated(40) + "</r>",
         ""},
        {"text in UTF-16", QByteArray("\xFF\xFE<\0r\0/\0>\0", 10), "text in UTF-16 or UTF-32, which no level file is"},
        // An encoding that hides the markup from the count: the parser would have decoded it whole.
        {"declared IBM037", "<?xml version=\"1.0\" encoding=\"IBM037\"?>" + QByteArray("\x4c\x99\x61\x6e"),
         "a declared encoding \"IBM037\""},
        {"declared UTF-16", "<?xml version=\"1.0\" encoding='UTF-16'?><r/>", "a declared encoding \"UTF-16\""},
        {"declared ISO-8859-1", "<?xml version=\"1.0\" encoding = \"ISO-8859-1\"?><r/>",
         "a declared encoding \"ISO-8859-1\""},
        {"Latin-1 bytes", "<r>Caf\xE9</r>", "text that is not UTF-8"},
        {"comments count as nodes", "<r>" + QByteArray("<!---->").repeated(XMLLevelProcessor::MAX_NODES) + "</r>",
         "more than 150000 elements, attributes and texts"},
        {"entities declared in a document type",
         "<!DOCTYPE r [<!ENTITY a \"" + QByteArray(4000, 'x') + "\">]><r>" + QByteArray("&a;").repeated(1000) + "</r>",
         "a document type declaration, which no level file has"},
        {"a name with an undeclared prefix reads as the document reads it", "<r><x:game/></r>", ""},
    };
    for (const Case& c : cases) {
        QDomDocument document;
        QString error;
        const bool parsed = XMLLevelProcessor::parseXML(c.text, document, &error);
        // An empty refusal means that the text must parse, so one comparison covers both kinds of
        // case.
        EXPECT_EQ(parsed, *c.refusal == 0) << c.name << ": " << error.toStdString();
        EXPECT_TRUE(*c.refusal == 0 || error.startsWith(QLatin1String(c.refusal))) << c.name << ": " << error.toStdString();
        if (!parsed) {
            // A refused text must leave the caller's document empty, so that a caller who
            // overlooks the result cannot read half a collection.
            EXPECT_TRUE(document.documentElement().isNull()) << c.name << ": nothing of it was built";
        }
    }
}

// Level files are UTF-8: with or without a byte-order mark or a declaration saying so (other
// declarations and other text are refused before they are parsed, above).
TEST(XMLLevelProcessor, ReadsUtf8WithOrWithoutAMarkOrADeclaration)
{
    // The é is written as its two UTF-8 bytes. Read in a single-byte encoding it would become two
    // characters, and the title comparison would fail.
    const QByteArray body = "<r><game><level index=\"3\"><title>Caf\xC3\xA9</title></level></game></r>";
    // The four forms are no declaration, a declared encoding, a byte-order mark with a lower-case
    // name, single quotes and spaces around the equals sign, and a declaration that names no
    // encoding.
    for (const QByteArray& text : {body, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body,
                                   "\xEF\xBB\xBF<?xml version='1.0' encoding = 'utf-8' ?>\n" + body,
                                   "<?xml version=\"1.0\" standalone=\"yes\"?>" + body}) {
        QDomDocument document;
        QString error;
        ASSERT_TRUE(XMLLevelProcessor::parseXML(text, document, &error)) << text.constData() << ": " << error.toStdString();
        EXPECT_EQ(XMLLevelProcessor::XMLToLevelCollection(document).value(0).title, QStringLiteral("Caf\u00e9"));
    }
}

TEST(XMLLevelProcessor, AcceptsAByteOrderMarkLeftInDecodedText)
{
    // This goes through the overload for text that is already decoded, where the mark is one
    // character, U+FEFF, and not three bytes. The error argument is left out here, as callers may
    // do.
    QDomDocument document;
    ASSERT_TRUE(XMLLevelProcessor::parseXML(QString(QChar(0xFEFF)) + "<r><game><level index=\"3\"/></game></r>", document));
    EXPECT_EQ(XMLLevelProcessor::XMLToLevelCollection(document).value(0).index, 3u);
}

// Each case checks only the fields it is about. Missing elements and unreadable numbers do not
// make the reading fail; they give a fixed value instead.
TEST(XMLLevelProcessor, LevelValuesAndTheirFallbacks)
{
    struct Case {
        const char* name;
        QByteArray levelData;
        std::function<void(const LevelDef&)> check;
    };
    const Case cases[] = {
        {"leading point in the speed", "<liquidSpeed>.5</liquidSpeed>",
         [](const LevelDef& l) { EXPECT_DOUBLE_EQ(l.liquidSpeed, 0.5); }},
        {"no speed reads 0, not the record's 0.1", "<startDelay>3</startDelay>",
         [](const LevelDef& l) {
             // A record built in code starts with a speed of 0.1, but a level read without the
             // element gets 0. Taking over the record's default would change how such files read.
             EXPECT_EQ(l.liquidSpeed, 0.0);
             EXPECT_EQ(l.startDelay, 3u);
         }},
        {"unsigned numbers drop the fraction; junk reads 0", "<startDelay>2.9</startDelay><backgroundId> DaySky </backgroundId>"
                                                            "<tileGrid rows=\"abc\" cols=\"4.7\"/>",
         [](const LevelDef& l) {
             // Fractions are cut off and not rounded: 2.9 becomes 2 and 4.7 becomes 4. The text
             // "abc" gives 0 rows, and the level is still returned.
             EXPECT_EQ(l.startDelay, 2u);
             EXPECT_EQ(l.tileGrid.rows, 0u);
             EXPECT_EQ(l.tileGrid.cols, 4u);
             EXPECT_EQ(l.backgroundId, "DaySky");
         }},
        {"missing colours: four fall back, three stay none", "",
         [](const LevelDef& l) {
             // Colours are compared by address: the reader hands out pointers to the shared Color
             // constants, and null stands for no colour.
             EXPECT_EQ(l.stationaryColor, &Color::ORANGE);
             EXPECT_EQ(l.gateColor, &Color::VIOLET);
             EXPECT_EQ(l.freezeColor, &Color::BLUE);
             EXPECT_EQ(l.magicColor, &Color::GREEN);
             EXPECT_EQ(l.liquidColor, nullptr);
             EXPECT_EQ(l.rotaterColor, nullptr);
             EXPECT_EQ(l.moverColor, nullptr);
         }},
        {"colour names are exact and upper case",
         "<gateColor>violet</gateColor><moverColor>PINK</moverColor><liquidColor> RED </liquidColor>"
         "<rotaterColor>GREY</rotaterColor><stationaryColor>White</stationaryColor><magicColor>YELLOW</magicColor>",
         [](const LevelDef& l) {
             // This check passes whether the lower-case name is matched or not. The proof that
             // case matters is the stationary colour below, where "White" ends as ORANGE.
             EXPECT_EQ(l.gateColor, &Color::VIOLET); // by the fallback
             // PINK is not a known name and the mover colour has no fallback, so the result is
             // null, as if the element were missing.
             EXPECT_EQ(l.moverColor, nullptr);
             EXPECT_EQ(l.liquidColor, &Color::RED);
             EXPECT_EQ(l.rotaterColor, &Color::GREY);
             EXPECT_EQ(l.stationaryColor, &Color::ORANGE); // "White" is no colour
             EXPECT_EQ(l.magicColor, &Color::YELLOW);
         }},
        {"par values, signed", "<par moves=\"12\" pipes=\"-3\" time=\"45000\"/>",
         [](const LevelDef& l) {
             // Signs survive the reading: the -3 arrives as it is. Negative pars are refused by
             // LevelValidator, not here.
             EXPECT_EQ(l.parMoves, 12);
             EXPECT_EQ(l.parPipes, -3);
             EXPECT_EQ(l.parTime, 45000);
         }},
        {"no par and no tutorial", "<backgroundId>bluesky</backgroundId>",
         [](const LevelDef& l) {
             EXPECT_EQ(l.parMoves, 0);
             EXPECT_EQ(l.parPipes, 0);
             EXPECT_EQ(l.parTime, 0);
             EXPECT_TRUE(l.tutorialmessages.isEmpty());
             // Without a tileGrid element the grid equals a default one, so callers need no
             // separate check for a missing grid.
             EXPECT_EQ(l.tileGrid, TileGridDef());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.check(readLevelData(c.levelData));
    }
}

TEST(XMLLevelProcessor, LevelWithoutLevelDataIsEmpty)
{
    // A missing levelData gives the same results as an empty one: speed 0 and not 0.1, and the
    // gate colour still falls back to VIOLET.
    const LevelDef level = readCollection("<r><game><level index=\"1\"><title>x</title></level></game></r>").value(0);
    EXPECT_EQ(level.tileGrid, TileGridDef());
    EXPECT_TRUE(level.tutorialmessages.isEmpty());
    EXPECT_EQ(level.liquidSpeed, 0.0);
    EXPECT_EQ(level.startDelay, 0u);
    EXPECT_EQ(level.gateColor, &Color::VIOLET);
}

TEST(XMLLevelProcessor, TilesAndTheirFlags)
{
    const LevelDef level = readLevelData("<tileGrid rows=\"2\" cols=\"3\">"
                                         "<tile x=\"2\" y=\"1\"><shape>Elbow</shape><type>Pipe</type><direction>3</direction>"
                                         "<canRotate/><isMoveable>false</isMoveable><isGate/><isFreeze/><isMagic/></tile>"
                                         "<tile x=\"0\" y=\"0\"><shape>Spigot</shape><type>Portal</type>"
                                         "<secondaryColor>BLUE</secondaryColor></tile>"
                                         "<tile><shape>Wobbly</shape><type>Teapot</type><direction>7</direction></tile>"
                                         "</tileGrid>");
    // The second and third tile both end up at (0, 0), and both are kept: the reader does not
    // merge tiles that share a cell.
    ASSERT_EQ(level.tileGrid.tileDefs.size(), 3);
    EXPECT_EQ(level.tileGrid.rows, 2u);
    EXPECT_EQ(level.tileGrid.cols, 3u);

    // All flags are set because a flag is read from the presence of its element; the text inside
    // is ignored.
    TileDef flagged(QStringLiteral("Pipe"), QStringLiteral("Elbow"), 3, true, true, true, true, true, nullptr);
    flagged.x = 2;
    flagged.y = 1;
    EXPECT_EQ(level.tileGrid.tileDefs[0], flagged); // "false" inside isMoveable still sets it

    const TileDef& portal = level.tileGrid.tileDefs[1];
    EXPECT_FALSE(portal.isMoveable); // no element: fixed
    EXPECT_FALSE(portal.canRotate);
    EXPECT_EQ(portal.secondaryColor, &Color::BLUE);

    // Kept as written: the board decides what to make of it.
    const TileDef& odd = level.tileGrid.tileDefs[2];
    // Unknown type and shape names stay as text, and the direction of 7 is neither wrapped nor
    // clamped. The missing x and y read as 0.
    EXPECT_EQ(odd.type, "Teapot");
    EXPECT_EQ(odd.shape, "Wobbly");
    EXPECT_EQ(odd.direction, 7u);
    EXPECT_EQ(odd.x, 0u);
    EXPECT_EQ(odd.y, 0u);
}

TEST(XMLLevelProcessor, TutorialMessages)
{
    // Cells are written as "x,y" and separated by "|", so "0,1|1,1" gives the points (0, 1) and
    // (1, 1). An empty tile attribute gives an empty list, not a point at (0, 0). The markup in
    // the CDATA block is part of the message, and only the white space around it goes.
    QByteArray tutorial = "<tutorial>"
                          "<message tile=\"\" waitForDrag=\"0,1|1,1\" waitForSelect=\"2,1\">\n"
                          "  <![CDATA[<b>Drag</b> the <font color='#FF0'>pipe</font>]]>\n</message>"
                          "<message tile=\"3,0\" waitForSwap=\"0,0|0,1\" holdHilight=\"false\">two &amp; &lt;i&gt;</message>";
    // Adds messages 3 to 7. Only message 6 carries the hold attribute, so what message 7 reports
    // can only come from the one before it.
    for (int i = 3; i <= 7; ++i)
        tutorial += QByteArray("<message") + (i == 6 ? " holdHilight=\"true\"" : "") + ">m" + QByteArray::number(i) + "</message>";
    tutorial += "</tutorial>";
    const QList<TutorialMsgDef> messages = readLevelData(tutorial).tutorialmessages;
    ASSERT_EQ(messages.size(), 7);

    // The cell arguments follow the text in this order: highlighted tiles, cells to swap, the cell
    // to select, cells to drag. The select cell is optional; std::nullopt means that the step does
    // not wait for a selection.
    EXPECT_EQ(messages[0], TutorialMsgDef(QStringLiteral("<b>Drag</b> the <font color='#FF0'>pipe</font>"), {}, {},
                                          QPointF(2, 1), {QPointF(0, 1), QPointF(1, 1)}, false));
    EXPECT_EQ(messages[1], TutorialMsgDef(QStringLiteral("two & <i>"), {QPointF(3, 0)}, {QPointF(0, 0), QPointF(0, 1)},
                                          std::nullopt, {}, false));

    // The hold flag carries over from message 6 to the end.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(messages[i].holdHilight, i >= 5) << "message " << i + 1;
}

// Guards the other end of the carry-over: the flag set by one level's last message must not reach
// the next level in the same collection.
TEST(XMLLevelProcessor, HoldFlagStartsClearInEachLevel)
{
    const QList<LevelDef> levels =
        readCollection("<r><game>"
                       "<level><levelData><tutorial><message holdHilight=\"true\">a</message></tutorial></levelData></level>"
                       "<level><levelData><tutorial><message>b</message></tutorial></levelData></level>"
                       "</game></r>");
    ASSERT_EQ(levels.size(), 2);
    EXPECT_TRUE(levels[0].tutorialmessages.value(0).holdHilight);
    EXPECT_FALSE(levels[1].tutorialmessages.value(0).holdHilight);
}

TEST(XMLLevelProcessor, WriterOutputReadsBackIntoTheSameRecord)
{
    // Source, portal and pipe differ in direction, flags and colour, so a property that is lost or
    // mixed up on the way breaks the comparison below. Positions that are not set stay at 0.
    TileDef source(QStringLiteral("Source"), QStringLiteral("Spigot"), 2, false, false);
    TileDef portal(QStringLiteral("Portal"), QStringLiteral("Spigot"), 1, true, false, false, false, false, &Color::WHITE);
    portal.x = 1;
    TileDef pipe(QStringLiteral("FrozenPipe"), QStringLiteral("Cross"), 0, false, true, true, true, true);
    pipe.y = 1;
    // Index 0 and an empty tutorial are required here, since the writer leaves both out and the
    // records could not be equal otherwise. The seven colours all differ, so two swapped ones
    // would be noticed. Cell (1, 1) has no tile: neither direction insists on a full grid.
    const LevelDef original(0, QStringLiteral("A <b>bold</b> & odd title"), QStringLiteral("desc"),
                            QStringLiteral("NightHills"), 4, 0.15, &Color::RED, &Color::YELLOW, &Color::GREEN,
                            &Color::GREY, &Color::BLUE, &Color::WHITE, &Color::ORANGE,
                            TileGridDef(2, 2, {source, portal, pipe}), {}, 61000, 9, 14);

    QDomDocument document;
    const QDomElement element = XMLLevelProcessor::levelDefToXML(document, original);
    // The element is read back directly, without becoming text in between, so the & and the tags
    // in the title are compared as plain characters.
    EXPECT_EQ(XMLLevelProcessor::XMLToLevelDef(element), original);

    // Layout of what is written.
    EXPECT_EQ(element.attribute("tags"), "test");
    EXPECT_FALSE(element.attribute("owner").isEmpty());
    EXPECT_FALSE(element.hasAttribute("index"));
    QStringList order;
    // Collects the tag names in the order written, because the comparison of records above would
    // not notice a changed order.
    for (QDomElement e = element.firstChildElement("levelData").firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        order << e.tagName();
    EXPECT_EQ(order, (QStringList{"par", "backgroundId", "startDelay", "liquidSpeed", "liquidColor", "stationaryColor",
                                  "rotaterColor", "moverColor", "gateColor", "freezeColor", "magicColor", "tileGrid"}));
    QStringList tileChildren;
    // The pipe is the third tile in the list and so the last one written.
    const QDomElement frozen = element.firstChildElement("levelData").firstChildElement("tileGrid").lastChildElement("tile");
    for (QDomElement e = frozen.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        tileChildren << e.tagName();
    // canRotate is false and therefore has no element. Writing it with the text "false" would read
    // back as true, since presence alone sets a flag. There is no colour element either, as this
    // tile has none.
    EXPECT_EQ(tileChildren, (QStringList{"shape", "type", "direction", "isMoveable", "isGate", "isFreeze", "isMagic"}));
}

TEST(XMLLevelProcessor, WriterLeavesOutIndexAndTutorial)
{
    // Index 7 and the tutorial step are set on purpose: both must be gone after the way out and
    // back, while the title survives. Code that writes a level and reads it again has to carry
    // those two over itself.
    LevelDef level(7, QStringLiteral("t"));
    level.tutorialmessages = {TutorialMsgDef(QStringLiteral("hello"))};
    QDomDocument document;
    const LevelDef back = XMLLevelProcessor::XMLToLevelDef(XMLLevelProcessor::levelDefToXML(document, level));
    EXPECT_EQ(back.index, 0u);
    EXPECT_TRUE(back.tutorialmessages.isEmpty());
    EXPECT_EQ(back.title, "t");
}
