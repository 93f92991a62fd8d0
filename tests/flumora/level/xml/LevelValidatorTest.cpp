#include "flumora/display/Color.h"
#include "flumora/level/xml/LevelValidator.h"
#include <functional>
#include <gtest/gtest.h>

using namespace flumora;

namespace {

TileDef tileAt(unsigned x, unsigned y, const QString& type, const Color* color = nullptr)
{
    TileDef t(type, type == QLatin1String("Pipe") ? QStringLiteral("Straight") : QStringLiteral("Spigot"), 0, false,
              true, false, false, false, color);
    t.x = x;
    t.y = y;
    return t;
}

// 2 rows × 3 columns: source, pipe, drain over two uncoloured portals and a pipe.
LevelDef goodLevel()
{
    LevelDef level(0, QStringLiteral("good"));
    level.tileGrid = TileGridDef(2, 3,
                                 {tileAt(0, 0, "Source"), tileAt(1, 0, "Pipe"), tileAt(2, 0, "Drain"),
                                  tileAt(0, 1, "Portal"), tileAt(1, 1, "Pipe"), tileAt(2, 1, "Portal")});
    return level;
}

} // namespace

TEST(LevelValidator, OneBrokenRuleEach)
{
    struct Case {
        const char* name;
        std::function<void(LevelDef&)> change;
        bool playable;
    };
    const Case cases[] = {
        {"the good level", [](LevelDef&) {}, true},
        {"a later definition replaces an earlier one", [](LevelDef& l) { l.tileGrid.tileDefs.prepend(tileAt(1, 1, "Drain")); }, true},
        {"two portals of one colour and two without",
         [](LevelDef& l) {
             l.tileGrid.rows = 3;
             l.tileGrid.tileDefs << tileAt(0, 2, "Portal", &Color::RED) << tileAt(1, 2, "Pipe")
                                 << tileAt(2, 2, "Portal", &Color::RED);
         },
         true},
        {"12 × 12 is the largest grid",
         [](LevelDef& l) {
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
    };
    for (const Case& c : cases) {
        LevelDef level = goodLevel();
        c.change(level);
        QString reason;
        EXPECT_EQ(LevelValidator::isPlayable(level, &reason), c.playable) << c.name;
        EXPECT_EQ(reason.isEmpty(), c.playable) << c.name << ": " << reason.toStdString();
    }
}

TEST(LevelValidator, CollectionKeepsItsPlayableLevelsInOrder)
{
    LevelDef a = goodLevel(), b = goodLevel(), c = goodLevel();
    a.title = "a";
    b.tileGrid.tileDefs.clear();
    c.title = "c";
    const QList<LevelDef> kept = LevelValidator::playableLevels({a, b, c}, QStringLiteral("test"));
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].title, "a");
    EXPECT_EQ(kept[1].title, "c");
}

TEST(LevelValidator, CollectionWithoutPlayableLevelsIsNotLoaded)
{
    const QByteArray good = "<r><game><level index=\"0\"><levelData><tileGrid rows=\"1\" cols=\"2\">"
                            "<tile x=\"0\" y=\"0\"><type>Source</type></tile><tile x=\"1\" y=\"0\"><type>Drain</type></tile>"
                            "</tileGrid></levelData></level>"
                            "<level index=\"1\"><levelData><tileGrid rows=\"1\" cols=\"1\"/></levelData></level></game></r>";
    const auto loaded = LevelValidator::loadCollection(good, QStringLiteral("good"));
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->size(), 1);

    EXPECT_FALSE(LevelValidator::loadCollection("<r><game><level/></game></r>", QStringLiteral("empty")).has_value());
    EXPECT_FALSE(LevelValidator::loadCollection("<r><game>", QStringLiteral("malformed")).has_value());
    EXPECT_FALSE(LevelValidator::loadCollection("<html><body>Not found</body></html>", QStringLiteral("page")).has_value());
}
