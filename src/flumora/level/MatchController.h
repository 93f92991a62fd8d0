#pragma once
#include "flumora/level/GridControl.h"
#include "flumora/level/LevelControl.h"
#include "flumora/level/PlayerMoves.h"
#include "flumora/level/PlayClock.h"
#include "runtime/EventDispatcher.h"
#include <QString>
#include <map>
#include <memory>
#include <vector>

namespace flumora {

class LevelDef;
class LevelModel;
class Tile;
class TileEvent;
using TilePtr = std::shared_ptr<Tile>;

// Plays one match level: no liquid flows; the player turns and swaps the tiles of the grid until
// every cell equals the goal grid, which is built from the same level and shuffled until it
// differs. Keeps the play-time meter and the second tick, reports every move and the win
// ("levelWin", without payload), and pauses and resumes the level. Sends no points: the series
// rewards each won level through the progress model.
class MatchController : public runtime::EventDispatcher, public LevelControl, public PlayClock {
public:
    explicit MatchController(std::shared_ptr<LevelModel> model);
    ~MatchController() override;

    // Builds the goal from the level the player's grid was loaded from: a second model, shuffled
    // until it differs from the player's grid.
    void storeGoalModel(const LevelDef& level);
    const std::shared_ptr<LevelModel>& getGoalModel() const { return goalModel; }

    // Marks the model ready and starts play at once (match levels have no tutorial or countdown).
    void startLevel();
    void startLevelPlay();

    void registerTile(const TilePtr& tile) override;
    // Stops listening to the player's tiles, shuts them down and empties their cells, and drops the
    // one-second timer. The goal grid is left alone.
    void shutdown() override;

    // --- input from the match view ---
    void onTileSelected(const TilePtr& tile);
    void onTileSwapRequest(const TilePtr& from, const TilePtr& to);
    // The end of the running swap or turn: counts the move and tests for the win.
    void onSwapComplete();
    void onRotateComplete(TileEvent& event);

    // The player's grid equals the goal, cell by cell.
    bool checkWin() const;
    // Every cell of the first grid equals the same cell of the second (and the sizes agree).
    static bool areModelsIdentical(const LevelModel& first, const LevelModel& second);
    // Turns and swaps the grid's tiles at random, at once.
    static void scramble(LevelModel& grid);
    // True when the goal differs from the player's grid, if need be after one change to the goal
    // (or, when nothing else can differ, a turned elbow put into both grids); false when the goal
    // still equals it.
    static bool ensureNonIdentical(LevelModel& player, LevelModel& goal);

    // The movable tiles up, down, left and right of the tile in the player's grid.
    std::vector<TilePtr> getSwapEligibleTiles(const TilePtr& tile) const { return m_moves.getSwapEligibleTiles(tile); }

    void pause();
    void unpause();

    std::shared_ptr<LevelModel> model;
    std::shared_ptr<LevelModel> goalModel;

    // Scrambles tried before a goal that cannot be made to differ is given up on.
    static constexpr int MAX_SCRAMBLES = 100;

private:
    void sendGameEvent(const QString& type);
    void finishMove();

    // Listening to the tiles, pause and resume, and the grid's shutdown.
    GridControl m_grid;
    PlayerMoves m_moves;
    // A move that ended behind the pause menu; it is counted (and may win) on resume.
    bool m_moveEndedWhilePaused = false;
};

} // namespace flumora
