/*
 * Checks which level records count as playable, what a collection keeps of them, how overlong
 * content is shortened and what gets logged. Most tests take a small level that passes the rules,
 * change it in one respect and ask LevelValidator for its verdict, so a failure points at that
 * change. The collection tests go a step further: playableLevels filters a list of records, and
 * loadCollection starts from XML bytes and gives an empty optional when no playable level remains.
 * The logging test swaps Qt's process-wide message handler and has to put the old one back.
 */
#include "flumora/display/Color.h"
#include "flumora/level/xml/LevelValidator.h"
#include <QStringList>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace flumora;

namespace {

// Only a Pipe gets the shape Straight; the other types used here, such as Blocker and Portal, get
// Spigot. A null colour matters for portals: those without one are paired among themselves, apart
// from the coloured ones.
TileDef tileAt(unsigned x, unsigned y, const QString& type, const Color* color = nullptr)
{
    TileDef t(type, type == QLatin1String("Pipe") ? QStringLiteral("Straight") : QStringLiteral("Spigot"), 0, false,
              true, false, false, false, color);
    // The position is no constructor argument, so it is set here. The verdict depends on these two
    // fields and not on the tile's place in the list.
    t.x = x;
    t.y = y;
    return t;
}

// 2 rows × 3 columns: source, pipe, drain over two uncoloured portals and a pipe.
LevelDef goodLevel()
{
    // The list runs row by row, so a tile's list index is y * 3 + x: 0 source, 1 pipe, 2 drain, 3
    // portal, 4 pipe, 5 portal. The cases below replace tiles by these indexes, so a change of
    // order here breaks them.
    LevelDef level(0, QStringLiteral("good"));
    level.tileGrid = TileGridDef(2, 3,
                                 {tileAt(0, 0, "Source"), tileAt(1, 0, "Pipe"), tileAt(2, 0, "Drain"),
                                  tileAt(0, 1, "Portal"), tileAt(1, 1, "Pipe"), tileAt(2, 1, "Portal")});
    return level;
}

} // namespace

