// Where something could cover what the player needs to see, as the application shows it. Match
// levels, sampled over every grid size in both modes: the signs of the player's grid keep clear
// of the HUD's score line and of each other, the HUD's texts leave the source's and the drain's
// centres and the goal preview uncovered, and the goal preview's signs keep below its title. And pictures for a person
// to look at: a match and a mirror match whose top row holds a sign, level 24's countdown, the
// bubbles of the tutorials of levels 0, 3, 4, 25 and 55, the story's closing turn and the snowy
// backdrop.
#include "support/ApplicationHarness.h"
#include "flumora/AppContext.h"
#include "flumora/display/GameUIOverlay.h"
#include "flumora/display/MatchLevelPreview.h"
#include "flumora/display/MatchLevelView.h"
#include "flumora/display/StoryScreen.h"
#include "flumora/display/entities/FlowTimer.h"
#include "flumora/display/entities/PieceType.h"
#include "flumora/display/entities/Tile.h"
#include "flumora/events/GameEvent.h"
#include "flumora/level/MatchController.h"
#include "support/PointerInput.h"
#include "support/Screenshot.h"

using namespace apptest;
using flumora::Application;
using flumora::PieceType;

namespace {

QVariantMap matchProfile(int matchIndex, int mirrorIndex)
{
    QVariantMap form = flumora::GameStateModel::getEmptyForm();
    form["matchLevelIndex"] = matchIndex;
    form["mirrorLevelIndex"] = mirrorIndex;
    // Past 50 mirror levels the award has come already.
    form["awards"] = QVariantList{true, mirrorIndex >= 0, mirrorIndex >= 50, false};
    return QVariantMap{{"gameProfiles", QVariantMap{{"Player 1", form}}}, {"activeProfile", "Player 1"}};
}

bool signOnTopRow(const flumora::LevelModel& model)
{
    for (const auto& tile : model.allTiles())
        if (tile->gridPosition.y() == 0 && (tile->type == PieceType::SOURCE || tile->type == PieceType::DRAIN))
            return true;
    return false;
}

} // namespace

class ApplicationLayout : public ApplicationHarness {
protected:
    // Each step of the running level's tutorial once its bubbles have grown in, answered as a
    // player would.
    void shootTutorial(const QString& name)
    {
        flumora::LevelModel& model = *app().levelModel();
        flumora::LevelView& view = *app().levelView();
        for (int step = 1; step < 12; ++step) {
            ASSERT_TRUE(advanceUntil([&] { return model.isStarted || view.tutorial(); }, 8000));
            if (model.isStarted)
                return;
            const auto shown = view.tutorial();
            advance(900);
            shoot(name + QString::number(step));
            const flumora::TutorialMsgDef def = model.tutorialMessages.value(qsizetype(model.tutorialMsgIndex) - 1);
            const auto centre = [&](const QPointF& cell) {
                const auto tile = model.getTileByPosition(cell);
                return tile->localToGlobal(runtime::Point(tile->rect->width() / 2, tile->rect->height() / 2));
            };
            if (!def.waitForDragTiles.isEmpty()) {
                const auto from = centre(def.waitForDragTiles.value(0)), to = centre(def.waitForDragTiles.value(1));
                testsupport::PointerInput::drag(stage(), from.x(), from.y(), to.x(), to.y());
            } else if (def.waitForSelectTile) {
                const auto p = centre(*def.waitForSelectTile);
                clickAt(p.x(), p.y());
            } else if (!def.waitForSwapTiles.isEmpty()) {
                for (const QPointF& cell : def.waitForSwapTiles) {
                    const auto p = centre(cell);
                    clickAt(p.x(), p.y());
                }
            } else {
                clickAt(400, 300);
            }
            ASSERT_TRUE(advanceUntil([&] { return model.isStarted || view.tutorial() != shown; }, 8000));
        }
    }

    void shoot(const QString& name) { EXPECT_FALSE(testsupport::Screenshot::save(stage(), name).isEmpty()) << name.toStdString(); }

