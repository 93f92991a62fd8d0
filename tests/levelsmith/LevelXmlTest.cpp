// The level tool reads level XML the way the game does.
#include "LevelXml.h"

#include <gtest/gtest.h>

using namespace levelsmith;

TEST(LevelXml, ReadsWithTheGamesDefaultsAndCarryOvers)
{
    // The last escape of the byte order mark ends because '<' is no hex digit; a digit or a letter
    // from a to f there would be read as part of it.
    const QByteArray text =
        "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n"
        "<anything>\n"
        " <game><level index=\"4.7\"><title>  One </title>\n"
        "  <levelData><liquidSpeed>.5</liquidSpeed><gateColor>violet</gateColor><moverColor>PINK</moverColor>\n"
        "   <tutorial>\n"
        "    <message waitForDrag=\"0,1|1,1\"><![CDATA[<b>first</b>]]></message>\n"
        "    <message waitForSelect=\"2,1\" holdHilight=\"true\">second</message>\n"
        "    <message holdHilight=\"false\">third</message>\n"
        "   </tutorial>\n"
        "   <tileGrid rows=\"1\" cols=\"2\">\n"
        "    <tile x=\"0\" y=\"0\"><shape>Spigot</shape><type>Source</type><direction>3</direction></tile>\n"
        "    <tile x=\"1\" y=\"0\"><shape>Straight</shape><type>Pipe</type><isMoveable>false</isMoveable></tile>\n"
        "   </tileGrid></levelData></level>\n"
        "  <level><title>Two</title></level></game>\n"
        " <game><level index=\"9\"><title>Three</title><levelData><par moves=\"3\" time=\"1817\"/></levelData></level></game>\n"
        "</anything>\n";
    ReadResult r = readLevels(text);
    ASSERT_TRUE(r.parsed) << r.error.toStdString();
    EXPECT_TRUE(r.hadByteOrderMark);
    // Levels are gathered from both game elements into one list in document order, and the name of
    // the root element does not matter.
    ASSERT_EQ(r.levels.size(), 3u);

    const LevelRecord& one = r.levels[0];
    // The fraction of 4.7 is cut off, not rounded.
    EXPECT_EQ(one.index, 4);
    EXPECT_EQ(one.title, "One");
    EXPECT_DOUBLE_EQ(one.liquidSpeed, 0.5);
    EXPECT_EQ(one.palette.gate, Color::Violet);  // by the fallback, not the lower-case name
    EXPECT_EQ(one.palette.mover, Color::None);   // an unknown name gives no colour
    EXPECT_EQ(one.palette.stationary, Color::Orange);
    ASSERT_EQ(one.tutorial.size(), 3u);
    EXPECT_EQ(one.tutorial[0].message, "<b>first</b>");
    ASSERT_EQ(one.tutorial[0].waitForDrag.size(), 2u);
    EXPECT_EQ(one.tutorial[0].waitForDrag[1], (Cell{1, 1}));
    // The text gives x before y, but Cell holds the row first, so "2,1" becomes row 1, column 2.
    // The drag cell "1,1" above would not show a swap.
    EXPECT_EQ(one.tutorial[1].waitForSelect, (Cell{1, 2}));
    EXPECT_FALSE(one.tutorial[0].holdHilight);
    EXPECT_TRUE(one.tutorial[1].holdHilight);
    EXPECT_TRUE(one.tutorial[2].holdHilight); // once set, it stays for the rest
    EXPECT_TRUE(one.board.at(0, 1).movable);  // present means true, whatever it says
    EXPECT_EQ(one.board.at(0, 0).dir, 3);

    EXPECT_DOUBLE_EQ(r.levels[1].liquidSpeed, 0.0); // missing: 0, not the record's 0.1
    // The second level has no levelData at all; nothing from the first level's tutorial may carry
    // over into it.
    EXPECT_TRUE(r.levels[1].tutorial.empty());
    EXPECT_EQ(r.levels[2].parMoves, 3);
    // The par element is there but has no pipes attribute, which gives 0.
    EXPECT_EQ(r.levels[2].parPipes, 0);
    EXPECT_EQ(r.levels[2].parTime, 1817);
}

TEST(LevelXml, ReportsGridsTheGameCannotPlay)
{
    const QByteArray text =
        "<r><game><level><levelData><tileGrid rows=\"1\" cols=\"3\">"
        "<tile x=\"0\" y=\"0\"><shape>Spigot</shape><type>Source</type></tile>"
        "<tile x=\"0\" y=\"0\"><shape>Spigot</shape><type>Drain</type></tile>"
        "<tile x=\"5\" y=\"0\"><shape>Straight</shape><type>Pipe</type></tile>"
        "<tile x=\"1\" y=\"0\"><shape>Wiggle</shape><type>Pipe</type></tile>"
        "</tileGrid></levelData></level></game></r>";
    ReadResult r = readLevels(text);
    ASSERT_TRUE(r.parsed);
    // Three problems come in tile order: the repeated 0,0, then x 5 in a grid of 3 columns, then
    // the shape Wiggle. Cells never named follow at the end. Cell 1,0 was named, though with an
    // unknown shape, so only 2,0 is reported as not listed and the count stays at 4.
    ASSERT_EQ(r.problems.size(), 4u);
    EXPECT_NE(r.problems[0].find("listed twice"), std::string::npos);
    EXPECT_NE(r.problems[1].find("outside"), std::string::npos);
    EXPECT_NE(r.problems[2].find("unknown"), std::string::npos);
    EXPECT_NE(r.problems[3].find("2,0 not listed"), std::string::npos);
    // The later definition of a cell replaces the earlier one, as in the game.
    EXPECT_EQ(r.levels[0].board.at(0, 0).kind, Kind::Drain);

    // Unclosed elements make parsing itself fail, whereas the faulty grid above still parses and
    // is reported through problems.
    EXPECT_FALSE(readLevels("<r><game>").parsed);
}
