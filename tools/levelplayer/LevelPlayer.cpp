/*
 * Plays one level over and over on a shared stage. The constructor builds what outlives a round
 * (layers, HUD, progress model, key listener), while playLevel() builds what lasts for one (model,
 * controller, view) and wires their events. Score, move and tick events run from the controller
 * into the progress model and the HUD. A win or a loss hides the view, and the view's completion
 * event brings on the next round. The constructor starts no round, so start() has to be called for
 * the first one.
 */
#include "LevelPlayer.h"
#include "flumora/AppContext.h"
#include "flumora/GameStateModel.h"
#include "flumora/display/GameUIOverlay.h"
#include "flumora/display/LevelView.h"
#include "flumora/display/backgrounds/BackgroundLayer.h"
#include "flumora/display/ui/MouseCursor.h"
#include "flumora/events/GameEvent.h"
#include "flumora/events/ScoreEvent.h"
#include "flumora/events/TutorialEvent.h"
#include "flumora/events/UIEvent.h"
#include "flumora/level/LevelController.h"
#include "flumora/level/LevelModel.h"
#include "flumora/ui/UIManager.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/Tween.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include <cmath>

using namespace flumora;

namespace levelplayer {

LevelPlayer::LevelPlayer(std::shared_ptr<runtime::Stage> stage, LevelDef level, Options options)
    : m_stage(std::move(stage)), m_level(std::move(level)), m_options(std::move(options))
{
    // The application's layers, bottom to top.
    m_background = std::make_shared<BackgroundLayer>();
    m_gameLayer = std::make_shared<runtime::Sprite>();
    m_interactiveLayer = std::make_shared<runtime::Sprite>();
    m_staticLayer = std::make_shared<runtime::Sprite>();
    m_stage->addChild(m_background);
    m_stage->addChild(m_gameLayer);
    m_stage->addChild(m_interactiveLayer);
    m_stage->addChild(m_staticLayer);
    // The manager has to exist before getInstance() is asked for it below to take the HUD.
    UIManager::create(m_staticLayer, m_interactiveLayer);

    m_gameState = std::make_shared<GameStateModel>();
    m_gameState->difficultyLevel = m_options.difficulty;
    // The clamp comes before the cast because a negative place would wrap: -1 would turn into a
    // huge unsigned index.
    m_gameState->setLevelIndex(static_cast<unsigned>(std::max(0, m_options.position)));
    m_hud = std::make_shared<GameUIOverlay>(m_gameState, false, AppContext::uiRect());
    UIManager::getInstance().addInteractiveOverlay(m_hud);
    m_gameState->addSubscriber(m_hud);
    m_hud->addEventListener(UIEvent::BUTTON_SELECT, [this](runtime::Event& e) {
        if (auto* ui = dynamic_cast<UIEvent*>(&e))
            onHudButton(ui->action);
    });

    // The id is kept because the handler captures this and the stage is shared, so the stage can
    // outlive the player. The destructor uses the id to take the handler off again.
    m_keyListener = m_stage->addEventListener(runtime::KeyboardEvent::KEY_DOWN, [this](runtime::Event& e) {
        auto* key = dynamic_cast<runtime::KeyboardEvent*>(&e);
        if (!key)
            return;
        // Lower-casing the character first lets one case label serve both p and P.
        switch (QChar(static_cast<char16_t>(key->charCode)).toLower().unicode()) {
        case 'p':
            togglePause();
            break;
        case 'r':
            restart();
            break;
        case 'f':
            fastForward();
            break;
        case 's':
            skipTutorial();
            break;
        default:
            break;
        }
    });
}

LevelPlayer::~LevelPlayer()
{
    // Both delayed calls made in playLevel() capture this and name it as their owner. One still
    // waiting would otherwise run on a destroyed player.
    runtime::Tween::killDelayedCallsTo(this);
    m_stage->removeEventListener(m_keyListener);
    teardown();
    if (m_hud)
        m_hud->shutdown();
    UIManager::reset();
    MouseCursor::reset();
}

void LevelPlayer::say(const QString& line) const
{
    // The callback is optional; without one the player runs silently.
    if (report)
        report(line);
}

void LevelPlayer::start()
{
    playLevel();
}

void LevelPlayer::restart()
{
    say(QStringLiteral("restarting"));
    // Tweens that are still held are let go first, since the new round depends on tweens and
    // delayed calls to get from one stage to the next.
    runtime::Tween::resumeAll();
    playLevel();
}

// Takes a round apart in the reverse order of its making: view, controller, model. The null checks
// let it run before the first round and again from the destructor.
void LevelPlayer::teardown()
{
    if (m_view) {
        m_view->shutdown();
        m_gameLayer->removeChild(m_view.get());
        m_view.reset();
    }
    if (m_controller) {
        // The handlers go before shutdown(), so an event sent while the controller closes down
        // cannot reach them.
        m_controller->removeAllEventListeners();
        m_controller->shutdown();
        m_controller.reset();
    }
    m_model.reset();
}

void LevelPlayer::playLevel()
{
    // Cleared here so that the new round can report its own end; the win and loss handlers ignore
    // everything once it is set.
    m_ending = false;
    m_background->load(m_level.backgroundId);
    m_hud->setMatchMode(false);
    m_hud->hideFastForwardHint();
    m_hud->hideSkipTutorial();
    // The counts are cleared before update(), so that the HUD refreshes from the new round's
    // values and not from the last one's.
    m_gameState->clearLevelMetrics();
    m_hud->show();
    m_hud->update();
    m_hud->setTime(0);

    teardown();
    m_model = std::make_shared<LevelModel>();
    m_controller = std::make_shared<LevelController>(m_model);
    m_view = LevelView::create(m_model, m_controller, m_stage, AppContext::levelViewRect());
    m_model->loadLevelDef(m_level);
    m_gameLayer->addChild(m_view);
    m_model->setDifficultyLevel(m_options.difficulty);
    m_view->setColorBlindMode(m_options.colorBlind);
    m_hud->setPar(m_level.parTime, m_level.parMoves);

    auto& c = *m_controller;
    c.on<ScoreEvent>(ScoreEvent::GAIN_SCORE, [this](ScoreEvent& e) { m_gameState->incrementLevelScore(e.pointsGained); });
    c.on<ScoreEvent>(ScoreEvent::MAKE_MOVE, [this](ScoreEvent&) { m_gameState->incrementLevelMoves(1); });
    c.on<GameEvent>(GameEvent::SECOND_TICK, [this](GameEvent& e) { m_hud->setTime(e.timeElapsed); });
    // The hint is for the first five places only: place 4 still gets it, place 5 does not. A
    // running tutorial holds it back as well.
    c.addEventListener(GameEvent::PATH_COMPLETE, [this](runtime::Event&) {
        if (!m_model->hasActiveTutorial() && m_options.position <= 4)
            m_hud->showFastforwardHint();
    });
    c.addEventListener(GameEvent::PATH_INCOMPLETE, [this](runtime::Event&) { m_hud->hideFastForwardHint(); });
    // The action buttons and status text make way for the skip button until TUTORIAL_END swaps
    // them back. With the skipTutorial option the skip goes through a delayed call, so the
    // controller is not asked to end the tutorial from inside its own start event.
    c.addEventListener(TutorialEvent::TUTORIAL_START, [this](runtime::Event&) {
        m_hud->showSkipTutorial();
        m_hud->hideActionButtons();
        m_hud->hideStatusText();
        if (m_options.skipTutorial)
            runtime::Tween::delayedCall(0, [this] { skipTutorial(); }, this);
    });
    c.addEventListener(TutorialEvent::TUTORIAL_END, [this](runtime::Event&) {
        m_hud->hideSkipTutorial();
        m_hud->showActionButtons();
        m_hud->showStatusText();
    });
    c.addEventListener(GameEvent::LEVEL_FAIL, [this](runtime::Event&) {
        // The first ending wins. A loss after a win, or a second loss, would otherwise report
        // again and hide the view twice.
        if (m_ending)
            return;
        m_ending = true;
        // status() reads the score from the progress model, so the line is made before
        // clearLevelMetrics() runs.
        say(QStringLiteral("leak: the level is lost after %1").arg(status()));
        m_hud->hideActionButtons();
        m_gameState->clearLevelMetrics();
        m_hud->setTime(0);
        m_view->hide(1);
    });
    c.on<GameEvent>(GameEvent::LEVEL_WIN, [this](GameEvent& e) {
        if (m_ending)
            return;
        m_ending = true;
        QString line = QStringLiteral("won: %1 moves, %2 ms, %3 pipes, trophy %4")
                           .arg(e.levelMoves)
                           .arg(e.timeUsed)
                           .arg(e.pipesFilled)
                           .arg(e.trophyId);
        // The score breakdown may be absent; the line then ends with the trophy.
        if (e.scoreResult)
            line += QStringLiteral(", score %1 (moves %2, fill %3, time %4)")
                        .arg(e.scoreResult->score)
                        .arg(e.scoreResult->movesScore)
                        .arg(e.scoreResult->fillScore)
                        .arg(e.scoreResult->timeScore);
        say(line);
        m_hud->hideSkipTutorial();
        m_view->hide();
    });

    m_view->addEventListener(UIEvent::SHOW_COMPLETE, [this](runtime::Event&) {
        m_controller->startLevel();
        m_hud->showActionButtons();
    });
    // After a win or a loss the level comes round again once the tiles are down.
    m_view->addEventListener(UIEvent::HIDE_COMPLETE, [this](runtime::Event&) {
        // playLevel() destroys the view that is sending this very event. The delayed call lets the
        // dispatch return before the view goes.
        runtime::Tween::delayedCall(0, [this] { playLevel(); }, this);
    });
    // Comes last so that every listener is in place before the view can report that it has
    // finished showing.
    m_view->show(m_options.showDelay);
}

void LevelPlayer::togglePause()
{
    if (!m_model || !m_controller)
        return;
    // The model's own flag decides, not a copy kept here, so the key and the HUD button stay in
    // step.
    if (m_model->isPaused) {
        m_controller->unpause();
        say(QStringLiteral("resumed"));
    } else {
        m_controller->pause();
        say(QStringLiteral("paused at %1 (P resumes)").arg(status()));
    }
}

void LevelPlayer::fastForward()
{
    // Only the model is checked for null because playLevel() makes the controller along with it
    // and teardown() drops both.
    if (!m_model || !m_model->isStarted || m_model->isPaused)
        return;
    m_hud->hideActionButtons();
    m_controller->fastForward();
}

void LevelPlayer::skipTutorial()
{
    if (m_controller)
        m_controller->skipTutorial();
}

void LevelPlayer::onHudButton(const QString& action)
{
    if (action == GameUIOverlay::PAUSE)
        togglePause();
    else if (action == GameUIOverlay::FASTFORWARD)
        fastForward();
    else if (action == GameUIOverlay::SKIP_TUTORIAL)
        skipTutorial();
}

QString LevelPlayer::status() const
{
    if (!m_model)
        return QStringLiteral("no level");
    // Before the level starts the time counts as 0. The clock gives milliseconds, so 12340 is
    // shown as 12.3 s.
    const double playMs = m_model->isStarted ? m_controller->timeMan.getElapsedTime() : 0;
    return QStringLiteral("%1 s of play, %2 moves, %3 pipes filled, score %4")
        .arg(playMs / 1000, 0, 'f', 1)
        .arg(m_model->movesExecuted)
        .arg(m_model->pipesFilled)
        .arg(m_gameState->score());
}

} // namespace levelplayer