    // The match level in play: see the file's head.
    void checkMatchLayout()
    {
        const auto& hud = *app().gameUIOverlay();
        const auto& model = *app().matchModel();
        const auto& preview = *app().matchView()->preview();
        std::vector<runtime::Rect> texts;
        for (const runtime::DisplayObjectPtr& text :
             {runtime::DisplayObjectPtr(hud.scoreLabel()), runtime::DisplayObjectPtr(hud.scoreCounter())})
            texts.push_back(text->getBounds(&stage()));
        std::vector<runtime::Rect> signs;
        for (const auto& tile : model.allTiles()) {
            if (tile->type != PieceType::SOURCE && tile->type != PieceType::DRAIN)
                continue;
            const double half = tile->rect->width() / 2;
            const runtime::Point centre = tile->localToGlobal(runtime::Point(half, half));
            for (const runtime::Rect& text : texts)
                EXPECT_FALSE(text.contains(centre))
                    << "a HUD text " << text.x() << "," << text.y() << " " << text.width() << "x" << text.height()
                    << " covers the " << tile->type.toStdString() << " at " << centre.x() << "," << centre.y();
            const runtime::Rect sign = tile->attachment()->getBounds(&stage());
            for (const runtime::Rect& text : texts)
                EXPECT_FALSE(sign.intersects(text)) << "the " << tile->type.toStdString() << "'s sign meets the HUD";
            for (const runtime::Rect& other : signs)
                EXPECT_FALSE(sign.intersects(other)) << "the signs meet";
            signs.push_back(sign);
        }
        const runtime::Rect title = preview.title()->getBounds(&stage());
        const runtime::Rect goal = preview.grid()->getBounds(&stage());
        for (const runtime::Rect& text : texts)
            EXPECT_FALSE(text.intersects(title) || text.intersects(goal)) << "a HUD text meets the goal preview";
        for (const auto& tile : preview.model->allTiles()) {
            if (tile->attachment()) {
                EXPECT_FALSE(tile->attachment()->getBounds(&stage()).intersects(title))
                    << "the goal's " << tile->type.toStdString() << " sign meets the title";
            }
        }
    }

    // The signs on the player's top row, the ones that stand nearest the HUD: whole on the screen,
    // and clear of every HUD text and button that shows and of the goal preview's title and grid.
    void checkTopRowSigns()
    {
        const auto& hud = *app().gameUIOverlay();
        const auto& preview = *app().matchView()->preview();
        const runtime::Rect screen = flumora::AppContext::screenRect();
        std::vector<std::pair<std::string, runtime::Rect>> keepClear;
        const std::pair<const char*, runtime::DisplayObjectPtr> hudParts[] = {
            {"score label", hud.scoreLabel()},   {"score", hud.scoreCounter()},
            {"moves label", hud.movesLabel()},   {"moves", hud.movesCounter()},
            {"time label", hud.timeLabel()},     {"time", hud.timeCounter()},
            {"par moves", hud.parMovesLabel()},  {"par time", hud.parTimeLabel()},
            {"pause button", hud.pauseButton()}, {"fast-forward button", hud.fastForwardButton()},
            {"hint button", hud.hintButton()},   {"mute button", hud.muteButton()},
        };
        for (const auto& [what, part] : hudParts)
            if (part && part->visible() && part->alpha() > 0 && part->stage())
                keepClear.emplace_back(what, part->getBounds(&stage()));
        keepClear.emplace_back("the preview's title", preview.title()->getBounds(&stage()));
        keepClear.emplace_back("the goal grid", preview.grid()->getBounds(&stage()));

        int signs = 0;
        for (const auto& tile : app().matchModel()->allTiles()) {
            if (tile->gridPosition.y() != 0 || !tile->attachment())
                continue;
            ++signs;
            const runtime::Rect sign = tile->attachment()->getBounds(&stage());
            const std::string which = "the " + tile->type.toStdString() + "'s sign at " + std::to_string(sign.x()) +
                                      "," + std::to_string(sign.y()) + " " + std::to_string(sign.width()) + "x" +
                                      std::to_string(sign.height());
            EXPECT_TRUE(screen.contains(sign)) << which << " leaves the screen";
            for (const auto& [what, area] : keepClear)
                EXPECT_FALSE(sign.intersects(area)) << which << " meets " << what << " at " << area.x() << ","
                                                    << area.y() << " " << area.width() << "x" << area.height();
        }
        EXPECT_GT(signs, 0) << "no sign on the top row";
    }

    // Plays match levels from the stored index on until one has a sign on its top row, checks
    // its layout (see the file's head, and checkTopRowSigns) once the preview has faded in, and
    // takes its picture.
    void shootMatchWithTopRowSign(const QString& label, const QString& name)
    {
        ASSERT_TRUE(pressMenu("start game"));
        ASSERT_TRUE(pressMenu(label));
        std::weak_ptr<flumora::LevelModel> won;
        for (int level = 0; level < 12; ++level) {
            ASSERT_TRUE(advanceUntil([&] {
                const auto& model = app().matchModel();
                return model && model->isStarted && model != won.lock();
            }));
            if (signOnTopRow(*app().matchModel())) {
                // The preview has faded in and the first level's banner has flown out.
                advance(5000);
                checkMatchLayout();
                checkTopRowSigns();
                shoot(name);
                return;
            }
            won = app().matchModel();
            flumora::GameEvent win(flumora::GameEvent::LEVEL_WIN);
            app().matchController()->dispatchEvent(win);
        }
        FAIL() << "no match level with a sign on its top row";
    }
};

