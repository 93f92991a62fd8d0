#pragma once
#include "runtime/Bitmap.h"
#include "runtime/MovieClip.h"
#include "runtime/Sprite.h"
#include "vozevozeruvu/display/Asset.h"
#include <QString>
#include <memory>
#include <vector>

namespace flumora {

class StoryArt;

// One illustrated, narrated story page: a timeline clip whose frames are posed in code from the
// pieces of the page's drawing, with the narration's words shown as captions.
//
// The art is laid out on the 800 × 600 design stage with the clip's origin at design point
// (397, 300), so a clip placed at (397, 300) shows the design stage where the screen shows it.
// The illustration sits in a rounded panel (x 20..780, y 14..474), clipped to it; the captions
// go in the band below. Nothing is drawn left of design x 0.
//
// The narration is the clip's own sound: it starts when the clip, on the stage, plays on from
// frame 1, stops when the clip stops or leaves the stage, and plays at the clip's sound volume
// (an absolute volume, through the sound manager's narration channel). The length in frames and
// the caption timings come from the page's script beside its drawing (<page>.json, written with
// the narration by tools/story); without a readable script the page still plays, uncaptioned.
class StoryPage : public runtime::MovieClip {
public:
    struct Caption {
        int from = 1; // first and last frame it shows on
        int to = 1;
        QString text;
    };

    // Where the clip's origin lies on the design stage.
    static constexpr double ORIGIN_X = 397;
    static constexpr double ORIGIN_Y = 300;
    // The illustration's panel on the design stage.
    static constexpr double PANEL_X = 20, PANEL_Y = 14, PANEL_W = 760, PANEL_H = 460;
    // The band the captions are centred in, and their width.
    static constexpr double CAPTION_CENTER_Y = 536;
    static constexpr double CAPTION_WIDTH = 720;
    static constexpr double CAPTION_SIZE = 24;
    static constexpr std::uint32_t CAPTION_COLOR = 0x27324A;
    // The narration starts on the first frame the clip plays on to.
    static constexpr int FIRST_SPOKEN_FRAME = 2;

    ~StoryPage() override;

    const vozevozeruvu::Asset& clipAsset() const { return m_clipAsset; }
    const vozevozeruvu::Asset& narration() const { return m_narration; }
    const std::vector<Caption>& captions() const { return m_captions; }
    // The caption shown on that frame, or -1.
    int captionIndexAt(int frame) const;
    // Whether the script was read (else the page runs on its built-in length, uncaptioned).
    bool hasScript() const { return m_hasScript; }

    // The narration's volume (0..1), applied at once to the narration playing. A volume set
    // through the base class is applied at the next frame.
    void setSoundVolume(double volume);
    bool isNarrating() const;
    // Stops the clip and its narration and drops its listeners; the clip keeps its last frame.
    void shutdown();

    // The pieces, for layout checks and tests.
    const runtime::SpritePtr& world() const { return m_world; }
    const runtime::SpritePtr& captionLayer() const { return m_captionLayer; }
    const std::vector<runtime::BitmapPtr>& captionBitmaps() const { return m_captionBitmaps; }

protected:
    // A piece of the drawing in a holder sprite placed on the piece's anchor (fractions of its
    // picture; 0.5, 0.5 is its middle), so it turns and scales about that point.
    struct Actor {
        runtime::SpritePtr sprite;
        double homeX = 0, homeY = 0; // the anchor's place on the design stage
        double width = 0, height = 0;
    };

    // `clipAsset` names the drawing (its path) and the script beside it; `fallbackFrames` is the
    // length without a script.
    StoryPage(const vozevozeruvu::Asset& clipAsset, const vozevozeruvu::Asset& narration, int fallbackFrames);
    // Builds the scene and the captions and poses frame 1; the subclasses' create() calls it.
    void init();

    // The subclass adds its pieces (design-stage coordinates) to the world, which the panel clips.
    virtual void buildScene(runtime::Sprite& world) = 0;
    // Poses every piece for that frame. Poses depend on the frame number alone.
    virtual void pose(int frame) = 0;

    // A new actor of that piece on `parent` (an empty one, logged, when the drawing lacks it).
    Actor actor(runtime::DisplayObjectContainer& parent, const QString& id, double anchorX = 0.5, double anchorY = 0.5);
    // Anchor at a design-stage point.
    static void at(const Actor& a, double x, double y, double scale = 1, double alpha = 1, double rotation = 0);
    // Anchor moved from home by (dx, dy).
    static void shift(const Actor& a, double dx, double dy, double scale = 1, double alpha = 1, double rotation = 0);

    // The first frame of caption i; without a script, frames spread evenly over the page.
    int cue(int i) const;
    // 0 before `start`, 1 from start + length on, linear between.
    static double ramp(int frame, int start, int length);
    static double lerp(double a, double b, double t) { return a + (b - a) * t; }
    static double easeOut(double t);
    static double easeIn(double t);
    static double easeInOut(double t);
    static double backOut(double t);
    static double bounceOut(double t);
    // 0 → 1 → 0 over [start, start + length].
    static double bell(int frame, int start, int length);

private:
    void loadScript();
    void buildCaptions();
    void onEnterFrame();
    void poseFrame(int frame);
    void startNarration();
    void stopNarration();

    const vozevozeruvu::Asset& m_clipAsset;
    const vozevozeruvu::Asset& m_narration;
    StoryArt& m_art;
    int m_fallbackFrames;
    bool m_hasScript = false;
    std::vector<Caption> m_captions;
    runtime::SpritePtr m_stageLayer;
    runtime::SpritePtr m_world;
    runtime::SpritePtr m_captionLayer;
    std::vector<runtime::BitmapPtr> m_captionBitmaps;
    bool m_narrationStarted = false;
    bool m_narrating = false;
    double m_appliedVolume = -1;
    bool m_shutDown = false;
};
using StoryPagePtr = std::shared_ptr<StoryPage>;

} // namespace flumora
