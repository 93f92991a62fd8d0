/*
 * Plays an animation cut from one sheet picture: ENTER_FRAME events drive onFrame, which counts
 * ticks and advances the frame number, and renderContent draws the rectangle that frameSourceRect
 * finds for it. Frame numbers start at 1 and are clamped to the valid range. Changes go through
 * showFrame, which asks for a repaint only when the number differs. The clip is registered as a
 * viewer of its sheet for as long as it holds it, so swapping the sheet and destroying the clip
 * both unregister it.
 */
#include "vozevozeruvu/display/BitmapClip.h"
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

namespace vozevozeruvu {

// Both counts are raised to at least 1, so clampFrame has a valid range. Any pixelSnapping text
// other than "never", in any letter case, turns snapping on.
BitmapClip::BitmapClip(runtime::BitmapDataPtr sheet, const QRect& frameRect, int totalFrames, bool rowMajor,
                       int framesPerStep, const QString& pixelSnapping, bool smoothing)
    : m_sheet(std::move(sheet)),
      m_frameRect(frameRect),
      m_totalFrames(std::max(1, totalFrames)),
      m_rowMajor(rowMajor),
      m_framesPerStep(std::max(1, framesPerStep)),
      m_snap(pixelSnapping.compare(QLatin1String("never"), Qt::CaseInsensitive) != 0),
      m_smoothing(smoothing)
{
    if (m_sheet)
        m_sheet->addViewer(this);
    addEventListener(runtime::Event::ENTER_FRAME, [this](runtime::Event&) { onFrame(); });
}

BitmapClip::~BitmapClip()
{
    if (m_sheet)
        m_sheet->removeViewer(this);
}

int BitmapClip::clampFrame(int frame) const
{
    return std::clamp(frame, 1, m_totalFrames);
}

void BitmapClip::setSpriteSheet(runtime::BitmapDataPtr sheet)
{
    if (sheet == m_sheet)
        return;
    // Its pictures are made again when the window's scale changes: the clip repaints then.
    if (m_sheet)
        m_sheet->removeViewer(this);
    m_sheet = std::move(sheet);
    if (m_sheet)
        m_sheet->addViewer(this);
    contentChanged();
}

// The runtime repaints the clip's area when its frame changes.
void BitmapClip::showFrame(int frame)
{
    if (frame != m_frame)
        contentChanged();
    m_frame = frame;
}

void BitmapClip::gotoAndPlay(int frame, bool loop)
{
    showFrame(clampFrame(frame));
    m_loop = loop;
    // A fresh count gives the chosen frame its full number of ticks.
    m_tick = 0;
    m_playing = true;
}

void BitmapClip::gotoAndStop(int frame)
{
    showFrame(clampFrame(frame));
    m_tick = 0;
    m_playing = false;
}

// Keeps the frame, the tick count and the loop setting, unlike gotoAndPlay. On the last frame
// without looping, the next step just stops the clip again.
void BitmapClip::play()
{
    m_playing = true;
}

void BitmapClip::stop()
{
    m_playing = false;
}

void BitmapClip::onFrame()
{
    if (!m_playing)
        return;
    // With 3 frames per step, ticks 1 and 2 return here and the third moves the clip on.
    if (++m_tick < m_framesPerStep)
        return;
    m_tick = 0;
    if (m_frame < m_totalFrames) {
        showFrame(m_frame + 1);
        // Stops on arrival at the last frame; the final branch below handles a clip that was
        // started there.
        if (m_frame == m_totalFrames && !m_loop)
            m_playing = false;
    } else if (m_loop) {
        showFrame(1);
    } else {
        m_playing = false;
    }
}

QRect BitmapClip::frameSourceRect(int frame) const
{
    const int index = clampFrame(frame) - 1;
    const int w = std::max(1, m_frameRect.width());
    const int h = std::max(1, m_frameRect.height());
    const int sheetW = m_sheet ? m_sheet->width() : w;
    const int sheetH = m_sheet ? m_sheet->height() : h;
    int col = 0, row = 0;
    if (m_rowMajor) {
        // The division drops a partial frame at the edge: a sheet 100 wide with 32 by 32 frames
        // from (0, 0) holds 3 per row, so frame 5 has index 4, column 1, row 1 and starts at (32,
        // 32).
        const int perRow = std::max(1, (sheetW - m_frameRect.x()) / w);
        col = index % perRow;
        row = index / perRow;
    } else {
        const int perColumn = std::max(1, (sheetH - m_frameRect.y()) / h);
        row = index % perColumn;
        col = index / perColumn;
    }
    return QRect(m_frameRect.x() + col * w, m_frameRect.y() + row * h, w, h);
}

runtime::Rect BitmapClip::contentBounds() const
{
    return runtime::Rect(0, 0, m_frameRect.width(), m_frameRect.height());
}

bool BitmapClip::hitTestContent(const runtime::Point& local) const
{
    return contentBounds().contains(local);
}

void BitmapClip::renderContent(QPainter& painter, const runtime::RenderState& state) const
{
    if (!m_sheet || m_sheet->isDisposed())
        return;
    runtime::BitmapData::aboutToDraw(*m_sheet);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_smoothing && state.smoothing);
    const QImage& sheet = m_sheet->image();
    const QRect source = m_sheet->pixelRect(frameSourceRect(m_frame));
    const QTransform t = m_sheet->pixelsToDevice(painter.worldTransform());
    // The transform types are ordered by complexity, so this accepts the identity and plain moves
    // but no scaling or rotation.
    if (m_snap && t.type() <= QTransform::TxTranslate) {
        // Snap the frame's corner to a whole device pixel when the transform is a plain move.
        painter.setWorldTransform(QTransform());
        painter.drawImage(QPointF(std::round(t.dx()), std::round(t.dy())), sheet, source);
    } else {
        painter.setWorldTransform(t);
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(source.size())), sheet, source);
    }
    painter.restore();
}

// False exactly when renderContent would take its snapped branch for this transform, so the two
// conditions must be changed together.
bool BitmapClip::rowSensitive(const runtime::Matrix& toDevice) const
{
    const QTransform t = m_sheet ? m_sheet->pixelsToDevice(toDevice) : toDevice;
    return !(m_snap && t.type() <= QTransform::TxTranslate);
}

} // namespace vozevozeruvu
