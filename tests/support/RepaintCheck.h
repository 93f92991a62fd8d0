#pragma once
#include "runtime/Stage.h"
#include <QImage>
#include <QRegion>
#include <QString>

namespace testsupport {

// A window's picture kept as the real window keeps it: painted in full once, then only where the
// stage reports changes. check() compares it with a full repaint of the same moment.
class RepaintCheck {
public:
    // The stage's visible rectangle at 1:1, or `area` into a picture of `size`.
    explicit RepaintCheck(runtime::Stage& stage);
    RepaintCheck(runtime::Stage& stage, const runtime::Rect& area, QSize size);

    // Paints what changed since the last paint; returns the region painted.
    QRegion paintChanges();
    // Paints what changed, then: the number of pixels that differ from a full repaint. On a
    // difference the three pictures (kept, full, difference) go to the test artifacts as
    // <name>-kept.png, <name>-full.png and <name>-diff.png.
    int paintAndCompare(const QString& name);

    const QImage& picture() const { return m_picture; }
    // Area (in pixels) of everything painted since construction, the first full paint excluded.
    long long paintedPixels() const { return m_paintedPixels; }

private:
    runtime::Stage& m_stage;
    runtime::Rect m_area;
    QRectF m_target;
    QImage m_picture;
    long long m_paintedPixels = 0;
};

// Pixels of the region's area.
long long areaOf(const QRegion& region);

} // namespace testsupport
