/*
 * Records vector drawing as a list of finished items and replays it for painting, bounds and hit
 * tests. Drawing commands extend an open fill path and an open stroke path side by side, both
 * continuing from the shared pen position. A new line style closes just the stroke segment, while
 * beginning or ending a fill flushes everything: first the fill, then its strokes. Queries read
 * finished items and open paths alike, so a drawing needs no endFill to show. Each bitmap fill
 * registers the owner as a viewer of its picture until the fills are unwatched.
 */
#include "runtime/Graphics.h"
#include "runtime/DisplayObject.h"
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace runtime {

namespace {

constexpr double kGradientHalf = 819.2; // half of the classic 1638.4 unit gradient box

QColor colorOf(std::uint32_t rgb, double alpha)
{
    return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>(rgb & 0xFF), std::clamp(static_cast<int>(std::lround(alpha * 255)), 0, 255));
}

bool lineOn(double thickness) { return thickness > 0; } // NaN compares false

} // namespace

Graphics::~Graphics() { unwatchFills(); }

void Graphics::changed()
{
    if (m_owner)
        m_owner->contentChanged();
}

void Graphics::unwatchFills()
{
    // A picture used by two fills is listed twice, so removeViewer runs as often as addViewer did.
    for (const auto& bitmap : m_watched)
        bitmap->removeViewer(m_owner);
    m_watched.clear();
}

void Graphics::clear()
{
    // With nothing drawn and no fill or line set, the owner is not told of a change.
    if (isEmpty() && m_fill.kind == Fill::Kind::None && !lineOn(m_line.thickness))
        return;
    changed();
    unwatchFills();
    m_items.clear();
    m_path = QPainterPath();
    m_pathRect.reset();
    m_strokePath = QPainterPath();
    m_pendingStrokes.clear();
    m_fill = Fill();
    m_line = Line();
    m_pen = QPointF();
}

// Flushing empties the paths but keeps the pen, and an empty QPainterPath would start at 0,0. This
// starts each active path at the pen instead, so after moveTo(10, 10) and beginFill a lineTo still
// leaves from 10,10.
void Graphics::startPaths()
{
    if (m_fill.kind != Fill::Kind::None && m_path.elementCount() == 0)
        m_path.moveTo(m_pen);
    if (lineOn(m_line.thickness) && m_strokePath.elementCount() == 0)
        m_strokePath.moveTo(m_pen);
}

// Closes the current stroke segment with the line style it was drawn in, so it must run before
// m_line changes. A path of one element is a bare moveTo and is dropped.
void Graphics::flushStroke()
{
    if (lineOn(m_line.thickness) && m_strokePath.elementCount() > 1) {
        Item item;
        item.path = m_strokePath;
        item.line = m_line;
        m_pendingStrokes.push_back(std::move(item));
    }
    m_strokePath = QPainterPath();
}

void Graphics::flush()
{
    // Moves the open stroke to the pending list first, so that it lands in m_items after the fill
    // and is painted over it.
    flushStroke();
    if (m_fill.kind != Fill::Kind::None && m_path.elementCount() > 1) {
        Item item;
        item.path = m_path;
        item.fill = m_fill;
        item.rect = m_pathRect;
        m_items.push_back(std::move(item));
    }
    m_path = QPainterPath();
    m_pathRect.reset();
    for (auto& s : m_pendingStrokes)
        m_items.push_back(std::move(s));
    m_pendingStrokes.clear();
}

void Graphics::beginFill(std::uint32_t rgb, double alpha)
{
    changed();
    flush();
    m_fill = Fill();
    m_fill.kind = Fill::Kind::Solid;
    m_fill.rgb = rgb & 0xFFFFFF;
    m_fill.alpha = alpha;
}

void Graphics::beginGradientFill(GradientType type, std::vector<std::uint32_t> colors, std::vector<double> alphas,
                                 std::vector<int> ratios, const Matrix& matrix)
{
    changed();
    flush();
    m_fill = Fill();
    m_fill.kind = Fill::Kind::Gradient;
    m_fill.gradientType = type;
    m_fill.colors = std::move(colors);
    m_fill.alphas = std::move(alphas);
    // The three lists may differ in length; paintItem uses as many stops as the shortest has.
    m_fill.ratios = std::move(ratios);
    m_fill.matrix = matrix;
}

