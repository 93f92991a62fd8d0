#pragma once
#include "flumora/display/AbstractLevelView.h"
#include "flumora/display/MatchLevelPreview.h"
#include "runtime/Geometry.h"
#include "runtime/Stage.h"
#include <memory>
#include <vector>

namespace flumora {

class MatchController;

// The play view of match and mirror-match levels: the player's grid pops in, takes presses,
// releases and clicks for the match controller and falls out at the end, as in the campaign's
// play view but without tutorials; beside it the goal preview shows the grid to build (mirrored
// in mirror mode). Sends "showComplete" when the last tile stands and "hideComplete" 400 ms after
// the last tile has fallen.
class MatchLevelView : public AbstractLevelView {
    struct Key {
        explicit Key() = default;
    };

public:
    // The application's rectangle for the match view.
    static inline const runtime::Rect MATCH_RECT{260, 30, 510, 525};
    // Where the goal preview fits its grid, in the view's coordinates.
    static inline const runtime::Rect PREVIEW_RECT{30, 92, 200, 200};

    // Makes the view, subscribed to the model and listening to the stage and the controller.
    static std::shared_ptr<MatchLevelView> create(std::shared_ptr<LevelModel> model,
                                                  std::shared_ptr<MatchController> controller,
                                                  const std::shared_ptr<runtime::Stage>& stage,
                                                  const runtime::Rect& rect = MATCH_RECT);
    ~MatchLevelView() override;

    // Makes the goal preview (mirrored when asked) and fades it in, and pops the tiles in from
    // `delay` seconds on.
    void show(double delay = 0, bool mirror = false);
    // Fades the preview out and lets the tiles fall; returns the seconds until the last tile is
    // down ("hideComplete" follows 0.4 s later).
    double hide(double delay = 0);
    // The tiles' and the preview's.
    void setColorBlindMode(bool on) override;
    void shutdown() override;

    // Whether the grid takes pointer input now: the level is ready and play has started.
    bool acceptsInput() const override;

    const MatchLevelPreviewPtr& preview() const { return previewView; }

    // Use create() (the key keeps other callers out; it is public for std::make_shared).
    MatchLevelView(Key, std::shared_ptr<LevelModel> model, std::shared_ptr<MatchController> controller,
                   const std::shared_ptr<runtime::Stage>& stage, const runtime::Rect& rect);

protected:
    void handleTilePress(const TilePtr& tile) override;
    void handleTileRelease(const TilePtr& tile) override;
    void handleTileClick(const TilePtr& tile) override;

private:
    void listen(const std::shared_ptr<runtime::Stage>& stage);
    void onPause();
    void onUnpause();

    std::shared_ptr<MatchController> m_matchController;
    MatchLevelPreviewPtr previewView;
};
using MatchLevelViewPtr = std::shared_ptr<MatchLevelView>;

} // namespace flumora