// The change in a refused case should break one rule and leave the others satisfied; otherwise the
// level could be refused for a different reason and the case would prove nothing.
TEST(LevelValidator, OneBrokenRuleEach)
{
    struct Case {
        const char* name;
        std::function<void(LevelDef&)> change;
        bool playable;
    };
    // Where two tiles share a cell, the later one in the list counts. A Drain prepended at (1, 1)
    // is therefore overridden by the pipe at index 4, and the level still has one drain. Start
    // delays are unsigned, so -3 arrives as 2^32 - 3 = 4294967293 and falls to the upper limit.
    const Case cases[] = {
        {"the good level", [](LevelDef&) {}, true},
        {"a later definition replaces an earlier one", [](LevelDef& l) { l.tileGrid.tileDefs.prepend(tileAt(1, 1, "Drain")); }, true},
        {"two portals of one colour and two without",
         [](LevelDef& l) {
             // The third row brings its own three tiles, so all 9 cells stay filled. Portals are
             // counted per colour: two red and two uncoloured make two pairs, not one group of
             // four.
             l.tileGrid.rows = 3;
             l.tileGrid.tileDefs << tileAt(0, 2, "Portal", &Color::RED) << tileAt(1, 2, "Pipe")
                                 << tileAt(2, 2, "Portal", &Color::RED);
         },
         true},
        {"12 × 12 is the largest grid",
         [](LevelDef& l) {
             // The condition skips the 3 × 2 corner that the good level already fills: 144 - 6 =
             // 138 blockers are added and no cell is defined twice.
             l.tileGrid.rows = l.tileGrid.cols = 12;
             for (unsigned y = 0; y < 12; ++y)
                 for (unsigned x = 0; x < 12; ++x)
                     if (y > 1 || x > 2)
                         l.tileGrid.tileDefs << tileAt(x, y, "Blocker");
         },
         true},
        {"no rows", [](LevelDef& l) { l.tileGrid = TileGridDef(0, 3, {}); }, false},
        {"13 columns",
         [](LevelDef& l) {
             // Columns 3 to 12 are filled in both rows, 20 tiles on top of 6 for 26 cells, so the
             // width is the only thing wrong.
             l.tileGrid.cols = 13;
             for (unsigned y = 0; y < 2; ++y)
                 for (unsigned x = 3; x < 13; ++x)
                     l.tileGrid.tileDefs << tileAt(x, y, "Blocker");
         },
         false},
        {"a cell left out", [](LevelDef& l) { l.tileGrid.tileDefs.removeAt(1); }, false},
        {"a duplicate hiding a gap", [](LevelDef& l) { l.tileGrid.tileDefs[1] = tileAt(1, 1, "Pipe"); }, false},
        {"a cell outside the grid", [](LevelDef& l) { l.tileGrid.tileDefs << tileAt(3, 0, "Pipe"); }, false},
        {"no source", [](LevelDef& l) { l.tileGrid.tileDefs[0] = tileAt(0, 0, "Pipe"); }, false},
        {"two sources", [](LevelDef& l) { l.tileGrid.tileDefs[1] = tileAt(1, 0, "Source"); }, false},
        {"no drain", [](LevelDef& l) { l.tileGrid.tileDefs[2] = tileAt(2, 0, "Pipe"); }, false},
        {"two drains", [](LevelDef& l) { l.tileGrid.tileDefs[4] = tileAt(1, 1, "Drain"); }, false},
        {"a lone portal", [](LevelDef& l) { l.tileGrid.tileDefs[5] = tileAt(2, 1, "Pipe"); }, false},
        {"three portals of one colour", [](LevelDef& l) { l.tileGrid.tileDefs[4] = tileAt(1, 1, "Portal"); }, false},
        {"a pair split across colours", [](LevelDef& l) { l.tileGrid.tileDefs[5] = tileAt(2, 1, "Portal", &Color::BLUE); }, false},
        {"cells defined again up to the limit",
         [](LevelDef& l) {
             // Prepending keeps the original pipe at (1, 1) last, so the extra definitions do not
             // alter the board. The loop stops at exactly MAX_TILE_DEFS entries, which is still
             // accepted.
             while (l.tileGrid.tileDefs.size() < LevelValidator::MAX_TILE_DEFS)
                 l.tileGrid.tileDefs.prepend(tileAt(1, 1, "Pipe"));
         },
         true},
        {"a flood of tiles",
         [](LevelDef& l) {
             // With <= in place of <, the loop ends one entry above the limit. The board itself is
             // unchanged, so only the length of the list can cause the refusal.
             while (l.tileGrid.tileDefs.size() <= LevelValidator::MAX_TILE_DEFS)
                 l.tileGrid.tileDefs.prepend(tileAt(1, 1, "Pipe"));
         },
         false},
        // Numbers: the limits themselves play, one beyond does not.
        {"the longest start delay", [](LevelDef& l) { l.startDelay = LevelValidator::MAX_START_DELAY; }, true},
        {"a longer start delay", [](LevelDef& l) { l.startDelay = LevelValidator::MAX_START_DELAY + 1; }, false},
        {"a start delay of -3 as the file reads it", [](LevelDef& l) { l.startDelay = 4'294'967'293u; }, false},
        {"no liquid speed", [](LevelDef& l) { l.liquidSpeed = 0; }, true},
        {"the fastest liquid", [](LevelDef& l) { l.liquidSpeed = LevelValidator::MAX_LIQUID_SPEED; }, true},
        {"a faster liquid", [](LevelDef& l) { l.liquidSpeed = LevelValidator::MAX_LIQUID_SPEED + 1; }, false},
        {"a negative liquid speed", [](LevelDef& l) { l.liquidSpeed = -0.5; }, false},
        {"a liquid speed that is no number", [](LevelDef& l) { l.liquidSpeed = std::nan(""); }, false},
        {"the largest pars",
         [](LevelDef& l) {
             // All three pars sit at their limits together, which shows that the limits are
             // inclusive; further down each is exceeded on its own.
             l.parMoves = LevelValidator::MAX_PAR_MOVES;
             l.parTime = LevelValidator::MAX_PAR_TIME;
             l.parPipes = LevelValidator::MAX_PAR_PIPES;
         },
         true},
        {"a negative par of moves", [](LevelDef& l) { l.parMoves = -1; }, false},
        {"a negative par time", [](LevelDef& l) { l.parTime = -1000; }, false},
        {"a negative par of pipes", [](LevelDef& l) { l.parPipes = -1; }, false},
        {"a par time above an hour", [](LevelDef& l) { l.parTime = LevelValidator::MAX_PAR_TIME + 1; }, false},
        {"a par of moves above the limit", [](LevelDef& l) { l.parMoves = LevelValidator::MAX_PAR_MOVES + 1; }, false},
        {"a par of pipes above the limit", [](LevelDef& l) { l.parPipes = LevelValidator::MAX_PAR_PIPES + 1; }, false},
    };
    for (const Case& c : cases) {
        // A fresh level for each case keeps one change from reaching the next.
        LevelDef level = goodLevel();
        c.change(level);
        QString reason;
        EXPECT_EQ(LevelValidator::isPlayable(level, &reason), c.playable) << c.name;
        // The reason has to be empty exactly when the level is playable, so a refusal without an
        // explanation fails too.
        EXPECT_EQ(reason.isEmpty(), c.playable) << c.name << ": " << reason.toStdString();
    }
}

TEST(LevelValidator, CollectionKeepsItsPlayableLevelsInOrder)
{
    LevelDef a = goodLevel(), b = goodLevel(), c = goodLevel();
    a.title = "a";
    // The grid still claims 2 rows and 3 columns, but none of its cells is defined, so this level
    // is the one dropped.
    b.tileGrid.tileDefs.clear();
    c.title = "c";
    const QList<LevelDef> kept = LevelValidator::playableLevels({a, b, c}, QStringLiteral("test"));
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].title, "a");
    EXPECT_EQ(kept[1].title, "c");
}

