#pragma once
#include "flumora/level/LevelDef.h"
#include "flumora/level/TutorialMsgDef.h"
#include "vozevozeruvu/mvc/Model.h"
#include "vozevozeruvu/mvc/Observer.h"
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace flumora {

class Color;
class Tile;
using TilePtr = std::shared_ptr<Tile>;

// One level while it is played: the settings copied from its LevelDef, the grid of tiles, the play
// state shared by the controller, the views and the shell, and the cursor over the tutorial.
// Loading a level notifies the subscribed views, which draw the grid and register its tiles.
class LevelModel : public vozevozeruvu::Observer, public vozevozeruvu::Model {
public:
    LevelModel();
    ~LevelModel() override;

    // Resets the play state: no move running, nothing selected, not accelerated, paused, started
    // or ready, start time 0, no tutorial.
    void init();

    void setDifficultyLevel(const QString& id) { m_difficulty = id; }
    const QString& getDifficultyLevel() const { return m_difficulty; }

    // Takes over the level and builds its grid, then notifies the views.
    void loadLevelDef(const LevelDef& level);
    // A tile of the level built as loading it would build it, outside any grid: the pictures it
    // draws are then made (and shared) before the level is loaded.
    static TilePtr makeTileOf(const LevelDef& level, const TileDef& def);
    void registerView(const std::shared_ptr<vozevozeruvu::Subject>& view) override;

    // Lookups walk the grid in row order (rows from the top, each from the left) and skip empty cells.
    TilePtr getSourceTile() const;
    TilePtr getDrainTile() const;
    // The first other portal with the same secondary colour (two portals without one match).
    TilePtr getMatchingPortal(const Tile* portal) const;
    // Magic pipes (not frozen pipes) that have not filled.
    std::vector<TilePtr> getEmptyMagicTiles() const;
    bool areTilesNeighbors(const Tile& a, const Tile& b) const;
    // The tile at column x, row y; none outside the grid or in an empty cell.
    TilePtr getTileByPosition(const QPoint& position) const;
    TilePtr getTileByPosition(const QPointF& position) const;
    // Rows × the length of the first row; 0 for an empty grid.
    unsigned getTileCount() const;

    // The message at the cursor (none at or past the end); the cursor moves on in every case.
    std::optional<TutorialMsgDef> getNextTutorialMessage();
    bool hasActiveTutorial() const;
    // The message handed out last, while the tutorial is active.
    std::optional<TutorialMsgDef> getActiveTutorial() const;
    // The message before the active one, once three have been handed out.
    std::optional<TutorialMsgDef> getLastTutorial() const;
    void clearAllTutorial();

    int getTimeUsed() const { return m_timeUsed; }
    void setTimeUsed(int ms) { m_timeUsed = ms; }

    // Every tile of the grid in row order (empty cells skipped).
    std::vector<TilePtr> allTiles() const;

    // --- editing (the level editor; play never calls these). Every change notifies the views. ---
    // The level as the grid now stands: the settings, the tutorial, and one TileDef per filled
    // cell in row order, with each tile's current direction and its cell as x and y.
    LevelDef toLevelDef() const;
    // Builds a tile from `def` as loading does and puts it in the cell (def.x, def.y); the tile it
    // replaces is shut down. None (and no change) for a cell outside the grid.
    TilePtr replaceTile(const TileDef& def);
    // Rows are added and removed at the bottom, columns at the right, so the tiles that stay keep
    // their cells and grid positions. Removing more than there are empties that side of the grid.
    void addRows(unsigned count = 1);
    void removeRows(unsigned count = 1);
    void addCols(unsigned count = 1);
    void removeCols(unsigned count = 1);
    void setStartDelay(unsigned seconds);
    // The level's speed; every tile gets its speed from it as at load.
    void setLiquidSpeed(double speed);
    // Each colour setter gives the colour to every tile that takes it by the loading rule: the
    // liquid colour to all tiles, a pipe colour to the tiles whose flags pick it.
    void setLiquidColor(const Color* color);
    void setMoverColor(const Color* color);
    void setRotaterColor(const Color* color);
    void setStationaryColor(const Color* color);
    // Tiles the liquid has entered.
    unsigned getFullPiecesCount() const;

    // The most rows or columns the editor lets a grid grow to.
    static constexpr unsigned MAX_GRID_SIDE = 100;

    // --- copied from the level ---
    unsigned index = 0;
    QString title;
    QString description;
    QString backgroundId;
    unsigned startDelay = 0; // seconds
    double liquidSpeed = 0;  // as written in the level; tiles get their own
    const Color* liquidColor = nullptr;
    const Color* rotaterColor = nullptr;
    const Color* moverColor = nullptr;
    const Color* stationaryColor = nullptr;
    const Color* gateColor = nullptr;
    const Color* freezeColor = nullptr;
    const Color* magicColor = nullptr;

    // --- the grid: tiles[row][column] ---
    std::vector<std::vector<TilePtr>> tiles;
    unsigned rows = 0;
    unsigned cols = 0;

    // --- play state, written by the controllers ---
    double startTime = 0; // runtime clock, ms
    double completionTime = std::numeric_limits<double>::quiet_NaN();
    int movesExecuted = 0;
    int pipesFilled = 0;
    int parPipes = 0;
    int parTime = 0;
    int parMoves = 0;
    std::vector<TilePtr> swappingTiles;
    TilePtr selectedTile;
    bool isAccelerated = false;
    bool isStarted = false;
    bool isReady = false;
    bool isPaused = false;
    QList<TutorialMsgDef> tutorialMessages;
    unsigned tutorialMsgIndex = 0;

private:
    // The level's settings, without its grid.
    void takeSettings(const LevelDef& level);
    TilePtr makeTile(const TileDef& def) const;
    // A new cell of a grown grid: a fixed blocker.
    TilePtr makeFillerTile(unsigned column, unsigned row) const;
    // The pipe colour the loading rule gives a tile with these flags.
    const Color* pipeColorFor(bool canRotate, bool isMoveable, bool isGate, bool isFreeze, bool isMagic) const;
    double tileSpeed() const;
    // Gives every tile its pipe colour by the loading rule again.
    void recolorPipes();
    // Shuts down a tile that leaves the grid and forgets it in the play state.
    void dropTile(const TilePtr& tile);
    // How many of `count` more lines fit beside `current`; logs when the count is cut.
    unsigned growable(unsigned current, unsigned count, const char* what) const;
    // The message at cursor − back, none when the cursor is not past `back` or the index is off the list.
    std::optional<TutorialMsgDef> messageBack(unsigned back) const;

    int m_timeUsed = 0;
    QString m_difficulty;
};

} // namespace flumora
