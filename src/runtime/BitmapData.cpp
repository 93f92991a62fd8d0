#include "runtime/BitmapData.h"
#include "runtime/DisplayObject.h"
#include "runtime/PausableWork.h"
#include "runtime/PictureLimit.h"
#include "runtime/Stage.h"
#include "runtime/UncaughtError.h"
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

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

// A position in pixels, rounded, kept well inside int.
int toPixel(double v)
{
    return static_cast<int>(std::clamp(std::round(v), -1e9, 1e9));
}

// How many pixels hold `units` at `scale`: at least one for a picture that has any size.
int pixelCount(int units, double scale)
{
    if (units <= 0)
        return 0;
    return std::max(1, toPixel(units * scale));
}

double clampScale(double scale)
{
    return std::isfinite(scale) ? std::clamp(scale, 1.0, Stage::MAX_OUTPUT_SCALE) : 1.0;
}

// The largest scale up to `scale` (in steps of 1/16) at which a picture of that many units stays
// within the picture cap.
double fittingScale(int width, int height, double scale)
{
    auto fits = [&](double s) { return PictureLimit::fits(pixelCount(width, s), pixelCount(height, s)); };
    if (scale <= 1 || fits(scale))
        return scale;
    double s = std::floor(scale * 16) / 16;
    while (s > 1 && !fits(s))
        s -= 1.0 / 16;
    return std::max(1.0, s);
}

// A scale within rounding of 1 is taken as 1, so that a picture drawn at the scale it was made
// for maps its pixels one to one.
QTransform wholeWhereNearlyOne(const QTransform& t)
{
    auto nearlyOne = [](double v) { return std::abs(v - 1) < 1e-9; };
    if (t.type() <= QTransform::TxScale && nearlyOne(t.m11()) && nearlyOne(t.m22()))
        return QTransform::fromTranslate(t.dx(), t.dy());
    return t;
}

// A remake between frames, as a pausable work: the picture, the recipe it started from, what the
// recipe made once it has ended, and how many recipes run in it (see Remaking).
struct RemakeWork {
    PausableWork work;
    BitmapDataPtr picture;
    std::shared_ptr<const BitmapData::Recipe> recipe;
    BitmapDataPtr made;
    int remaking = 0;
};

// Live pictures with a recipe, in the order the recipes were given, and the remakes between
// frames: one the frames give turns to (pictures on show), one the time after frames does.
struct Recipes {
    std::vector<std::weak_ptr<BitmapData>> list;
    size_t keptAtLastPrune = 0;
    unsigned remakeRound = 1;
    // Since the last announcement, until a look through the list finds none: pictures may be
    // stale (a picture taken from one of them becomes stale too).
    bool maybeStale = false;
    RemakeWork frames, spare;
    int remakingInline = 0;

    void prune()
    {
        std::erase_if(list, [](const std::weak_ptr<BitmapData>& w) { return w.expired(); });
        keptAtLastPrune = list.size();
    }
    RemakeWork& work(BitmapData::Which which) { return which == BitmapData::Which::OnShow ? frames : spare; }
    bool inAWork(const BitmapData* p) const { return frames.picture.get() == p || spare.picture.get() == p; }
};

Recipes& recipes()
{
    static Recipes r;
    return r;
}

// Recipes running (a recipe that reads a stale picture makes that one first), counted where they
// run: inline, or in a work, which keeps its count while the frames go on between its turns.
int& remakingDepth()
{
    Recipes& r = recipes();
    const PausableWork* w = PausableWork::current();
    return w == &r.frames.work ? r.frames.remaking : w == &r.spare.work ? r.spare.remaking : r.remakingInline;
}
struct Remaking {
    Remaking() { ++remakingDepth(); }
    ~Remaking() { --remakingDepth(); }
    Remaking(const Remaking&) = delete;
    Remaking& operator=(const Remaking&) = delete;
};

