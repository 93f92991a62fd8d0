#include "vozevozeruvu/display/BitmapClip.h"
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

namespace vozevozeruvu {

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
    addEventListener(runtime::Event::ENTER_FRAME, [this](runtime::Event&) { onFrame(); });
}

BitmapClip::~BitmapClip() = default;

int BitmapClip::clampFrame(int frame) const
{
    return std::clamp(frame, 1, m_totalFrames);
}

void BitmapClip::setSpriteSheet(runtime::BitmapDataPtr sheet)
{
    if (sheet == m_sheet)
        return;
    m_sheet = std::move(sheet);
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
    m_tick = 0;
    m_playing = true;
}

void BitmapClip::gotoAndStop(int frame)
{
    showFrame(clampFrame(frame));
    m_tick = 0;
    m_playing = false;
}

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
    if (++m_tick < m_framesPerStep)
        return;
    m_tick = 0;
    if (m_frame < m_totalFrames) {
        showFrame(m_frame + 1);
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
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_smoothing && state.smoothing);
    QRectF target = contentBounds();
    if (m_snap) {
        // Snap the frame's corner to a whole device pixel when the transform is a plain move.
        const QTransform t = painter.worldTransform();
        if (t.type() <= QTransform::TxTranslate) {
            const QPointF shift(std::round(t.dx()) - t.dx(), std::round(t.dy()) - t.dy());
            target.translate(shift);
        }
    }
    painter.drawImage(target, std::as_const(*m_sheet).image(), frameSourceRect(m_frame));
    painter.restore();
}

} // namespace vozevozeruvu
