#include "runtime/BitmapData.h"
#include "runtime/DisplayObject.h"
#include "runtime/PictureLimit.h"
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace runtime {

namespace {

QRgb premultiply(std::uint32_t argb)
{
    const int a = static_cast<int>(argb >> 24);
    auto pm = [a](std::uint32_t c) { return static_cast<int>((c * a + 127) / 255); };
    return qRgba(pm((argb >> 16) & 0xFF), pm((argb >> 8) & 0xFF), pm(argb & 0xFF), a);
}

std::uint32_t unpremultiply(QRgb p)
{
    const int a = qAlpha(p);
    if (a == 0)
        return 0;
    if (a == 255)
        return p;
    auto up = [a](int c) { return static_cast<std::uint32_t>(std::min(255, (c * 255 + a / 2) / a)); };
    return (static_cast<std::uint32_t>(a) << 24) | (up(qRed(p)) << 16) | (up(qGreen(p)) << 8) | up(qBlue(p));
}

} // namespace

BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillColor) : m_transparent(transparent)
{
    // Beyond the cap the picture stays null: every operation on it does nothing.
    if (!PictureLimit::allows(width, height, "bitmap"))
        return;
    m_image = QImage(std::max(0, width), std::max(0, height), QImage::Format_ARGB32_Premultiplied);
    if (!transparent)
        fillColor |= 0xFF000000u;
    m_image.fill(premultiply(fillColor));
}

BitmapData::BitmapData(QImage image) : m_image(std::move(image))
{
    if (m_image.format() != QImage::Format_ARGB32_Premultiplied)
        m_image = m_image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

int BitmapData::width() const { return m_image.width(); }

void BitmapData::addViewer(DisplayObject* viewer) const
{
    if (viewer)
        m_viewers.list.push_back(viewer);
}

void BitmapData::removeViewer(DisplayObject* viewer) const
{
    auto& list = m_viewers.list;
    if (auto it = std::find(list.begin(), list.end(), viewer); it != list.end())
        list.erase(it);
}

void BitmapData::changed()
{
    for (DisplayObject* viewer : m_viewers.list)
        viewer->contentChanged();
}
int BitmapData::height() const { return m_image.height(); }

std::uint32_t BitmapData::getPixel32(int x, int y) const
{
    if (!m_image.rect().contains(x, y))
        return 0;
    return unpremultiply(reinterpret_cast<const QRgb*>(m_image.constScanLine(y))[x]);
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb)
{
    if (!m_image.rect().contains(x, y))
        return;
    if (!m_transparent)
        argb |= 0xFF000000u;
    reinterpret_cast<QRgb*>(m_image.scanLine(y))[x] = premultiply(argb);
    changed();
}

void BitmapData::fillRect(const QRect& rect, std::uint32_t argb)
{
    if (!m_transparent)
        argb |= 0xFF000000u;
    const QRgb p = premultiply(argb);
    const QRect r = rect.intersected(m_image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(y));
        std::fill(line + r.left(), line + r.right() + 1, p);
    }
    if (!r.isEmpty())
        changed();
}

