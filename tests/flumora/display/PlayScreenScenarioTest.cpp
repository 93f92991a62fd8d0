/*
 * Plays one three-by-two level from its entrance to the fall of its tiles and checks the HUD along
 * the way. Score and move events from the controller change the game state, and the HUD follows as
 * the state's subscriber, while the time goes to it directly. wire() has to run before the view is
 * shown, because the level starts from the view's SHOW_COMPLETE.
 */
#include "support/PlayViewFixture.h"
#include "flumora/GameStateModel.h"
#include "flumora/display/GameUIOverlay.h"
#include "flumora/events/GameEvent.h"
#include "flumora/events/ScoreEvent.h"
#include "support/Screenshot.h"
#include <QFileInfo>

using namespace playview_test;
using flumora::DifficultyLevel;
using flumora::GameEvent;
using flumora::GameUIOverlay;
using flumora::ScoreEvent;

// A level played through the view and the HUD the way the campaign wires them: a drag mends the
// path, the liquid runs, the HUD counts, the tiles fall after the win.
class PlayScreenScenario : public PlayViewFixture {
protected:
    void SetUp() override
    {
        PlayViewFixture::SetUp();
        stage().setVisibleRect(flumora::AppContext::screenRect());
        // The state comes first: the HUD is built on it and then subscribes to it.
        gs = std::make_shared<flumora::GameStateModel>();
        gs->difficultyLevel = DifficultyLevel::HARD;
        hud = std::make_shared<GameUIOverlay>(gs, false, flumora::AppContext::uiRect());
        flumora::UIManager::getInstance().addInteractiveOverlay(hud);
        gs->addSubscriber(hud);
    }
    void TearDown() override
    {
        hud->shutdown();
        PlayViewFixture::TearDown();
    }
    void wire()
    {
        controller->on<ScoreEvent>(ScoreEvent::GAIN_SCORE, [this](ScoreEvent& e) { gs->incrementLevelScore(e.pointsGained); });
        controller->on<ScoreEvent>(ScoreEvent::MAKE_MOVE, [this](ScoreEvent&) { gs->incrementLevelMoves(1); });
        controller->on<GameEvent>(GameEvent::SECOND_TICK, [this](GameEvent& e) { hud->setTime(e.timeElapsed); });
        controller->addEventListener(GameEvent::LEVEL_WIN, [this](runtime::Event&) { ++wins; });
        controller->addEventListener(GameEvent::LEVEL_FAIL, [this](runtime::Event&) { ++fails; });
        // Starting here keeps the clock and the liquid from running while the tiles are still
        // coming in.
        view->addEventListener(flumora::UIEvent::SHOW_COMPLETE, [this](runtime::Event&) {
            controller->startLevel();
            hud->showActionButtons();
        });
    }
    std::shared_ptr<flumora::GameStateModel> gs;
    std::shared_ptr<GameUIOverlay> hud;
    // Counters rather than flags, so a win reported twice would fail the test.
    int wins = 0, fails = 0;
};

TEST_F(PlayScreenScenario, ALevelMendedByADragRunsToTheDrainWithTheHudCounting)
{
    // Source → (a vertical mover: the path is broken) → drain; the horizontal mover below mends it.
    const Grid grid{{source(3), mover("Straight", 0), drain(1)},
                    {fixed("Straight", 1), mover("Straight", 1), fixed("Straight", 1)}};
    build(levelOf(grid, {}, 3, 30), DifficultyLevel::HARD);
    wire();
    hud->show();
    hud->update();
    hud->setTime(0);
    hud->setPar(30000, 2);
    view->show(0.5);
    ASSERT_TRUE(runUntil([this] { return model->isStarted; }));

    // The arguments are column, then row: the horizontal mover in the lower row is dragged onto
    // the vertical one above it.
    const auto from = centre(1, 1), to = centre(1, 0);
    drag(from.x(), from.y(), to.x(), to.y());
    ASSERT_TRUE(swapping());
    ASSERT_TRUE(runUntil([this] { return !swapping(); }));
    EXPECT_EQ(hud->movesCounter()->text(), "1");

    // Mid-flow: the liquid is in the mended pipe.
    const auto mended = at(1, 0);
    // The tile was looked up after the swap had ended, so it is the dragged one, now in the upper
    // row.
    ASSERT_TRUE(runUntil([&] { return mended->hasFilled; }));
    advance(600);
    const QString shot = testsupport::Screenshot::save(stage(), "play_screen_mid_flow");
    EXPECT_TRUE(QFileInfo::exists(shot));
    EXPECT_EQ(hud->alpha(), 1);
    EXPECT_EQ(hud->pauseButton()->alpha(), 1);
    EXPECT_NE(hud->timeCounter()->text(), "0:00");

    // Waiting for either outcome makes a lost level fail on the next line instead of using up the
    // whole 60000.
    ASSERT_TRUE(runUntil([this] { return wins > 0 || fails > 0; }, 60000));
    EXPECT_EQ(wins, 1);
    EXPECT_GT(gs->score(), 0);
    EXPECT_EQ(hud->scoreCounter()->text(), QString::number(gs->score()));

    // With 3 × 2 = 6 cells the fall takes 0.9 + 0.8 = 1.7 in all, and the grid is emptied by the
    // time the hide completes.
    const double fall = view->hide();
    EXPECT_DOUBLE_EQ(fall, 0.15 * 6 + 0.8); // the filled tiles go last, at 0.15 × 6 cells
    ASSERT_TRUE(runUntil([this] { return hideCompletes > 0; }));
    EXPECT_EQ(view->grid()->numChildren(), 0);
}