void Graphics::beginBitmapFill(BitmapDataPtr bitmap, const Matrix& matrix, bool repeat, bool smooth)
{
    changed();
    flush();
    m_fill = Fill();
    // The old fill is already flushed, so a null picture leaves filling off and later outlines are
    // only stroked.
    if (!bitmap)
        return;
    m_fill.kind = Fill::Kind::Bitmap;
    // Registration must come before the std::move below, which leaves the local pointer empty.
    if (m_owner) {
        bitmap->addViewer(m_owner);
        m_watched.push_back(bitmap);
    }
    m_fill.bitmap = std::move(bitmap);
    m_fill.matrix = matrix;
    m_fill.repeat = repeat;
    m_fill.smooth = smooth;
}

void Graphics::endFill()
{
    changed();
    flush();
    m_fill = Fill();
}

void Graphics::lineStyle(double thickness, std::uint32_t rgb, double alpha)
{
    changed();
    // Flushes just the stroke: the fill stays open, so one filled outline can have sides in
    // several line styles.
    flushStroke();
    m_line.thickness = lineOn(thickness) ? thickness : -1;
    m_line.rgb = rgb & 0xFFFFFF;
    m_line.alpha = alpha;
}

void Graphics::moveTo(double x, double y)
{
    changed();
    // The path is no longer one lone rectangle. A stale m_pathRect would make paintItem fill that
    // rectangle and skip the rest of the outline.
    m_pathRect.reset();
    m_pen = QPointF(x, y);
    if (m_fill.kind != Fill::Kind::None)
        m_path.moveTo(m_pen);
    if (lineOn(m_line.thickness))
        m_strokePath.moveTo(m_pen);
}

void Graphics::lineTo(double x, double y)
{
    changed();
    m_pathRect.reset();
    // Must run before m_pen takes the new end point, as it starts empty paths at the old one.
    startPaths();
    m_pen = QPointF(x, y);
    if (m_fill.kind != Fill::Kind::None)
        m_path.lineTo(m_pen);
    if (lineOn(m_line.thickness))
        m_strokePath.lineTo(m_pen);
}

void Graphics::curveTo(double cx, double cy, double ax, double ay)
{
    changed();
    m_pathRect.reset();
    startPaths();
    m_pen = QPointF(ax, ay);
    if (m_fill.kind != Fill::Kind::None)
        m_path.quadTo(cx, cy, ax, ay);
    if (lineOn(m_line.thickness))
        m_strokePath.quadTo(cx, cy, ax, ay);
}

void Graphics::cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double ax, double ay)
{
    changed();
    m_pathRect.reset();
    startPaths();
    m_pen = QPointF(ax, ay);
    if (m_fill.kind != Fill::Kind::None)
        m_path.cubicTo(c1x, c1y, c2x, c2y, ax, ay);
    if (lineOn(m_line.thickness))
        m_strokePath.cubicTo(c1x, c1y, c2x, c2y, ax, ay);
}

void Graphics::drawRect(double x, double y, double w, double h)
{
    changed();
    const QRectF r(x, y, w, h);
    if (m_fill.kind != Fill::Kind::None) {
        // The rectangle is remembered only if it is the first thing in the path; a second shape,
        // or an earlier moveTo, makes it an ordinary path.
        if (m_path.elementCount() == 0)
            m_pathRect = r;
        else
            m_pathRect.reset();
        m_path.addRect(r);
    }
    if (lineOn(m_line.thickness))
        m_strokePath.addRect(r);
    m_pen = QPointF(x, y);
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double ellipseW, double ellipseH)
{
    changed();
    m_pathRect.reset();
    // A negative or NaN height, including the default -1, means the corners are as high as they
    // are wide.
    if (ellipseH < 0 || std::isnan(ellipseH))
        ellipseH = ellipseW;
    const QRectF r(x, y, w, h);
    // The arguments are full ellipse sizes, so radii are half of them, limited to half the side:
    // an ellipse height of 20 on a side of 12 gives 6, not 10.
    const double rx = std::min(std::abs(ellipseW) / 2, std::abs(w) / 2), ry = std::min(std::abs(ellipseH) / 2, std::abs(h) / 2);
    if (m_fill.kind != Fill::Kind::None)
        m_path.addRoundedRect(r, rx, ry);
    if (lineOn(m_line.thickness))
        m_strokePath.addRoundedRect(r, rx, ry);
    m_pen = QPointF(x, y);
}