TEST(LevelValidator, CollectionWithoutPlayableLevelsIsNotLoaded)
{
    // The first level has neither title nor shapes and still plays: a source and a drain filling a
    // 1 × 2 grid are enough. The second declares one cell and defines none, so one level of two
    // remains.
    const QByteArray good = "<r><game><level index=\"0\"><levelData><tileGrid rows=\"1\" cols=\"2\">"
                            "<tile x=\"0\" y=\"0\"><type>Source</type></tile><tile x=\"1\" y=\"0\"><type>Drain</type></tile>"
                            "</tileGrid></levelData></level>"
                            "<level index=\"1\"><levelData><tileGrid rows=\"1\" cols=\"1\"/></levelData></level></game></r>";
    const auto loaded = LevelValidator::loadCollection(good, QStringLiteral("good"));
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->size(), 1);

    // Three different causes end in the same empty optional: a level without a grid, text that is
    // not well-formed, and well-formed markup that contains no game.
    EXPECT_FALSE(LevelValidator::loadCollection("<r><game><level/></game></r>", QStringLiteral("empty")).has_value());
    EXPECT_FALSE(LevelValidator::loadCollection("<r><game>", QStringLiteral("malformed")).has_value());
    EXPECT_FALSE(LevelValidator::loadCollection("<html><body>Not found</body></html>", QStringLiteral("page")).has_value());
}