TEST_F(ApplicationLayout, MatchLevelsKeepTheirSignsClearOfTheHudAndThePreviewsTitle)
{
    struct Run {
        int first, levels;
        bool mirror;
    };
    int checked = 0;
    for (const Run& run : {Run{0, 6, false}, Run{14, 2, false}, Run{0, 3, true}, Run{29, 3, true}, Run{50, 2, true}}) {
        storeRecord("profiles", run.mirror ? matchProfile(0, run.first) : matchProfile(run.first, -1));
        if (checked == 0)
            launch();
        else
            restart();
        ASSERT_TRUE(pressMenu("start game"));
        ASSERT_TRUE(pressMenu(run.mirror ? "mirror match mode" : "match mode"));
        std::weak_ptr<flumora::LevelModel> won;
        for (int i = 0; i < run.levels; ++i) {
            SCOPED_TRACE((run.mirror ? "mirror level " : "match level ") + std::to_string(run.first + i));
            ASSERT_TRUE(advanceUntil([&] {
                const auto& model = app().matchModel();
                return model && model->isStarted && model != won.lock();
            }));
            checkMatchLayout();
            ++checked;
            won = app().matchModel();
            flumora::GameEvent win(flumora::GameEvent::LEVEL_WIN);
            app().matchController()->dispatchEvent(win);
        }
    }
    EXPECT_EQ(checked, 16);
}

TEST_F(ApplicationLayout, MatchAndMirrorMatchWithASignOnTheTopRow)
{
    storeRecord("profiles", matchProfile(16, -1));
    launch();
    shootMatchWithTopRowSign("match mode", "layout_match_top_row_sign");
    restart();
    storeRecord("profiles", matchProfile(0, 40));
    restart();
    shootMatchWithTopRowSign("mirror match mode", "layout_mirror_top_row_sign");
    // The first grids are the largest cells: their top row stands lowest, right under the HUD.
    storeRecord("profiles", matchProfile(0, 0));
    restart();
    shootMatchWithTopRowSign("mirror match mode", "layout_mirror3x3_top_row_sign");
}

TEST_F(ApplicationLayout, TheCountdownsOfLevelTwentyFourAndOfAnEightByEightBoard)
{
    for (const int level : {24, 84}) {
        storeProgressAt(level, "SilverTrophy", {{"awards", QVariantList{true, false, false, false}}, {"matchLevelIndex", 0}});
        if (level == 24)
            launch();
        else
            restart();
        continueGame();
        ASSERT_EQ(app().levelModel()->index, static_cast<unsigned>(level));
        const auto source = app().levelModel()->getSourceTile();
        ASSERT_TRUE(source);
        ASSERT_TRUE(advanceUntil([&] { return source->flowTimer() && source->flowTimer()->isCounting(); }));
        advance(1500);
        shoot(QStringLiteral("layout_level%1_countdown").arg(level));
    }
}

TEST_F(ApplicationLayout, LevelZerosFirstTwoBubblesAndTheStorysClosingTurn)
{
    launch();
    ASSERT_TRUE(pressMenu("start game"));
    ASSERT_TRUE(pressMenu("new game"));
    ASSERT_TRUE(pressMenu("casual (normal)"));
    ASSERT_TRUE(advanceUntil([&] { return app().storyScreen() && app().storyScreen()->btnSkip()->visible(); }));
    const auto story = app().storyScreen();
    skipStoryIfShown();
    // The closing leaf is almost down: the turn takes 2.4 s.
    advance(2300);
    shoot("layout_story_closing_turn");

    ASSERT_TRUE(waitForLevelStart());
    ASSERT_EQ(app().levelModel()->index, 0u);
    shootTutorial("layout_level0_bubble");
}

TEST_F(ApplicationLayout, TheBubblesOfLevelsThreeFourTwentyFiveAndFiftyFive)
{
    for (const int level : {3, 4, 25, 55}) {
        SCOPED_TRACE(level);
        storeProgressAt(level, "SilverTrophy", {{"awards", QVariantList{true, false, false, false}}, {"matchLevelIndex", 0}});
        restart();
        continueGame();
        ASSERT_EQ(app().levelModel()->index, static_cast<unsigned>(level));
        shootTutorial(QStringLiteral("layout_level%1_bubble").arg(level));
    }
}

TEST_F(ApplicationLayout, TheSnowyBackdrop)
{
    storeProgressAt(26, "SilverTrophy", {{"awards", QVariantList{true, false, false, false}}, {"matchLevelIndex", 0}});
    launch();
    continueGame();
    ASSERT_EQ(app().levelModel()->index, 26u);
    advance(6000);
    shoot("layout_snowy_backdrop");
    restart();
    storeProgressAt(25, "SilverTrophy", {{"awards", QVariantList{true, false, false, false}}, {"matchLevelIndex", 0}});
    restart();
    continueGame();
    ASSERT_EQ(app().levelModel()->index, 25u);
    ASSERT_TRUE(advanceUntil([&] { return app().levelView()->tutorial() != nullptr; }));
    advance(3000);
    shoot("layout_snowy_tutorial");
}