void BitmapData::copyPixels(const BitmapData& source, const QRect& sourceRect, const QPoint& destPoint,
                            const BitmapData* alphaBitmap, const QPoint& alphaPoint, bool mergeAlpha)
{
    // Clip the source rectangle to the source, then the destination, keeping them aligned.
    QRect src = sourceRect.intersected(source.m_image.rect());
    if (src.isEmpty())
        return;
    QPoint dst = destPoint + (src.topLeft() - sourceRect.topLeft());
    const QRect dstRect = QRect(dst, src.size()).intersected(m_image.rect());
    if (dstRect.isEmpty())
        return;
    src = QRect(src.topLeft() + (dstRect.topLeft() - dst), dstRect.size());
    dst = dstRect.topLeft();
    changed();
    // Copy the source rows first: the source may be this picture.
    QImage rows = source.m_image.copy(src);
    const QPoint alphaOrigin = alphaPoint + (src.topLeft() - sourceRect.topLeft());
    for (int y = 0; y < src.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(rows.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(m_image.scanLine(dst.y() + y)) + dst.x();
        const QRgb* alphaLine = nullptr;
        int ay = alphaOrigin.y() + y;
        if (alphaBitmap && ay >= 0 && ay < alphaBitmap->height())
            alphaLine = reinterpret_cast<const QRgb*>(alphaBitmap->m_image.constScanLine(ay));
        for (int x = 0; x < src.width(); ++x) {
            QRgb s = in[x];
            if (alphaBitmap) {
                const int ax = alphaOrigin.x() + x;
                const int m = (alphaLine && ax >= 0 && ax < alphaBitmap->width()) ? qAlpha(alphaLine[ax]) : 0;
                if (m != 255) {
                    auto mul = [m](int c) { return (c * m + 127) / 255; };
                    s = qRgba(mul(qRed(s)), mul(qGreen(s)), mul(qBlue(s)), mul(qAlpha(s)));
                }
            }
            if (mergeAlpha) {
                const int k = 255 - qAlpha(s);
                const QRgb d = out[x];
                auto blend = [k](int sc, int dc) { return sc + (dc * k + 127) / 255; };
                s = qRgba(blend(qRed(s), qRed(d)), blend(qGreen(s), qGreen(d)), blend(qBlue(s), qBlue(d)),
                          blend(qAlpha(s), qAlpha(d)));
            }
            // An opaque picture keeps the colour and drops the alpha.
            out[x] = m_transparent ? s : (unpremultiply(s) | 0xFF000000u);
        }
    }
}

void BitmapData::draw(const DisplayObject& source, const Matrix& matrix, const ColorTransform* colorTransform,
                      const QRectF* clipRect, bool smoothing)
{
    if (m_disposed || m_image.isNull())
        return;
    const bool tinted = colorTransform && !colorTransform->isIdentity();
    QRect area = m_image.rect();
    if (clipRect)
        area = clipRect->toAlignedRect().intersected(area);
    if (area.isEmpty())
        return;
    changed();
    RenderState state;
    state.smoothing = smoothing;
    if (!tinted) {
        QPainter painter(&m_image);
        painter.setClipRect(area);
        state.matrix = matrix;
        source.renderAsSource(painter, state);
    } else {
        // Draw offscreen, transform the colours, then composite.
        QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        {
            QPainter painter(&layer);
            state.matrix = matrix * QTransform::fromTranslate(-area.left(), -area.top());
            source.renderAsSource(painter, state);
        }
        colorTransform->applyTo(layer, layer.rect());
        QPainter painter(&m_image);
        painter.drawImage(area.topLeft(), layer);
    }
}

void BitmapData::draw(const BitmapData& source, const Matrix& matrix, const ColorTransform* colorTransform,
                      const QRectF* clipRect, bool smoothing)
{
    if (m_disposed || m_image.isNull() || source.m_image.isNull())
        return;
    changed();
    QImage picture = source.m_image;
    if (colorTransform && !colorTransform->isIdentity()) {
        picture = picture.copy();
        colorTransform->applyTo(picture, picture.rect());
    }
    QPainter painter(&m_image);
    if (clipRect)
        painter.setClipRect(*clipRect);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smoothing);
    painter.setTransform(matrix);
    painter.drawImage(QPointF(0, 0), picture);
}

void BitmapData::applyFilter(const BitmapData& source, const QRect& sourceRect, const QPoint& destPoint,
                             const BitmapFilter& filter)
{
    if (m_disposed || m_image.isNull() || !PictureLimit::allows(filter.filterRect(sourceRect).size(), "filter"))
        return;
    changed();
    if (&source == this) {
        const QImage copy = m_image.copy();
        filter.apply(copy, sourceRect, m_image, destPoint);
    } else {
        filter.apply(source.m_image, sourceRect, m_image, destPoint);
    }
    if (!m_transparent) {
        const QRect area = filter.filterRect(sourceRect).translated(destPoint - sourceRect.topLeft()).intersected(rect());
        for (int y = area.top(); y <= area.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(y));
            for (int x = area.left(); x <= area.right(); ++x)
                line[x] = unpremultiply(line[x]) | 0xFF000000u;
        }
    }
}