BitmapDataPtr makeBy(const BitmapData::Recipe& recipe)
{
    Remaking scope;
    BitmapDataPtr fresh;
    UncaughtError::guard("remaking a picture", [&] { fresh = recipe(); });
    return fresh;
}

// The picture a display object is being drawn into on this thread (draw), if any.
thread_local BitmapData* t_drawingInto = nullptr;

} // namespace

BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillColor)
    : BitmapData(width, height, transparent, fillColor, defaultScale())
{
}

BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillColor, double scale)
    : m_transparent(transparent)
{
    // Beyond the cap the picture stays null: every operation on it does nothing.
    if (!PictureLimit::allows(width, height, "bitmap"))
        return;
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    m_madeFor = clampScale(scale);
    m_scale = fittingScale(m_width, m_height, m_madeFor);
    m_image = QImage(pixelCount(m_width, m_scale), pixelCount(m_height, m_scale), QImage::Format_ARGB32_Premultiplied);
    if (!transparent)
        fillColor |= 0xFF000000u;
    m_image.fill(premultiply(fillColor));
}

BitmapData::BitmapData(QImage image) : m_image(std::move(image))
{
    if (m_image.format() != QImage::Format_ARGB32_Premultiplied)
        m_image = m_image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    m_width = m_image.width();
    m_height = m_image.height();
}

BitmapData::BitmapData(QImage pixels, double scale) : BitmapData(std::move(pixels))
{
    m_scale = m_madeFor = std::isfinite(scale) && scale > 0 ? scale : 1.0;
    if (m_scale != 1) {
        m_width = toPixel(m_image.width() / m_scale);
        m_height = toPixel(m_image.height() / m_scale);
    }
}

double BitmapData::defaultScale()
{
    const Stage* stage = Stage::current();
    return stage ? stage->outputScale() : 1.0;
}

int BitmapData::width() const { return m_image.isNull() ? 0 : m_width; }
int BitmapData::height() const { return m_image.isNull() ? 0 : m_height; }

QRect BitmapData::pixelRect(const QRect& units) const
{
    if (m_scale == 1)
        return units;
    const int left = toPixel(units.x() * m_scale), top = toPixel(units.y() * m_scale);
    if (units.isEmpty())
        return QRect(left, top, 0, 0);
    const int right = toPixel((double(units.x()) + units.width()) * m_scale);
    const int bottom = toPixel((double(units.y()) + units.height()) * m_scale);
    return QRect(left, top, right - left, bottom - top);
}

QImage BitmapData::pixelsOf(const QRect& units, double scale, const QSize& size) const
{
    if (!m_image.isNull() && scale == m_scale)
        return m_image.copy(QRect(pixelRect(units).topLeft(), size));
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    if (m_image.isNull() || out.isNull())
        return out;
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF from(units.x() * m_scale, units.y() * m_scale, units.width() * m_scale, units.height() * m_scale);
    painter.drawImage(QRectF(0, 0, units.width() * scale, units.height() * scale), m_image, from);
    return out;
}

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
    // Drawn into: the recipe would no longer make these pixels.
    m_recipe.reset();
    for (DisplayObject* viewer : m_viewers.list)
        viewer->contentChanged();
}

std::uint32_t BitmapData::getPixel32(int x, int y) const
{
    if (!rect().contains(x, y))
        return 0;
    if (m_scale != 1) {
        x = std::min(m_image.width() - 1, static_cast<int>(std::floor((x + 0.5) * m_scale)));
        y = std::min(m_image.height() - 1, static_cast<int>(std::floor((y + 0.5) * m_scale)));
    }
    return unpremultiply(reinterpret_cast<const QRgb*>(m_image.constScanLine(y))[x]);
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb)
{
    if (!rect().contains(x, y))
        return;
    fillRect(QRect(x, y, 1, 1), argb);
}

