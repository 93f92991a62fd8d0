// What the game makes ahead of its screens: the campaign read during the splash and kept for the
// run, the summary's parts, and a level's pictures, banner and first tutorial bubble before it.
#include "support/ApplicationHarness.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/LevelInfoScreen.h"
#include "flumora/display/entities/TutorialBubble.h"
#include "vozevozeruvu/display/BitmapLibraryManager.h"
#include <QFile>

using namespace apptest;
using vozevozeruvu::BitmapLibraryManager;

namespace {

class ApplicationWorkAhead : public ApplicationHarness {};

// Two levels whose first shows a tutorial bubble over its pipe as it starts.
QString tutorialLevels()
{
    QString levels = turnOneLevels(2, 100);
    levels.replace(QStringLiteral("<tileGrid rows=\"1\" cols=\"3\">"),
                   QStringLiteral("<tutorial><message tile=\"1,0\"><![CDATA[Touch this pipe.]]></message></tutorial>"
                                  "<tileGrid rows=\"1\" cols=\"3\">"));
    return levels;
}

// The first frame makes the game without reading the campaign; the splash's frames read it, and
// the title finds it read even when the frames come slowly (a window in the background).
TEST_F(ApplicationWorkAhead, TheCampaignIsReadWhileTheSplashShows)
{
    for (const double framesPerSecond : {30.0, 1.0}) {
        SCOPED_TRACE(framesPerSecond);
        useLevels(turnOneLevels(6, 100));
        launch(framesPerSecond);
        EXPECT_TRUE(app().getLevelCollection().isEmpty()) << "not in the frame that makes the game";
        ASSERT_TRUE(advanceUntil([&] { return app().titleScreen() != nullptr; }));
        EXPECT_EQ(app().getLevelCollection().size(), 6);
        if (framesPerSecond == 30) {
            EXPECT_TRUE(app().summaryScreen()->isPrepared()) << "the summary's parts are made by then";
        }
        shutdownRun();
    }
}

// The level file is read once a run: a return to the title plays on with what was read (the
// file is part of the program and cannot change); the next run reads it again.
TEST_F(ApplicationWorkAhead, ReturningToTheTitleKeepsTheCampaignRead)
{
    useLevels(turnOneLevels(3, 100));
    launch();
    startNewGame();
    ASSERT_TRUE(waitForLevelStart());
    {
        QFile file(m_levels->path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(turnOneLevels(5, 100).toUtf8());
    }
    ASSERT_TRUE(winAndChoose(QStringLiteral("GoldTrophy"), 900, QStringLiteral("main menu")));
    confirmQuestion();
    ASSERT_TRUE(advanceUntil([&] { return app().titleScreen() != nullptr; }));
    EXPECT_EQ(app().getLevelCollection().size(), 3);

    restart();
    ASSERT_TRUE(advanceUntil([&] { return app().titleScreen() != nullptr; }));
    EXPECT_EQ(app().getLevelCollection().size(), 5);
}

// While the first level's banner shows, the second level's pictures are made: its background's
// sky and its portals.
TEST_F(ApplicationWorkAhead, TheNextLevelsPicturesAreMadeWhileTheBannerShows)
{
    const QString portals = QStringLiteral(R"(
    <level index="1">
      <title>Level 2</title>
      <levelData>
        <backgroundId>OuterSpace</backgroundId>
        <liquidColor>BLUE</liquidColor>
        <tileGrid rows="1" cols="4">
          <tile x="0" y="0"><shape>Spigot</shape><type>Source</type><direction>3</direction></tile>
          <tile x="1" y="0"><shape>Spigot</shape><type>Portal</type><direction>1</direction><secondaryColor>YELLOW</secondaryColor></tile>
          <tile x="2" y="0"><shape>Spigot</shape><type>Portal</type><direction>3</direction><secondaryColor>YELLOW</secondaryColor></tile>
          <tile x="3" y="0"><shape>Spigot</shape><type>Drain</type><direction>1</direction></tile>
        </tileGrid>
      </levelData>
    </level>)");
    QString levels = turnOneLevels(1, 100);
    levels.replace(QStringLiteral("\n</game>"), portals + QStringLiteral("\n</game>"));
    useLevels(levels);
    BitmapLibraryManager::clearCache();
    const vozevozeruvu::Asset* secondOnly[] = {&flumora::AssetLibrary::SpaceSkyBitmap,
                                               &flumora::AssetLibrary::YellowPortalBitmap,
                                               &flumora::AssetLibrary::DrainingPortalSlimeSheet};

    launch();
    startNewGame();
    ASSERT_EQ(app().getLevelCollection().size(), 2);
    for (const vozevozeruvu::Asset* asset : secondOnly)
        EXPECT_FALSE(BitmapLibraryManager::isCached(*asset)) << asset->name.toStdString() << " before the first level";
    ASSERT_TRUE(waitForLevelStart());
    ASSERT_EQ(app().levelModel()->title, "Level 1");
    for (const vozevozeruvu::Asset* asset : secondOnly)
        EXPECT_TRUE(BitmapLibraryManager::isCached(*asset)) << asset->name.toStdString() << " once its tiles are in";
}

// The first level's banner and the box of its first tutorial bubble are baked while the title
// shows; the level's start takes them instead of baking its own.
TEST_F(ApplicationWorkAhead, TheFirstLevelsBannerAndBubbleAreBakedWhileTheTitleShows)
{
    useLevels(tutorialLevels());
    const int banners = flumora::LevelInfoScreen::bannersAhead();
    const int boxes = flumora::TutorialBubble::boxesAhead();
    launch();
    ASSERT_TRUE(advanceUntil([&] {
        return app().titleScreen() != nullptr && flumora::LevelInfoScreen::bannersAhead() > banners &&
               flumora::TutorialBubble::boxesAhead() > boxes;
    }));
    EXPECT_EQ(flumora::TutorialBubble::boxesAhead(), boxes + 1) << "one bubble for the step's one tile";
    startNewGame();
    ASSERT_TRUE(waitForLevelStart());
    ASSERT_TRUE(advanceUntil([&] {
        const auto& tutorial = app().levelView()->tutorial();
        return tutorial && !tutorial->bubbles().empty();
    }));
    EXPECT_EQ(flumora::TutorialBubble::boxesAhead(), boxes) << "taken by the bubble";
}

// What a run baked ahead and never showed goes with it: the next run (the program started again)
// bakes and takes its own.
TEST_F(ApplicationWorkAhead, BannersAndBubblesBakedAheadGoWithTheirRun)
{
    using flumora::LevelInfoScreen;
    using flumora::TutorialBubble;
    const QString title = QStringLiteral("Level 1"), description = QStringLiteral("Turn the pipe");
    useLevels(tutorialLevels());
    launch();
    ASSERT_TRUE(advanceUntil([&] { return LevelInfoScreen::isBakedAhead(title, description) && TutorialBubble::boxesAhead() > 0; }));
    restart();
    EXPECT_EQ(LevelInfoScreen::bannersAhead(), 0);
    EXPECT_EQ(TutorialBubble::boxesAhead(), 0);
    EXPECT_TRUE(advanceUntil([&] {
        return LevelInfoScreen::isBakedAhead(title, description) && TutorialBubble::boxesAhead() == 1;
    })) << "the next run bakes its own";
}

// A lost level starts again after the failure's banner: the banner of a loss is baked while the
// level runs, and the level's own banner and first tutorial bubble while the failure's shows, so
// the restart takes them instead of baking its own, as the level's first start does.
TEST_F(ApplicationWorkAhead, ALostLevelsRestartTakesItsBannerAndBubbleBakedAhead)
{
    using flumora::LevelInfoScreen;
    useLevels(tutorialLevels());
    launch();
    startNewGame();
    ASSERT_TRUE(waitForLevelStart());
    const QString whoops = QStringLiteral("Whoops!"), again = QStringLiteral("Try again...");
    ASSERT_TRUE(advanceUntil([&] { return LevelInfoScreen::isBakedAhead(whoops, again); }))
        << "the banner of a loss, while the level runs";
    const QString title = app().levelModel()->title, description = app().levelModel()->description;
    const int boxes = flumora::TutorialBubble::boxesAhead();

    reportLeak();
    EXPECT_TRUE(bannerShows(whoops, again));
    EXPECT_FALSE(LevelInfoScreen::isBakedAhead(whoops, again)) << "taken by the failure";
    const std::weak_ptr<flumora::LevelModel> lost = app().levelModel();
    ASSERT_TRUE(advanceUntil([&] {
        return LevelInfoScreen::isBakedAhead(title, description) && flumora::TutorialBubble::boxesAhead() > boxes;
    })) << "baked while the failure's banner shows";
    EXPECT_EQ(app().levelModel(), lost.lock()) << "before the restart";

    ASSERT_TRUE(waitForLevelStart());
    EXPECT_NE(app().levelModel(), lost.lock());
    EXPECT_FALSE(LevelInfoScreen::isBakedAhead(title, description)) << "taken by the restart's banner";
    ASSERT_TRUE(advanceUntil([&] {
        const auto& tutorial = app().levelView()->tutorial();
        return tutorial && !tutorial->bubbles().empty();
    }));
    EXPECT_EQ(flumora::TutorialBubble::boxesAhead(), boxes) << "taken by the restart's bubble";
}

} // namespace
