#pragma once
#include "flumora/display/entities/Side.h"
#include "flumora/level/GridControl.h"
#include "flumora/level/LevelControl.h"
#include "flumora/level/PlayerMoves.h"
#include "flumora/level/PlayClock.h"
#include "runtime/EventDispatcher.h"
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace flumora {

class LevelModel;
class Tile;
class TileEvent;
using TilePtr = std::shared_ptr<Tile>;

// Plays one campaign level, or one level of the day, on a LevelModel: runs the tutorial, starts
// play with the countdown the difficulty sets, keeps the play-time meter and the second tick,
// carries the liquid from tile to tile, turns the magic pipes when a gate fills, relays the liquid
// between portals, ends the level with a leak or at the drain, and turns clicks and drags into
// selections, swaps and quarter turns. Pauses, resumes and fast-forwards the level.
// The play clock (its public `timeMan` and `secondTimer`) comes from PlayClock.
class LevelController : public runtime::EventDispatcher, public LevelControl, public PlayClock {
public:
    explicit LevelController(std::shared_ptr<LevelModel> model);
    ~LevelController() override;

    // Marks the model ready; runs the tutorial or starts play.
    void startLevel();
    // The next tutorial message, or the end of the tutorial.
    void showNextTutorial();
    void skipTutorial();
    void startLevelPlay();

    void registerTile(const TilePtr& tile) override;
    void shutdown() override;

    // --- input from the play view ---
    void onTileSelected(const TilePtr& tile);
    void onTileSwapRequest(const TilePtr& from, const TilePtr& to);
    // The end of the running swap or turn.
    void onSwapComplete();

    // --- from the tiles ---
    void onTileExit(TileEvent& event);
    void onRotateComplete(TileEvent& event);
    // The liquid spills from `tile` at `side` and the level fails.
    void onPieceExplode(const TilePtr& tile, Side::Value side);

    void pause();
    void unpause();
    void fastForward();

    // The tile and entry side the liquid reaches when it leaves `tile` by `side`; no tile outside the grid.
    std::pair<TilePtr, Side::Value> getGoalTileAndEntrySide(Side::Value side, const TilePtr& tile) const;
    // The movable tiles up, down, left and right of the tile, in that order.
    std::vector<TilePtr> getSwapEligibleTiles(const TilePtr& tile) const;
    // Walks the path from the source; sends "pathComplete" or "pathIncomplete" and, unless silent,
    // lights the path when the running move touched it.
    void hilightPath(bool silent = false);

    bool hasSwapLatch() const { return !swapLatch.empty(); }
    bool hasTutorialLatch() const { return static_cast<bool>(tutorialLatch); }

    std::shared_ptr<LevelModel> model;
    // The deferred steps of the liquid entering its next tile, run when the running move ends.
    std::vector<std::function<void()>> swapLatch;
    // The condition that moves the tutorial on; none when the message waits for nothing.
    std::function<bool()> tutorialLatch;
    unsigned hilightSeq = 0;

private:
    struct DeferredTileEvent {
        std::weak_ptr<Tile> tile;
        bool isExit = false;
        Side::Value side = Side::UP;
    };

    void handleExit(const TilePtr& tile, Side::Value side);
    void handleRotateComplete(const TilePtr& tile);
    void enterTile(const TilePtr& from, Side::Value fromSide, const TilePtr& next, Side::Value entry);
    void handleGate();
    // The end of a swap or turn; `ofRunningMove` is false for a gate's turn that ended while a
    // player's move is still under way, which counts as a move but leaves that move running.
    void finishMove(bool ofRunningMove);
    void testTutorialLatch();
    void removeAllPathHilights();
    void startSource(const TilePtr& source);
    void sendGameEvent(const QString& type);
    TilePtr tileOf(const TileEvent& event) const;
    bool isSwapping(const Tile* tile) const { return m_moves.isSwapping(tile); }

    // Listening to the tiles, pause and resume, and the grid's shutdown.
    GridControl m_grid;
    // (tile, entry side) pairs the liquid has entered; entering one again would go round for ever.
    std::set<std::pair<const Tile*, Side::Value>> m_entered;
    // Tile events that arrived while the level was paused, replayed on resume.
    std::vector<DeferredTileEvent> m_deferred;
    // Clicks and drags into selections, turns and swaps; detached at shutdown, so a swap's movement
    // that ends after it (or after the controller is gone) does not end a move in the level.
    PlayerMoves m_moves;
};

} // namespace flumora