void BitmapData::fillRect(const QRect& rect, std::uint32_t argb)
{
    if (!m_transparent)
        argb |= 0xFF000000u;
    const QRgb p = premultiply(argb);
    const QRect r = pixelRect(rect).intersected(m_image.rect());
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
    QRect src = sourceRect.intersected(source.rect());
    if (src.isEmpty())
        return;
    QPoint dst = destPoint + (src.topLeft() - sourceRect.topLeft());
    const QRect dstRect = QRect(dst, src.size()).intersected(rect());
    if (dstRect.isEmpty())
        return;
    src = QRect(src.topLeft() + (dstRect.topLeft() - dst), dstRect.size());
    const QRect out = pixelRect(dstRect).intersected(m_image.rect());
    if (out.isEmpty())
        return;
    changed();
    takesFrom(source);
    if (alphaBitmap)
        takesFrom(*alphaBitmap);
    // The source rows first (the source may be this picture), and the alpha bitmap's, both on
    // this picture's pixels.
    const QImage rows = source.pixelsOf(src, m_scale, out.size());
    const QPoint alphaOrigin = alphaPoint + (src.topLeft() - sourceRect.topLeft());
    const QImage alphas = alphaBitmap ? alphaBitmap->pixelsOf(QRect(alphaOrigin, src.size()), m_scale, out.size()) : QImage();
    for (int y = 0; y < out.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(rows.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(out.y() + y)) + out.x();
        const auto* alphaLine = alphaBitmap ? reinterpret_cast<const QRgb*>(alphas.constScanLine(y)) : nullptr;
        for (int x = 0; x < out.width(); ++x) {
            QRgb s = in[x];
            if (alphaLine) {
                const int m = qAlpha(alphaLine[x]);
                if (m != 255) {
                    auto mul = [m](int c) { return (c * m + 127) / 255; };
                    s = qRgba(mul(qRed(s)), mul(qGreen(s)), mul(qBlue(s)), mul(qAlpha(s)));
                }
            }
            if (mergeAlpha) {
                const int k = 255 - qAlpha(s);
                const QRgb d = line[x];
                auto blend = [k](int sc, int dc) { return sc + (dc * k + 127) / 255; };
                s = qRgba(blend(qRed(s), qRed(d)), blend(qGreen(s), qGreen(d)), blend(qBlue(s), qBlue(d)),
                          blend(qAlpha(s), qAlpha(d)));
            }
            // An opaque picture keeps the colour and drops the alpha.
            line[x] = m_transparent ? s : (unpremultiply(s) | 0xFF000000u);
        }
        PausableWork::pausePoint();
    }
}

void BitmapData::draw(const DisplayObject& source, const Matrix& matrix, const ColorTransform* colorTransform,
                      const QRectF* clipRect, bool smoothing)
{
    if (m_disposed || m_image.isNull())
        return;
    const bool tinted = colorTransform && !colorTransform->isIdentity();
    QRect area = rect();
    if (clipRect)
        area = clipRect->toAlignedRect().intersected(area);
    if (area.isEmpty())
        return;
    area = pixelRect(area).intersected(m_image.rect());
    if (area.isEmpty())
        return;
    changed();
    // Units onto pixels; live filters inside the drawing reach as far in units.
    const Matrix toPixels = m_scale == 1 ? matrix : matrix * QTransform::fromScale(m_scale, m_scale);
    RenderState state;
    state.smoothing = smoothing;
    BitmapData* const outer = std::exchange(t_drawingInto, this);
    if (!tinted) {
        // In one go: parts would each stroke every path of the drawing again; and the drawing's
        // state is the renderer's until it is done.
        const PausableWork::NoPause whole;
        QPainter painter(&m_image);
        painter.setClipRect(area);
        state.matrix = toPixels;
        source.renderAsSource(painter, state, m_scale);
    } else {
        // Draw offscreen, transform the colours, then composite.
        const PausableWork::NoPause whole;
        QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        {
            QPainter painter(&layer);
            state.matrix = toPixels * QTransform::fromTranslate(-area.left(), -area.top());
            source.renderAsSource(painter, state, m_scale);
        }
        colorTransform->applyTo(layer, layer.rect());
        QPainter painter(&m_image);
        painter.drawImage(area.topLeft(), layer);
    }
    t_drawingInto = outer;
    // A recipe that draws many things goes on after a pause, between two of them.
    PausableWork::pausePoint();
}

