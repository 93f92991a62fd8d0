#pragma once
#include "flumora/display/backgrounds/Background.h"
#include "runtime/Bitmap.h"
#include "runtime/Sprite.h"
#include "runtime/Tween.h"
#include "vozevozeruvu/display/Asset.h"
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace flumora {

// The shared design of the night and snowy hills: a sky picture with a layered hills drawing
// ("back", "mid", "front") whose pieces bounce up from below the screen. Dimming tints the whole
// drawing toward black.
class HillsBackground : public Background {
public:
    void show() override;
    void hide() override;
    void darken(double delay = 0, bool immediate = false) override;
    void lighten(double delay = 0) override;
    void shutdown() override;

    // The hills drawing. Public so a screen can put its own pieces among the hills; they take the
    // drawing's tint too.
    std::shared_ptr<runtime::Sprite> spriteAssets;

    // The name of a picture the background drew itself from children of the drawing.
    static inline const QString FLAT_NAME = QStringLiteral("cached");

protected:
    HillsBackground(const vozevozeruvu::Asset& sky, const vozevozeruvu::Asset& drawing, double drawingX,
                    double drawingY);

    // Redraws `count` children of the drawing from index `first` into one picture named
    // FLAT_NAME, which takes their place. What they show stays the same; it costs one picture a
    // frame instead of theirs. With `within` (in the drawing's coordinates), only that part of
    // them is kept.
    void flatten(int first, int count, const std::optional<runtime::Rect>& within = std::nullopt);

    runtime::BitmapPtr bmpBlueWash;
private:
    // What a flat picture was drawn from: each part with its map into the picture.
    struct FlatPart {
        runtime::DisplayObjectPtr part;
        runtime::Matrix matrix;
    };
    using FlatParts = std::shared_ptr<const std::vector<FlatPart>>;
    // Every flat picture's parts (an earlier flat's own parts, where it was flattened again), so
    // that it is drawn again from them when the window's scale changes.
    std::map<const runtime::DisplayObject*, FlatParts> m_flatParts;

    // Once every piece has risen, each run of neighbouring hill layers (whatever a screen put
    // among them stays apart) becomes one picture: the pieces never move again.
    void mergeLayers();
};

} // namespace flumora
