#pragma once
#include "runtime/BitmapData.h"
#include "runtime/DisplayObject.h"
#include <QRect>
#include <QString>

namespace vozevozeruvu {

// Shows one frame of a sprite sheet at a time and plays the frames with the display frames.
// Frames (1-based) are cells of the frame rectangle's size, read across the sheet and then down.
class BitmapClip : public runtime::DisplayObject {
public:
    // `rowMajor` false reads the cells down the sheet first, then across. `framesPerStep` is how
    // many display frames each sheet frame lasts (at least 1). `pixelSnapping` is "auto",
    // "always" or "never", as for a plain bitmap.
    BitmapClip(runtime::BitmapDataPtr sheet, const QRect& frameRect, int totalFrames, bool rowMajor = true,
               int framesPerStep = 2, const QString& pixelSnapping = QStringLiteral("auto"), bool smoothing = false);
    ~BitmapClip() override;

    const runtime::BitmapDataPtr& spriteSheet() const { return m_sheet; }
    // Another sheet of the same layout (a tinted copy, for instance); the frame stays.
    void setSpriteSheet(runtime::BitmapDataPtr sheet);

    int currentFrame() const { return m_frame; }
    int totalFrames() const { return m_totalFrames; }
    bool isPlaying() const { return m_playing; }
    bool smoothing() const { return m_smoothing; }
    void setSmoothing(bool v) { m_smoothing = v; }

    // Shows `frame` and plays forward from it; without loop the clip stops on its last frame.
    void gotoAndPlay(int frame, bool loop = true);
    void gotoAndStop(int frame);
    void play();
    void stop();

    // Where a frame lies on the sheet.
    QRect frameSourceRect(int frame) const;

    runtime::Rect contentBounds() const override;
    bool hitTestContent(const runtime::Point& local) const override;
    void renderContent(QPainter& painter, const runtime::RenderState& state) const override;
    // A snapped frame shown unscaled is blitted; anything else is resampled into the device.
    bool rowSensitive(const runtime::Matrix& toDevice) const override;
    // A stopped clip's own frame listener does nothing.
    bool hasFrameWork() const override { return m_playing || listenerCount(runtime::Event::ENTER_FRAME) > 1; }

private:
    void onFrame();
    int clampFrame(int frame) const;
    void showFrame(int frame);

    runtime::BitmapDataPtr m_sheet;
    QRect m_frameRect;
    int m_totalFrames;
    bool m_rowMajor;
    int m_framesPerStep;
    bool m_snap;
    bool m_smoothing;
    int m_frame = 1;
    int m_tick = 0;
    bool m_playing = false;
    bool m_loop = true;
};
using BitmapClipPtr = std::shared_ptr<BitmapClip>;

} // namespace vozevozeruvu