void BitmapData::draw(const BitmapData& source, const Matrix& matrix, const ColorTransform* colorTransform,
                      const QRectF* clipRect, bool smoothing)
{
    if (m_disposed || m_image.isNull() || source.m_image.isNull())
        return;
    changed();
    takesFrom(source);
    QImage picture = source.m_image;
    if (colorTransform && !colorTransform->isIdentity()) {
        picture = picture.copy();
        colorTransform->applyTo(picture, picture.rect());
    }
    // From the source's pixels through its units and ours to our pixels.
    QTransform t = matrix;
    if (source.m_scale != 1)
        t = QTransform::fromScale(1 / source.m_scale, 1 / source.m_scale) * t;
    if (m_scale != 1)
        t = t * QTransform::fromScale(m_scale, m_scale);
    if (source.m_scale != 1 || m_scale != 1)
        t = wholeWhereNearlyOne(t);
    QRect area = t.mapRect(QRectF(picture.rect())).toAlignedRect();
    if (clipRect)
        area &= (m_scale == 1 ? *clipRect : QTransform::fromScale(m_scale, m_scale).mapRect(*clipRect)).toAlignedRect();
    PausableWork::paintInParts(m_image, area, [&](QPainter& painter) {
        if (clipRect)
            painter.setClipRect(m_scale == 1 ? *clipRect : QTransform::fromScale(m_scale, m_scale).mapRect(*clipRect),
                                Qt::IntersectClip);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smoothing);
        painter.setTransform(t);
        painter.drawImage(QPointF(0, 0), picture);
    });
}

void BitmapData::applyFilter(const BitmapData& source, const QRect& sourceRect, const QPoint& destPoint,
                             const BitmapFilter& filter)
{
    if (m_disposed || m_image.isNull())
        return;
    takesFrom(source); // before its pixels are read: a stale source is made first
    // The filter and both rectangles on this picture's pixels.
    FilterPtr scaledFilter;
    if (m_scale != 1)
        scaledFilter = filter.scaled(m_scale, m_scale);
    const BitmapFilter& f = scaledFilter ? *scaledFilter : filter;
    QImage pixels;
    QRect from;
    if (source.m_scale == m_scale) {
        from = source.pixelRect(sourceRect);
        pixels = &source == this ? m_image.copy() : source.m_image;
    } else {
        pixels = source.pixelsOf(sourceRect, m_scale, pixelRect(sourceRect).size());
        from = pixels.rect();
    }
    const QPoint to = m_scale == 1 ? destPoint : QPoint(toPixel(destPoint.x() * m_scale), toPixel(destPoint.y() * m_scale));
    if (!PictureLimit::allows(f.filterRect(from).size(), "filter"))
        return;
    changed();
    f.apply(pixels, from, m_image, to);
    if (!m_transparent)
        dropAlpha(f.filterRect(from).translated(to - from.topLeft()));
}

void BitmapData::dropAlpha(const QRect& pixels)
{
    const QRect area = pixels.intersected(m_image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x)
            line[x] = unpremultiply(line[x]) | 0xFF000000u;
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
    const QRect pixels = pixelRect(rect);
    ct.applyTo(m_image, pixels);
    if (!m_transparent)
        dropAlpha(pixels);
}

