/*
 * Runs a level from its tutorial to a win or a failure. startLevel shows the tutorial steps, which
 * may wait on a latch, and startLevelPlay then starts the clock and the flow. From there tile
 * events drive the game: an exit is turned into a neighbour and its entry side, enterTile fills
 * that neighbour, a drain wins, and a dead end erupts and fails the level. Steps due while tiles
 * are swapping wait in swapLatch, tile events during a pause wait in m_deferred, and each finished
 * move walks the path again.
 */
#include "flumora/level/LevelController.h"
#include "flumora/Application.h"
#include "flumora/DifficultyLevel.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/entities/PieceType.h"
#include "flumora/display/entities/Side.h"
#include "flumora/display/entities/Tile.h"
#include "flumora/events/GameEvent.h"
#include "flumora/events/ScoreEvent.h"
#include "flumora/events/TileEvent.h"
#include "flumora/events/TutorialEvent.h"
#include "flumora/level/LevelModel.h"
#include "flumora/ui/UIManager.h"
#include "flumora/utils/MetricCalculator.h"
#include "runtime/Stage.h"
#include "runtime/Tween.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include <QLoggingCategory>
#include <algorithm>
#include <cmath>

namespace flumora {

namespace {
Q_LOGGING_CATEGORY(lcLevelController, "flumora.level.controller")

constexpr double MOVE_SECONDS = 0.4;
// Given by enterTile for each entry a tile accepts. The source is started by startSource and earns
// nothing, so three tiles filled after it give 300.
constexpr int SCORE_PER_TILE = 100;

double clockNow()
{
    auto* stage = runtime::Stage::current();
    return stage ? stage->now() : 0.0;
}

void playSound(const vozevozeruvu::Asset& sound)
{
    vozevozeruvu::SoundManager::getInstance().playSound(sound);
}

} // namespace

// Order matters here: the base copies model_ before the member takes it by move, and m_grid and
// m_moves then read the member, which must therefore be declared ahead of them.
LevelController::LevelController(std::shared_ptr<LevelModel> model_)
    : PlayClock(model_, *this), model(std::move(model_)),
      m_grid(model, *this, *this,
             {{TileEvent::EXIT, [this](TileEvent& e) { onTileExit(e); }},
              {TileEvent::ROTATE_COMPLETE, [this](TileEvent& e) { onRotateComplete(e); }}}),
      m_moves(model)
{
    // A step that waits for a selected tile can be met before any move has finished, so the latch
    // is tested here as well as in finishMove.
    m_moves.onFirstSelection = [this] { testTutorialLatch(); };
    m_moves.onSwapMovementEnd = [this] { onSwapComplete(); };
}

LevelController::~LevelController() = default;

// --- events ----------------------------------------------------------------------------------------

void LevelController::sendGameEvent(const QString& type)
{
    GameEvent event(type);
    dispatchEvent(event);
}

// --- starting --------------------------------------------------------------------------------------

void LevelController::startLevel()
{
    model->isReady = true;
    if (!model->tutorialMessages.isEmpty()) {
        TutorialEvent start(TutorialEvent::TUTORIAL_START);
        dispatchEvent(start);
        showNextTutorial();
    } else {
        startLevelPlay();
    }
}

void LevelController::showNextTutorial()
{
    // Once play has started the tutorial is over; a late confirmation must not start play again.
    if (model->isStarted)
        return;

    if (auto last = model->getLastTutorial(); last && last->holdHilight)
        removeAllPathHilights();

    // No message means the steps have run out, so the end is announced first and play starts after
    // it.
    const auto message = model->getNextTutorialMessage();
    if (!message) {
        tutorialLatch = nullptr;
        TutorialEvent end(TutorialEvent::TUTORIAL_END);
        dispatchEvent(end);
        removeAllPathHilights();
        startLevelPlay();
        return;
    }

    TutorialEvent shown(TutorialEvent::TUTORIAL_MESSAGE);
    shown.tutorialMessage = message;
    dispatchEvent(shown);

    // Empty cells are left out of the result, so its size tells the caller whether every named
    // tile was found.
    const auto tilesAt = [this](const QList<QPointF>& points) {
        std::vector<TilePtr> out;
        for (const QPointF& p : points) {
            if (auto tile = model->getTileByPosition(p))
                out.push_back(tile);
            else
                qCWarning(lcLevelController) << "tutorial step names an empty cell" << p;
        }
        return out;
    };

    tutorialLatch = nullptr;
    if (!message->waitForSwapTiles.isEmpty()) {
        auto wanted = tilesAt(message->waitForSwapTiles);
        const bool complete = wanted.size() == static_cast<std::size_t>(message->waitForSwapTiles.size());
        // If two cells are named and one is empty, wanted holds 1 tile against 2 and the latch
        // stays shut. Without this test all_of would judge only the tiles found, and would be true
        // for an empty list.
        tutorialLatch = [this, wanted, complete] {
            if (!complete)
                return false;
            return std::all_of(wanted.begin(), wanted.end(), [this](const TilePtr& t) { return isSwapping(t.get()); });
        };
    } else if (message->waitForSelectTile) {
        auto wanted = model->getTileByPosition(*message->waitForSelectTile);
        // The check on wanted matters when the cell is empty: two null pointers would compare
        // equal while nothing is selected.
        tutorialLatch = [this, wanted] { return wanted && model->selectedTile == wanted; };
    } else if (!message->waitForDragTiles.isEmpty()) {
        auto wanted = tilesAt(message->waitForDragTiles);
        // One of the named tiles on the move is enough here, whereas the swap step needs them all
        // at once.
        tutorialLatch = [this, wanted] {
            return std::any_of(wanted.begin(), wanted.end(), [this](const TilePtr& t) { return isSwapping(t.get()); });
        };
    }
}

void LevelController::skipTutorial()
{
    if (model->isStarted)
        return;
    tutorialLatch = nullptr;
    // The tutorial is over: no message of it holds the path lit during play.
    model->clearAllTutorial();
    removeAllPathHilights();
    TutorialEvent end(TutorialEvent::TUTORIAL_END);
    dispatchEvent(end);
    startLevelPlay();
}

void LevelController::testTutorialLatch()
{
    if (tutorialLatch && tutorialLatch()) {
        // Cleared before the call, because showNextTutorial may install the latch of the next step
        // and clearing afterwards would wipe it.
        tutorialLatch = nullptr;
        showNextTutorial();
    }
}

void LevelController::startLevelPlay()
{
    startClock();

    model->movesExecuted = 0;
    model->pipesFilled = 0;
    hilightSeq = 0;
    model->isStarted = true;
    // Emptied before startSource records the source's own entry.
    m_entered.clear();

    auto source = model->getSourceTile();
    if (!source) {
        qCWarning(lcLevelController) << "level" << model->index << "has no source; the liquid cannot start";
    } else {
        QString difficulty = model->getDifficultyLevel();
        if (!DifficultyLevel::isKnown(difficulty)) {
            qCInfo(lcLevelController) << "no known difficulty" << difficulty << "; starting as on medium";
            // Only the local copy changes. The model keeps the unknown value, so the later tests
            // for hard and easy both fail for it.
            difficulty = DifficultyLevel::MEDIUM;
        }
        if (difficulty == DifficultyLevel::MEDIUM || difficulty == DifficultyLevel::HARD) {
            // With a startDelay of 10 the timer gets 30 on medium and 10 on hard. At 0 no timer is
            // made, and startSource is called in either case.
            const unsigned delay = difficulty == DifficultyLevel::MEDIUM ? 3 * model->startDelay : model->startDelay;
            if (model->startDelay > 0)
                source->createTimer(delay, 3);
            startSource(source);
        }
        // On easy the flow waits for fast-forward.
    }

    // This first walk only reports whether the path is complete; being silent, it neither lights
    // the tiles nor plays the sound.
    hilightPath(true);
    sendGameEvent(GameEvent::PLAY_START);
}

void LevelController::startSource(const TilePtr& source)
{
    m_entered.insert({source.get(), Side::CENTER});
    source->startFilling(Side::CENTER);
}

// --- tiles -----------------------------------------------------------------------------------------

void LevelController::registerTile(const TilePtr& tile)
{
    m_grid.registerTile(tile);
}

// Gives null when the target is not a tile, and both callers then drop the event. The shared
// pointer keeps the tile alive while it is handled, even if a listener empties its cell.
TilePtr LevelController::tileOf(const TileEvent& event) const
{
    auto* tile = dynamic_cast<Tile*>(event.target());
    if (!tile)
        return nullptr;
    return std::static_pointer_cast<Tile>(tile->sharedFromThis());
}

void LevelController::onTileExit(TileEvent& event)
{
    auto tile = tileOf(event);
    if (!tile)
        return;
    const Side::Value side = event.exitSide;
    // Nothing moves the level on behind the pause menu: what arrives now is carried on at resume.
    if (model->isPaused) {
        m_deferred.push_back({tile, true, side});
        return;
    }
    handleExit(tile, side);
}

void LevelController::handleExit(const TilePtr& tile, Side::Value side)
{
    // Counted on leaving, so the source and the drain are included, and a tile crossed twice by
    // different sides counts twice.
    model->pipesFilled += 1;

    if (tile->type == PieceType::DRAIN) {
        // NaN means that no finish time has been taken yet. After fastForward there is one, so the
        // time used stays as it was at the press.
        if (std::isnan(model->completionTime)) {
            model->completionTime = clockNow();
            model->setTimeUsed(timeMan.getElapsedTime());
            if (timeMan.isRunning())
                timeMan.stop();
        }
        const auto result = MetricCalculator::calculateScore(model->movesExecuted, model->pipesFilled,
                                                             model->getTimeUsed(), model->parMoves, model->parPipes,
                                                             model->parTime,
                                                             model->getDifficultyLevel() == DifficultyLevel::HARD);
        GameEvent win(GameEvent::LEVEL_WIN, result, result.trophyId, model->movesExecuted, model->getTimeUsed(),
                      model->pipesFilled);
        dispatchEvent(win);
        return;
    }

    auto [next, entry] = getGoalTileAndEntrySide(side, tile);
    // Liquid leaving a portal by CENTER jumps to the matching portal, which is given its timer
    // before it is filled; fast-forward does without that timer.
    if (tile->type == PieceType::PORTAL && side == Side::CENTER) {
        if (next && !model->isAccelerated)
            next->createTimer(5, 3);
    }
    if (!next) {
        onPieceExplode(tile, side);
        return;
    }
    // The liquid would run the same way again and go round for ever: treat it as lost.
    if (m_entered.count({next.get(), entry})) {
        qCWarning(lcLevelController) << "the liquid comes back to a tile it has passed; the level fails";
        onPieceExplode(tile, side);
        return;
    }

    // The target is fixed now, but whether it accepts the liquid is decided only when the step
    // runs. During a swap that is left to finishMove. The bindings are captured by name and value
    // because C++17 does not let a lambda capture them directly.
    auto step = [this, tile, side, next = next, entry = entry] { enterTile(tile, side, next, entry); };
    if (!model->swappingTiles.empty())
        swapLatch.push_back(std::move(step));
    else
        step();
}

void LevelController::enterTile(const TilePtr& from, Side::Value fromSide, const TilePtr& next, Side::Value entry)
{
    // When the next tile refuses the liquid, the tile it came from erupts, at the side it left by.
    if (next->startFilling(entry)) {
        // Recorded by tile and side, and only once accepted: a tile entered by LEFT may be entered
        // by UP later, but a second entry by LEFT makes handleExit fail the level.
        m_entered.insert({next.get(), entry});
        if (next->isGate)
            handleGate();
        next->showScoreBlurb(SCORE_PER_TILE);
        ScoreEvent gain(ScoreEvent::GAIN_SCORE, SCORE_PER_TILE);
        dispatchEvent(gain);
    } else {
        onPieceExplode(from, fromSide);
    }
    if (model->selectedTile == next || next->selected())
        m_moves.clearSelection();
    // Fixed now, so no longer a swap partner; deselecting later only reaches movable neighbours.
    if (next->accented())
        next->setAccented(false);
}

// Finds where liquid leaving by a side arrives, and by which side it enters there. Rows count
// downwards and the entry is opposite the exit: leaving (2, 3) by UP leads to (2, 2), entered by
// DOWN. Both handleExit and hilightPath take a null tile as the end of the path.
std::pair<TilePtr, Side::Value> LevelController::getGoalTileAndEntrySide(Side::Value side, const TilePtr& tile) const
{
    if (!tile)
        return {nullptr, Side::CENTER};
    if (tile->type == PieceType::PORTAL && side == Side::CENTER)
        return {model->getMatchingPortal(tile.get()), Side::CENTER};
    const QPoint at = tile->gridPosition;
    switch (side) {
    case Side::UP:
        return {model->getTileByPosition(QPoint(at.x(), at.y() - 1)), Side::DOWN};
    case Side::RIGHT:
        return {model->getTileByPosition(QPoint(at.x() + 1, at.y())), Side::LEFT};
    case Side::DOWN:
        return {model->getTileByPosition(QPoint(at.x(), at.y() + 1)), Side::UP};
    case Side::LEFT:
        return {model->getTileByPosition(QPoint(at.x() - 1, at.y())), Side::RIGHT};
    // CENTER leads somewhere only from a portal, which was dealt with above.
    default:
        return {nullptr, Side::CENTER};
    }
}

void LevelController::onPieceExplode(const TilePtr& tile, Side::Value side)
{
    // Without a tile nothing erupts, but the level still fails.
    if (tile)
        tile->erupt(side);
    sendGameEvent(GameEvent::LEVEL_FAIL);
}

void LevelController::handleGate()
{
    playSound(AssetLibrary::TwistPieceSound);
    // These turns report back through onRotateComplete, so each one that ends is counted as a
    // move.
    for (const auto& tile : model->getEmptyMagicTiles())
        tile->rotate(1, MOVE_SECONDS);
}

void LevelController::onRotateComplete(TileEvent& event)
{
    auto tile = tileOf(event);
    if (!tile)
        return;
    if (model->isPaused) {
        // The false marks a turn, for which the side is not read at resume.
        m_deferred.push_back({tile, false, 0});
        return;
    }
    handleRotateComplete(tile);
}

void LevelController::handleRotateComplete(const TilePtr& tile)
{
    tile->isRotating = false;
    // A gate's turn that ends while the player's own move is still under way counts as a move,
    // but the player's move goes on.
    finishMove(m_moves.moveIsTurn && isSwapping(tile.get()));
}

// --- input -----------------------------------------------------------------------------------------

std::vector<TilePtr> LevelController::getSwapEligibleTiles(const TilePtr& tile) const
{
    return m_moves.getSwapEligibleTiles(tile);
}

void LevelController::onTileSelected(const TilePtr& tile)
{
    m_moves.onTileSelected(tile);
}

void LevelController::onTileSwapRequest(const TilePtr& from, const TilePtr& to)
{
    m_moves.onTileSwapRequest(from, to);
}

void LevelController::onSwapComplete()
{
    finishMove(true);
}

// Closes a swap or a turn. When it belongs to the player's move, that move is ended and the held
// liquid steps run; a gate's turn is only counted, with the path walked and the tutorial tested
// again, and the steps go on waiting.
void LevelController::finishMove(bool ofRunningMove)
{
    if (ofRunningMove || model->swappingTiles.empty())
        PlayerMoves::setCursorWaiting(false);

    m_grid.countMove();

    hilightPath(false);
    testTutorialLatch();

    if (!ofRunningMove)
        return;
    // Comes after the walk and the latch test, since both ask isSwapping about the tiles of this
    // move.
    m_moves.endMove();

    // Moved out first, so that a step adding to swapLatch cannot disturb the loop.
    auto steps = std::move(swapLatch);
    swapLatch.clear();
    for (auto& step : steps)
        step();
}

// --- the path walk ---------------------------------------------------------------------------------

void LevelController::hilightPath(bool silent)
{
    hilightSeq += 1;
    const auto active = model->getActiveTutorial();
    const bool hold = active && active->holdHilight;

    auto tile = model->getSourceTile();
    if (!tile) {
        sendGameEvent(GameEvent::PATH_INCOMPLETE);
        return;
    }
    std::vector<std::pair<TilePtr, Side::Value>> visited{{tile, Side::CENTER}};
    std::set<std::pair<const Tile*, Side::Value>> seen{{tile.get(), Side::CENTER}};
    Side::Value exit = tile->getExitSide(Side::CENTER);
    bool touched = false;

    for (;;) {
        if (isSwapping(tile.get()))
            touched = true;
        // Uses the same lookup as the real flow, but asks canFillFromSide where enterTile would
        // start filling.
        auto [next, entry] = getGoalTileAndEntrySide(exit, tile);
        // A walk that comes back to where it has been would go round for ever.
        if (!next || !next->canFillFromSide(entry) || seen.count({next.get(), entry})) {
            sendGameEvent(GameEvent::PATH_INCOMPLETE);
            break;
        }
        tile = next;
        exit = tile->getExitSide(entry);
        visited.emplace_back(tile, entry);
        seen.insert({tile.get(), entry});
        if (tile->type == PieceType::DRAIN) {
            sendGameEvent(GameEvent::PATH_COMPLETE);
            break;
        }
    }

    // A move that leaves the walked tiles alone lights nothing. An incomplete path is lit too, as
    // far as the walk got.
    if (touched && !silent) {
        playSound(AssetLibrary::SwishSound);
        for (const auto& [t, entry] : visited)
            t->hilightPath(entry, hilightSeq, hold);
    }
}

void LevelController::removeAllPathHilights()
{
    for (const auto& tile : model->allTiles())
        tile->removePathHilight();
}

// --- pause, resume, fast-forward -------------------------------------------------------------------

void LevelController::pause()
{
    // The campaign holds every tween of the application too.
    m_grid.pause([] {
        runtime::Tween::pauseAll();
        Application::log(QStringLiteral("pausing tiles..."));
    });
}

void LevelController::unpause()
{
    // If the level was not paused there is nothing to carry on, and the queue is left as it is.
    if (!m_grid.unpause([] { runtime::Tween::resumeAll(); }))
        return;

    // Taken out whole, because a new pause during the loop puts entries back into m_deferred. The
    // events are handled in the order they arrived.
    auto deferred = std::move(m_deferred);
    m_deferred.clear();
    for (const auto& d : deferred) {
        // A pause that comes while these are carried on keeps the rest for the next resume.
        if (model->isPaused) {
            m_deferred.push_back(d);
            continue;
        }
        // The queue holds tiles weakly, so one that has gone since is skipped.
        if (auto tile = d.tile.lock()) {
            if (d.isExit)
                handleExit(tile, d.side);
            else
                handleRotateComplete(tile);
        }
    }
}

void LevelController::fastForward()
{
    // A second press would take the time again and, on easy, start a second flow.
    if (model->isPaused || !model->isStarted || model->isAccelerated)
        return;
    model->isAccelerated = true;
    // Taking the time here fixes it at the press, as handleExit then finds it set when the liquid
    // reaches the drain.
    model->completionTime = clockNow();
    if (timeMan.isRunning())
        timeMan.stop();
    if (secondTimer)
        secondTimer->stop();
    model->setTimeUsed(timeMan.getElapsedTime());

    // On easy startLevelPlay left the source waiting, so the flow begins here unless the source
    // has already filled.
    if (model->getDifficultyLevel() == DifficultyLevel::EASY)
        if (auto source = model->getSourceTile(); source && !source->hasFilled)
            startSource(source);

    // Follows startSource, so a source started just now gets the speed as well.
    for (const auto& tile : model->allTiles()) {
        tile->setLiquidSpeed(120);
        tile->forceTimer();
    }
}

// --- teardown --------------------------------------------------------------------------------------

void LevelController::shutdown()
{
    m_grid.shutdown();
    // The held steps and the tutorial latch own tiles through captured shared pointers, so
    // emptying the grid alone would not let those tiles go.
    swapLatch.clear();
    m_deferred.clear();
    tutorialLatch = nullptr;
    m_moves.detach();
    shutdownClock();
}

} // namespace flumora