QRect BitmapData::generateFilterRect(const QRect& sourceRect, const BitmapFilter& filter) const
{
    return filter.filterRect(sourceRect);
}

void BitmapData::colorTransform(const QRect& rect, const ColorTransform& ct)
{
    if (!ct.isIdentity())
        changed();
    ct.applyTo(m_image, rect);
    if (!m_transparent) {
        const QRect area = rect.intersected(this->rect());
        for (int y = area.top(); y <= area.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(y));
            for (int x = area.left(); x <= area.right(); ++x)
                line[x] = unpremultiply(line[x]) | 0xFF000000u;
        }
    }
}

std::shared_ptr<BitmapData> BitmapData::clone() const
{
    auto copy = std::make_shared<BitmapData>(m_image.copy());
    copy->m_transparent = m_transparent;
    copy->m_disposed = m_disposed;
    return copy;
}

void BitmapData::dispose()
{
    if (!m_disposed)
        changed();
    m_disposed = true;
    m_image = QImage();
    m_copies.clear();
}

const QImage& BitmapData::transformedCopy(const QTransform& t, bool smooth, bool antialias, QPoint& origin) const
{
    constexpr size_t kMaxCopies = 8;
    const double wx = std::floor(t.dx()), wy = std::floor(t.dy());
    const double fx = t.dx() - wx, fy = t.dy() - wy;
    const qint64 key = m_image.cacheKey();
    auto same = [](double a, double b) { return std::abs(a - b) < 1e-9; };
    ++m_copyClock;
    for (auto& c : m_copies) {
        if (c.imageKey == key && c.smooth == smooth && c.antialias == antialias && same(c.m11, t.m11()) &&
            same(c.m12, t.m12()) && same(c.m21, t.m21()) && same(c.m22, t.m22()) && same(c.fx, fx) && same(c.fy, fy)) {
            c.lastUse = m_copyClock;
            origin = QPoint(static_cast<int>(wx), static_cast<int>(wy)) + c.offset;
            return c.image;
        }
    }
    // Drop copies of older contents, then the least recently used one if still full.
    std::erase_if(m_copies, [key](const TransformedCopy& c) { return c.imageKey != key; });
    if (m_copies.size() >= kMaxCopies)
        m_copies.erase(std::min_element(m_copies.begin(), m_copies.end(),
                                        [](const auto& a, const auto& b) { return a.lastUse < b.lastUse; }));
    TransformedCopy c;
    c.imageKey = key;
    c.m11 = t.m11(), c.m12 = t.m12(), c.m21 = t.m21(), c.m22 = t.m22(), c.fx = fx, c.fy = fy;
    c.smooth = smooth;
    c.antialias = antialias;
    c.lastUse = m_copyClock;
    // The same transform with only the sub-pixel part of its translation.
    const QTransform local(t.m11(), t.m12(), t.m21(), t.m22(), fx, fy);
    const QRect area = local.mapRect(QRectF(m_image.rect())).toAlignedRect();
    c.offset = area.topLeft();
    // Beyond the cap no copy is kept (a null one): the caller resamples the picture directly.
    if (PictureLimit::fits(area.size()))
        c.image = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
    c.image.fill(Qt::transparent);
    if (!c.image.isNull()) { // a picture scaled to nothing (a bubble about to grow in) has no pixels to draw
        QPainter p(&c.image);
        p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        p.setRenderHint(QPainter::Antialiasing, antialias);
        p.setTransform(local * QTransform::fromTranslate(-area.left(), -area.top()));
        p.drawImage(QPointF(0, 0), m_image);
    }
    m_copies.push_back(std::move(c));
    origin = QPoint(static_cast<int>(wx), static_cast<int>(wy)) + m_copies.back().offset;
    return m_copies.back().image;
}

} // namespace runtime