QRect BitmapData::getColorBoundsRect(std::uint32_t mask, std::uint32_t color, bool findColor) const
{
    // Unit by unit, each read where getPixel32 reads it.
    int left = width(), top = height(), right = -1, bottom = -1;
    for (int y = 0; y < height(); ++y) {
        for (int x = 0; x < width(); ++x) {
            if (((getPixel32(x, y) & mask) == (color & mask)) != findColor)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

std::shared_ptr<BitmapData> BitmapData::clone() const
{
    auto copy = std::make_shared<BitmapData>(m_image.copy());
    copy->m_width = m_width;
    copy->m_height = m_height;
    copy->m_scale = m_scale;
    copy->m_madeFor = m_madeFor;
    copy->m_madeFromStale = m_madeFromStale;
    copy->m_transparent = m_transparent;
    copy->m_disposed = m_disposed;
    copy->m_recipe = m_recipe;
    if (copy->m_recipe)
        copy->registerRecipe();
    return copy;
}

void BitmapData::dispose()
{
    if (!m_disposed)
        changed();
    m_disposed = true;
    m_recipe.reset();
    m_image = QImage();
    m_copies.clear();
}

void BitmapData::setRecipe(Recipe recipe)
{
    m_recipe = recipe ? std::make_shared<const Recipe>(std::move(recipe)) : nullptr;
    if (m_recipe)
        registerRecipe();
}

void BitmapData::registerRecipe()
{
    if (m_registered)
        return;
    std::weak_ptr<BitmapData> self = weak_from_this();
    if (self.expired())
        return; // not owned by a shared_ptr: nothing can find it to remake it
    Recipes& all = recipes();
    all.list.push_back(std::move(self));
    m_registered = true;
    // Pictures come and go with every screen; forget the gone ones now and then.
    if (all.list.size() > 2 * all.keptAtLastPrune + 64)
        all.prune();
}

void BitmapData::adopt(BitmapData& made)
{
    m_image = std::move(made.m_image);
    made.m_image = QImage();
    m_width = made.m_width;
    m_height = made.m_height;
    m_scale = made.m_scale;
    m_madeFor = made.m_madeFor;
    m_madeFromStale = made.m_madeFromStale;
    m_copies.clear();
    for (DisplayObject* viewer : m_viewers.list)
        viewer->contentChanged();
}

bool BitmapData::staleFor(double target) const
{
    return m_recipe && !m_disposed && m_madeFor != target && m_remakeFailedRound != recipes().remakeRound;
}

bool BitmapData::staleSource(double target) const
{
    return (m_recipe || m_madeFromStale) && !m_disposed && m_madeFor != target &&
           m_remakeFailedRound != recipes().remakeRound;
}

bool BitmapData::shownOnStage() const
{
    return std::any_of(m_viewers.list.begin(), m_viewers.list.end(),
                       [](const DisplayObject* viewer) { return viewer->stage() != nullptr; });
}

void BitmapData::takesFrom(const BitmapData& source)
{
    if (!recipes().maybeStale || &source == this)
        return;
    const double target = clampScale(defaultScale());
    if (!source.staleSource(target))
        return;
    // Inside a remake the source is made first, so what this recipe makes is as sharp as it can be.
    if (remakingDepth() > 0 && source.staleFor(target) && const_cast<BitmapData&>(source).remake())
        return;
    m_madeFor = source.m_madeFor;
    m_madeFromStale = true;
}

void BitmapData::aboutToDraw(const BitmapData& source)
{
    if (t_drawingInto)
        t_drawingInto->takesFrom(source);
}

bool BitmapData::takeRemade(const BitmapDataPtr& fresh)
{
    // A failed remake keeps the picture as it was.
    if (!fresh || fresh.get() == this || fresh->m_image.isNull()) {
        m_remakeFailedRound = recipes().remakeRound;
        return false;
    }
    adopt(*fresh);
    return true;
}

bool BitmapData::remake()
{
    // Held: the recipe may drop the last other reference to this picture.
    const std::shared_ptr<const Recipe> recipe = m_recipe;
    const BitmapDataPtr fresh = makeBy(*recipe);
    // Made between frames, the recipe may have paused: drawn into or disposed of meanwhile, the
    // picture keeps what it has.
    if (m_recipe != recipe || m_disposed)
        return false;
    return takeRemade(fresh);
}

void BitmapData::completeRemake(Which which)
{
    // Its picture takes what it made, unless it was drawn into, disposed of or given another
    // recipe meanwhile.
    RemakeWork& w = recipes().work(which);
    const BitmapDataPtr picture = std::exchange(w.picture, nullptr);
    const std::shared_ptr<const Recipe> recipe = std::exchange(w.recipe, nullptr);
    const BitmapDataPtr fresh = std::exchange(w.made, nullptr);
    if (picture && !picture->m_disposed && picture->m_recipe == recipe)
        picture->takeRemade(fresh);
}

void BitmapData::beginRemake()
{
    Recipes& r = recipes();
    ++r.remakeRound;
    r.maybeStale = true;
}

void BitmapData::finishRemake()
{
    for (Which which : {Which::OnShow, Which::All}) {
        RemakeWork& w = recipes().work(which);
        if (!w.picture)
            continue;
        w.work.finish();
        completeRemake(which);
    }
}

bool BitmapData::remakePending()
{
    const Recipes& r = recipes();
    return r.maybeStale || r.frames.picture || r.spare.picture;
}

void BitmapData::remakeAll()
{
    finishRemake();
    beginRemake();
    remakeSome(std::numeric_limits<double>::infinity());
}

BitmapData::RemakeStep BitmapData::remakeSome(double budgetMs, Which which)
{
    Recipes& r = recipes();
    RemakeWork& w = r.work(which);
    const double end = PausableWork::now() + budgetMs;
    const auto left = [end] { return std::max(0.0, end - PausableWork::now()); };
    // Outside the frames (the switch made at once) a remake runs inline; between them, as a
    // pausable work that stops when the time is up.
    const bool atOnce = !std::isfinite(budgetMs);
    RemakeStep step;
    if (w.picture) {
        step.worked = true;
        if (!w.work.resume(left())) {
            step.left = 1;
            return step;
        }
        completeRemake(which);
    }
    if (!r.maybeStale)
        return step;
    const double target = clampScale(defaultScale());
    // A list of their own: recipes make pictures, some with recipes of their own.
    std::vector<BitmapDataPtr> stale;
    for (const auto& weak : r.list)
        if (BitmapDataPtr picture = weak.lock(); picture && picture->staleFor(target) && !r.inAWork(picture.get()))
            stale.push_back(std::move(picture));
    // What the player sees gets sharp first; the rest waits to be shown, or for the time after a frame.
    const auto onShowEnd =
        std::stable_partition(stale.begin(), stale.end(), [](const BitmapDataPtr& p) { return p->shownOnStage(); });
    const size_t wanted = which == Which::All ? stale.size() : static_cast<size_t>(onShowEnd - stale.begin());
    size_t done = 0;
    bool paused = false;
    while (done < wanted && (!step.worked || left() > 0)) {
        const BitmapDataPtr& picture = stale[done++];
        // An earlier recipe of this call may have remade or dropped it already.
        if (!picture->staleFor(target))
            continue;
        step.worked = true;
        if (atOnce) {
            picture->remake();
            continue;
        }
        w.picture = picture;
        w.recipe = picture->m_recipe;
        if (!w.work.start([&w, recipe = w.recipe] { w.made = makeBy(*recipe); }, left())) {
            paused = true;
            break;
        }
        completeRemake(which);
    }
    r.prune();
    // Every stale picture seen to, none under way: none is left.
    if (!paused && done == stale.size() && !r.frames.picture && !r.spare.picture)
        r.maybeStale = false;
    step.left = wanted - done + (paused ? 1 : 0);
    return step;
}

QTransform BitmapData::pixelsToDevice(const QTransform& unitsToDevice) const
{
    if (m_scale == 1)
        return unitsToDevice;
    return wholeWhereNearlyOne(QTransform::fromScale(1 / m_scale, 1 / m_scale) * unitsToDevice);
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