void Graphics::drawCircle(double x, double y, double radius)
{
    drawEllipse(x - radius, y - radius, radius * 2, radius * 2);
}

void Graphics::drawEllipse(double x, double y, double w, double h)
{
    changed();
    m_pathRect.reset();
    const QRectF r(x, y, w, h);
    if (m_fill.kind != Fill::Kind::None)
        m_path.addEllipse(r);
    if (lineOn(m_line.thickness))
        m_strokePath.addEllipse(r);
    // Qt starts and ends an ellipse at its rightmost point, so the pen is left there to agree with
    // the path.
    m_pen = QPointF(x + w, y + h / 2);
}

// Rotates the unit box about its centre, then scales it to w × h and moves it to the middle of the
// target. Unrotated, with w 200 and tx 10, x = -819.2 lands on 10 and 819.2 on 210.
Matrix Graphics::createGradientBox(double w, double h, double rotation, double tx, double ty)
{
    const double sx = w / (2 * kGradientHalf), sy = h / (2 * kGradientHalf);
    const double c = std::cos(rotation), s = std::sin(rotation);
    return Matrix(c * sx, s * sy, -s * sx, c * sy, tx + w / 2, ty + h / 2);
}

Rect Graphics::itemBounds(const Item& item)
{
    Rect r = item.path.boundingRect();
    if (lineOn(item.line.thickness)) {
        // A stroke reaches half its thickness to each side of the path, and round caps and joins
        // go no further: thickness 4 adds 2 units all round.
        const double half = item.line.thickness / 2;
        r.adjust(-half, -half, half, half);
    }
    return r;
}

bool Graphics::itemHit(const Item& item, const Point& p)
{
    // Items made by flush and flushStroke hold either a fill or a line, so a filled item needs no
    // stroke test.
    if (item.fill.kind != Fill::Kind::None)
        return item.path.contains(p);
    if (lineOn(item.line.thickness)) {
        // A cheap rejection before the costly stroke outline is built. The stroker's cap and join
        // match the pen in paintItem, so hits follow what is painted.
        if (!itemBounds(item).contains(p))
            return false;
        QPainterPathStroker stroker;
        stroker.setWidth(item.line.thickness);
        stroker.setCapStyle(Qt::RoundCap);
        stroker.setJoinStyle(Qt::RoundJoin);
        return stroker.createStroke(item.path).contains(p);
    }
    return false;
}

// The current fill counts as soon as it is begun, even before anything is drawn in it.
bool Graphics::hasPatternFills() const
{
    auto pattern = [](const Fill& f) { return f.kind == Fill::Kind::Gradient || f.kind == Fill::Kind::Bitmap; };
    return pattern(m_fill) || std::any_of(m_items.begin(), m_items.end(), [&](const Item& i) { return pattern(i.fill); });
}

Rect Graphics::bounds() const
{
    Rect r;
    auto add = [&r](const Rect& b) {
        // Skips a box only when both sides are empty, so a flat path with a width but no height
        // still counts.
        if (b.width() <= 0 && b.height() <= 0)
            return;
        r = r.isNull() ? b : r.united(b);
    };
    for (const auto& item : m_items)
        add(itemBounds(item));
    for (const auto& item : m_pendingStrokes)
        add(itemBounds(item));
    if (m_fill.kind != Fill::Kind::None && m_path.elementCount() > 1)
        add(m_path.boundingRect());
    if (lineOn(m_line.thickness) && m_strokePath.elementCount() > 1) {
        const double half = m_line.thickness / 2;
        add(m_strokePath.boundingRect().adjusted(-half, -half, half, half));
    }
    return r;
}

bool Graphics::hitTest(const Point& p) const
{
    for (const auto& item : m_items)
        if (itemHit(item, p))
            return true;
    for (const auto& item : m_pendingStrokes)
        if (itemHit(item, p))
            return true;
    if (m_fill.kind != Fill::Kind::None && m_path.elementCount() > 1 && m_path.contains(p))
        return true;
    // Wraps the open stroke in a temporary item so that it is tested exactly like a finished one.
    if (lineOn(m_line.thickness) && m_strokePath.elementCount() > 1) {
        Item open;
        open.path = m_strokePath;
        open.line = m_line;
        return itemHit(open, p);
    }
    return false;
}

