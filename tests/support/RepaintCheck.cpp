/*
 * Keeps one picture current by repainting just the regions the stage reports, then counts the
 * pixels where it departs from a full render. The constructor makes the first paint,
 * paintChanges() adds each later region, and paintAndCompare() calls it before rendering the
 * reference. All of them use the same area and target, so the pictures line up pixel for pixel.
 */
#include "support/RepaintCheck.h"
#include "support/Screenshot.h"
#include <QPainter>
#include <cmath>

namespace testsupport {

namespace {
// An empty visible rectangle falls back to the whole stage, measured from its origin.
runtime::Rect visibleArea(const runtime::Stage& stage)
{
    return stage.visibleRect().isEmpty() ? runtime::Rect(0, 0, stage.stageWidth(), stage.stageHeight())
                                         : stage.visibleRect();
}
// Rounded up so that a partly covered edge still gets its pixel: a width of 100.2 gives 101.
QSize sizeOf(const runtime::Rect& area)
{
    return QSize(static_cast<int>(std::ceil(area.width())), static_cast<int>(std::ceil(area.height())));
}
} // namespace

long long areaOf(const QRegion& region)
{
    long long n = 0;
    // The rectangles of a QRegion do not overlap, so no pixel is counted twice.
    for (const QRect& r : region)
        n += static_cast<long long>(r.width()) * r.height();
    return n;
}

RepaintCheck::RepaintCheck(runtime::Stage& stage) : RepaintCheck(stage, visibleArea(stage), sizeOf(visibleArea(stage))) {}

RepaintCheck::RepaintCheck(runtime::Stage& stage, const runtime::Rect& area, QSize size)
    : m_stage(stage), m_area(area), m_target(0, 0, size.width(), size.height()),
      m_picture(size, QImage::Format_ARGB32_Premultiplied)
{
    m_picture.fill(Qt::transparent);
    const QRegion all = m_stage.takeChangedRegion(m_area, m_target);
    QPainter p(&m_picture);
    m_stage.render(p, m_area, m_target, all);
}

QRegion RepaintCheck::paintChanges()
{
    const QRegion changed = m_stage.takeChangedRegion(m_area, m_target);
    if (!changed.isEmpty()) {
        // The painter ends with this block, before paintAndCompare() reads the picture.
        QPainter p(&m_picture);
        m_stage.render(p, m_area, m_target, changed);
        m_paintedPixels += areaOf(changed);
    }
    return changed;
}

int RepaintCheck::paintAndCompare(const QString& name)
{
    paintChanges();
    // Rendered at the kept picture's size, so one x and y index both images below.
    const QImage full = m_stage.renderToImage(m_area, m_picture.size());
    int differing = 0;
    QImage diff(full.size(), QImage::Format_ARGB32);
    diff.fill(Qt::black);
    for (int y = 0; y < full.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(full.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(m_picture.constScanLine(y));
        auto* d = reinterpret_cast<QRgb*>(diff.scanLine(y));
        // Whole 32-bit values are compared without tolerance: one channel off by one already
        // counts.
        for (int x = 0; x < full.width(); ++x)
            if (a[x] != b[x]) {
                ++differing;
                d[x] = qRgb(255, 0, 255);
            }
    }
    if (differing > 0) {
        Screenshot::save(m_picture, name + QStringLiteral("-kept"));
        Screenshot::save(full, name + QStringLiteral("-full"));
        Screenshot::save(diff, name + QStringLiteral("-diff"));
    }
    return differing;
}

} // namespace testsupport