TEST(LevelValidator, TextsAndCellListsAreCutToTheirLimits)
{
    LevelDef level = goodLevel();
    level.title = QString(200'000, QLatin1Char('T'));
    level.description = QString(LevelValidator::MAX_DESCRIPTION_LENGTH, QLatin1Char('d'));
    // A cut through an emoji keeps no half of it.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x92\xA7");
    // The emoji takes two UTF-16 units, so the length is 599 + 2 + 4 = 605. A cut at 600 would
    // fall between its two halves, so 599 units remain.
    const QString message = QString(LevelValidator::MAX_MESSAGE_LENGTH - 1, QLatin1Char('m')) + emoji + "tail";
    QList<QPointF> many;
    for (int i = 0; i < 10'000; ++i)
        many.append(QPointF(1, 0));
    level.tutorialmessages = {TutorialMsgDef("short", {QPointF(0, 0)}), TutorialMsgDef(message, many, {}, std::nullopt, many)};

    // The level is shortened in place, and the returned list holds one line per cut. Steps are
    // numbered from 1, and neither the short first step nor the description at its limit appears.
    const QStringList cut = LevelValidator::trimToLimits(level);
    EXPECT_EQ(cut, (QStringList{"the title cut to 40 of its 200000 characters",
                                "tutorial step 2 cut to 600 of its 605 characters",
                                "tutorial step 2's tile list cut to 2 of its 10000 cells",
                                "tutorial step 2's drag list cut to 144 of its 10000 cells"}));
    EXPECT_EQ(level.title, QString(LevelValidator::MAX_TITLE_LENGTH, QLatin1Char('T')));
    EXPECT_EQ(level.description.size(), LevelValidator::MAX_DESCRIPTION_LENGTH) << "a text at its limit stays";
    EXPECT_EQ(level.tutorialmessages[0], TutorialMsgDef("short", {QPointF(0, 0)}));
    EXPECT_EQ(level.tutorialmessages[1].message, QString(LevelValidator::MAX_MESSAGE_LENGTH - 1, QLatin1Char('m')));
    EXPECT_EQ(level.tutorialmessages[1].tiles, many.first(LevelValidator::MAX_STEP_BUBBLES));
    EXPECT_EQ(level.tutorialmessages[1].waitForDragTiles, many.first(LevelValidator::MAX_STEP_CELLS));
    EXPECT_TRUE(LevelValidator::isPlayable(level));
}

TEST(LevelValidator, ACollectionLogsTheFirstLevelsItDropsOrCutsOneByOne)
{
    // Qt takes a plain function pointer as handler, so the lambda cannot capture anything; a
    // static list is reachable without a capture. It is cleared because it would outlive a
    // repeated run of the test.
    static QStringList lines;
    lines.clear();
    const auto previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
        lines.append(message);
    });
    // These 30 levels have no grid and are dropped. With the overlong title put in front, 31
    // levels have something to report.
    QList<LevelDef> levels;
    for (int i = 0; i < 30; ++i)
        levels.append(LevelDef(unsigned(i), QStringLiteral("broken")));
    LevelDef longTitle = goodLevel();
    longTitle.title = QString(100, QLatin1Char('x'));
    levels.prepend(longTitle);
    const QList<LevelDef> kept = LevelValidator::playableLevels(levels, QStringLiteral("daily"));
    // Restored before the first ASSERT, which returns from the test on failure and would leave the
    // handler installed for later tests.
    qInstallMessageHandler(previous);

    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept[0].title.size(), LevelValidator::MAX_TITLE_LENGTH) << "the cut level plays";
    // Of 31 reports, 20 are logged singly and the last line sums up the other 11, making 21 lines.
    ASSERT_EQ(lines.size(), LevelValidator::MAX_LOGGED_LEVELS + 1);
    EXPECT_EQ(lines[0], "level collection \"daily\": level 1 (\"" + QString(40, QLatin1Char('x')) +
                            "\", index 0): the title cut to 40 of its 100 characters");
    // The level number is the position in the collection counted from 1, while the index comes
    // from the record: the second level carries index 0.
    EXPECT_EQ(lines[1], "level collection \"daily\": dropped level 2 (\"broken\", index 0): grid of 0 rows and 0 columns (1 to 12 each)");
    EXPECT_EQ(lines.last(), "level collection \"daily\": 11 more levels dropped or cut");
}
