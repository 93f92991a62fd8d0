#pragma once
#include "runtime/Geometry.h"
#include "runtime/Sprite.h"
#include "runtime/TextField.h"
#include "vozevozeruvu/mvc/Subject.h"
#include <memory>

namespace flumora {

class LevelModel;

// The goal of a match level beside the player's grid: a small copy of the goal grid fitted into
// its rectangle under the title "MATCH THIS:", or, in mirror mode, "MIRROR THIS:" with the grid
// flipped left to right. Its tiles take no input. It is drawn when told to (update), not on the
// goal model's notices: the goal does not change while it is shown.
class MatchLevelPreview : public runtime::Sprite, public vozevozeruvu::Subject {
public:
    static inline const runtime::Rect MAX_TILE_RECT{0, 0, 128, 128};
    static inline const runtime::Point TITLE_POSITION{39, 57};
    static constexpr double FADE_SECONDS = 1;
    static constexpr double SHOW_DELAY = 1;

    // Starts transparent. `goal` may be null: nothing is drawn then.
    MatchLevelPreview(std::shared_ptr<LevelModel> goal, const runtime::Rect& rect, bool mirror = false);

    // Draws the goal grid again.
    void update() override;
    void setColorBlindMode(bool on);
    // From transparent, fades in over 1 s after 1 s.
    void show();
    // Fades out over 1 s.
    void hide();
    void shutdown() {}

    bool mirrorMode() const { return m_mirrorMode; }
    const runtime::Rect& previewRect() const { return m_rect; }
    const runtime::TextFieldPtr& title() const { return txtTitle; }
    const std::shared_ptr<runtime::Sprite>& grid() const { return gridSprite; }

    std::shared_ptr<LevelModel> model;

private:
    runtime::Rect m_rect;
    bool m_mirrorMode = false;
    runtime::TextFieldPtr txtTitle;
    std::shared_ptr<runtime::Sprite> gridSprite;
};
using MatchLevelPreviewPtr = std::shared_ptr<MatchLevelPreview>;

} // namespace flumora