void Graphics::paintItem(QPainter& painter, const Item& item)
{
    const Fill& f = item.fill;
    switch (f.kind) {
    case Fill::Kind::None:
        break;
    // drawRect accepts negative sizes, so the stored rectangle is normalized before filling.
    // TxScale or simpler rules out rotation and shear, under which fillRect's result would no
    // longer be an upright rectangle.
    case Fill::Kind::Solid:
        // A lone rectangle shown unturned is filled as a rectangle, not rasterised as a path.
        if (item.rect && painter.worldTransform().type() <= QTransform::TxScale)
            painter.fillRect(item.rect->normalized(), colorOf(f.rgb, f.alpha));
        else
            painter.fillPath(item.path, colorOf(f.rgb, f.alpha));
        break;
    case Fill::Kind::Gradient: {
        QGradient* g = nullptr;
        QLinearGradient linear(-kGradientHalf, 0, kGradientHalf, 0);
        QRadialGradient radial(0, 0, kGradientHalf);
        g = f.gradientType == GradientType::Linear ? static_cast<QGradient*>(&linear) : static_cast<QGradient*>(&radial);
        const size_t n = std::min({f.colors.size(), f.alphas.size(), f.ratios.size()});
        // Maps ratios from 0..255 to Qt's 0..1 stops, so 51 becomes 0.2; values outside are
        // clamped because Qt rejects such stops.
        for (size_t i = 0; i < n; ++i)
            g->setColorAt(std::clamp(f.ratios[i] / 255.0, 0.0, 1.0), colorOf(f.colors[i], f.alphas[i]));
        QBrush brush(*g);
        brush.setTransform(f.matrix);
        painter.fillPath(item.path, brush);
        break;
    }
    case Fill::Kind::Bitmap: {
        const BitmapData* bitmap = f.bitmap.get();
        if (!bitmap || bitmap->isDisposed() || bitmap->image().isNull())
            break;
        BitmapData::aboutToDraw(*bitmap);
        QBrush brush(bitmap->image());
        // The brush tiles the picture's pixels; the matrix places its units.
        const double s = bitmap->scale();
        // Qt applies the left factor first: at scale 2, pixel 100 becomes unit 50, and then the
        // fill matrix places it.
        brush.setTransform(s == 1 ? f.matrix : QTransform::fromScale(1 / s, 1 / s) * f.matrix);
        // Keeps the smoothing choice of this fill from carrying over to the items painted next.
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, f.smooth);
        if (f.repeat) {
            painter.fillPath(item.path, brush);
        } else {
            QPainterPath box;
            // A texture brush repeats by itself, so a single copy is had by cutting the path to
            // the picture's outline. Mapping it as a polygon keeps the cut right under rotation.
            box.addPolygon(f.matrix.map(QPolygonF(QRectF(bitmap->rect()))));
            painter.fillPath(item.path.intersected(box), brush);
        }
        painter.restore();
        break;
    }
    }
    if (lineOn(item.line.thickness)) {
        QPen pen(colorOf(item.line.rgb, item.line.alpha), item.line.thickness, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.strokePath(item.path, pen);
    }
}

void Graphics::paint(QPainter& painter) const
{
    const bool aa = painter.testRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Finished items, open fill, pending strokes, open stroke: the order flush would store them
    // in, so ending the fill does not change the stacking.
    for (const auto& item : m_items)
        paintItem(painter, item);
    // A fill that is still open shows as drawn so far.
    if (m_fill.kind != Fill::Kind::None && m_path.elementCount() > 1) {
        // Painting is const and cannot flush, so the open path is copied into a temporary item.
        // Its rect stays unset, so even a lone rectangle is painted as a path here.
        Item open;
        open.path = m_path;
        open.fill = m_fill;
        paintItem(painter, open);
    }
    for (const auto& item : m_pendingStrokes)
        paintItem(painter, item);
    if (lineOn(m_line.thickness) && m_strokePath.elementCount() > 1) {
        Item open;
        open.path = m_strokePath;
        open.line = m_line;
        paintItem(painter, open);
    }
    painter.setRenderHint(QPainter::Antialiasing, aa);
}

} // namespace runtime
