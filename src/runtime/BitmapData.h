#pragma once
#include "runtime/Filters.h"
#include "runtime/Geometry.h"
#include <QImage>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace runtime {

class DisplayObject;

// A picture in memory (QImage, premultiplied ARGB32). Colours in the API are 0xAARRGGBB,
// un-premultiplied. A size beyond the picture cap (PictureLimit) gives a null picture.
//
// Its size and every coordinate of the API are in stage units; its pixels may be finer. A picture
// made to be drawn into (bakes of text and vector art) holds scale() pixels per unit, the output
// scale of the stage when it was made, so that a window larger than the stage shows it as sharp
// as the stage's own size shows a picture of one pixel per unit. Every operation works in units
// at any scale: at scale 1 a unit is a pixel. Pictures of different scales mix (copied, drawn or
// filtered into one another) by resampling.
//
// A picture can keep its recipe, the call that made it. When the output scale changes, the
// runtime makes every live picture that has one again at the new scale, in place (the same
// object, the same size in units), and whatever shows it repaints. A picture drawn into after it
// was made is no longer what its recipe makes: any change to its pixels drops the recipe. A copy
// (clone) keeps it.
//
// Made again over frames (the window's resize), the pictures on show come first, each frame
// within a budget; the others wait until they are shown or until the time after a frame. Until
// then a picture keeps its old pixels and is drawn scaled. A large picture's recipe is run as a
// pausable work (PausableWork): it stops between rows of its filters, between parts of its
// resampling and between the things it draws once the frame's time is up, and goes on in the
// next frame. A recipe that reads a picture not yet made for the new scale (a tint of a drawing)
// makes that one first; a picture made from such a one outside a remake is no sharper than it,
// and counts as made for the old scale: its recipe makes it again.
class BitmapData : public std::enable_shared_from_this<BitmapData> {
public:
    using Recipe = std::function<std::shared_ptr<BitmapData>()>;

    // Made at the current stage's output scale (1 without a stage).
    BitmapData(int width, int height, bool transparent = true, std::uint32_t fillColor = 0xFFFFFFFF);
    // Made at `scale` pixels per unit (at most Stage::MAX_OUTPUT_SCALE; less where the picture
    // cap leaves no room for so many pixels).
    BitmapData(int width, int height, bool transparent, std::uint32_t fillColor, double scale);
    explicit BitmapData(QImage image); // takes the picture as it is (converted to premultiplied ARGB32), a pixel a unit
    // Takes pixels made at `scale` pixels per unit: the size in units is the pixels' size / scale, rounded.
    BitmapData(QImage pixels, double scale);
    virtual ~BitmapData() = default;

    int width() const;
    int height() const;
    bool transparent() const { return m_transparent; }
    QRect rect() const { return QRect(0, 0, width(), height()); }
    bool isDisposed() const { return m_disposed; }
    // Pixels per unit.
    double scale() const { return m_scale; }
    // The pixels that hold a rectangle of units (not clipped to the picture).
    QRect pixelRect(const QRect& units) const;
    // The scale new pictures are made at: the current stage's output scale, 1 without a stage.
    static double defaultScale();

    // The pixels (scale() per unit), to read.
    const QImage& image() const { return m_image; }
    // For drawing into the picture directly: every bitmap that shows it repaints, and the picture
    // drops its recipe (its recipe no longer makes it). A name of its own, so that reading the
    // pixels of a shared picture through a non-const pointer never costs it its recipe.
    QImage& imageToDrawInto()
    {
        changed();
        return m_image;
    }

    // A pixel is read where the unit's centre falls and written over the whole unit.
    std::uint32_t getPixel32(int x, int y) const;
    void setPixel32(int x, int y, std::uint32_t argb);
    void fillRect(const QRect& rect, std::uint32_t argb);
    // Copies a rectangle of `source` to `destPoint`. With an alpha bitmap, the copied pixels' alpha
    // is multiplied by the alpha bitmap's alpha at `alphaPoint` + offset. mergeAlpha false replaces
    // the destination pixels, true blends over them.
    void copyPixels(const BitmapData& source, const QRect& sourceRect, const QPoint& destPoint,
                    const BitmapData* alphaBitmap = nullptr, const QPoint& alphaPoint = {}, bool mergeAlpha = false);
    // Draws a display object (its whole subtree, as the stage would) or a picture into this one.
    // As in the classic runtime, the source object's own transform, alpha, colour transform,
    // filters, scroll rectangle, mask and visibility are left out: `matrix` places it.
    void draw(const DisplayObject& source, const Matrix& matrix = {}, const ColorTransform* colorTransform = nullptr,
              const QRectF* clipRect = nullptr, bool smoothing = false);
    void draw(const BitmapData& source, const Matrix& matrix = {}, const ColorTransform* colorTransform = nullptr,
              const QRectF* clipRect = nullptr, bool smoothing = false);
    // The filter's blurs and distances are in units: on finer pixels they reach as far.
    void applyFilter(const BitmapData& source, const QRect& sourceRect, const QPoint& destPoint, const BitmapFilter& filter);
    QRect generateFilterRect(const QRect& sourceRect, const BitmapFilter& filter) const;
    void colorTransform(const QRect& rect, const ColorTransform& ct);
    // The smallest rectangle holding every pixel whose colour & mask is (findColor true) or is not
    // (false) `color`; empty when there is none. Pixels are read as getPixel32 reads them.
    QRect getColorBoundsRect(std::uint32_t mask, std::uint32_t color, bool findColor = true) const;
    std::shared_ptr<BitmapData> clone() const;
    void dispose();

    // Keeps the call that made this picture (see above). The picture must be owned by shared_ptr.
    void setRecipe(Recipe recipe);
    bool hasRecipe() const { return m_recipe != nullptr; }
    // Makes a picture by calling `make` (which returns a shared_ptr to a new picture) and keeps
    // the call as its recipe. `make` must capture everything it reads by value.
    template <class Make>
    static auto withRecipe(Make make) -> decltype(make())
    {
        auto picture = make();
        if (picture)
            picture->setRecipe(make);
        return picture;
    }
    // Makes again, at once, every live picture with a recipe that was made for another output
    // scale than the current one (a remake under way between frames is finished first). The
    // stage calls it when its output scale changes at once.
    static void remakeAll();
    // The same, spread over frames: a new scale is announced once (beginRemake), then each call
    // spends about `budgetMs` on it: its remake under way goes on, then stale pictures on a stage
    // are made again in the order their recipes were given, then (Which::All) the others. A
    // remake that is not done when the time is up goes on at the next call of the same `which`
    // (the frames make pictures on show, the time after them the others: two remakes can be
    // under way); each call gets on by at least one step. A recipe that fails is asked again only
    // after the next announcement.
    enum class Which { OnShow, All };
    struct RemakeStep {
        size_t left = 0;     // pictures of `which` left (the one under way included)
        bool worked = false; // whether a remake went on or started
    };
    static void beginRemake();
    static RemakeStep remakeSome(double budgetMs, Which which = Which::All);
    // Whether a picture may still be left to make again, or one is under way.
    static bool remakePending();
    // Ends the remakes under way now (the stage's end, a switch made at once).
    static void finishRemake();
    // For the renderers of pictures: `source` is about to be drawn. While a picture is being drawn
    // into (draw of a display object), it takes the source as it takes a picture it copies.
    static void aboutToDraw(const BitmapData& source);

    // For the renderer: the map from this picture's pixels to the device, given its map from units
    // (a scale within a hair of 1 counts as 1, so a picture made for the device's scale is blitted).
    QTransform pixelsToDevice(const QTransform& unitsToDevice) const;
    // For the renderer: the picture as an affine `transform` draws it, resampled once into a copy
    // on whole device pixels whose top left goes to `origin`. Kept (a few at a time) while the
    // picture, the transform's linear part and its sub-pixel offset stay the same, so pictures
    // shown still at a scale or turn are blitted instead of resampled every frame. A copy that
    // would be larger than the picture cap is not made: the result is then a null picture.
    const QImage& transformedCopy(const QTransform& transform, bool smooth, bool antialias, QPoint& origin) const;

    // The display objects that show this picture hear of every change to its pixels.
    void addViewer(DisplayObject* viewer) const;
    void removeViewer(DisplayObject* viewer) const;

private:
    void changed();
    // The pixels of a rectangle of units, at `scale` pixels per unit, `size` pixels large: a copy
    // when the scale is this picture's own, resampled otherwise; transparent outside the picture.
    QImage pixelsOf(const QRect& units, double scale, const QSize& size) const;
    // An opaque picture keeps the colour of those pixels and drops their alpha.
    void dropAlpha(const QRect& pixels);
    // Takes over another picture's pixels, scale and size (a remake).
    void adopt(BitmapData& made);
    void registerRecipe();
    // Made for another scale than `target`, with a recipe, and not failed in this round of remakes.
    bool staleFor(double target) const;
    // Its pixels are for another scale than `target` and will be made again (by its recipe, or
    // by that of a picture it was made from).
    bool staleSource(double target) const;
    bool shownOnStage() const;
    // Pixels of `source` go into this picture: a stale source is made again first inside a
    // remake; elsewhere this picture is as stale as it.
    void takesFrom(const BitmapData& source);
    bool remake();
    // Takes what its recipe made (or notes that it failed).
    bool takeRemade(const std::shared_ptr<BitmapData>& fresh);
    // The remake under way between frames for `which` has ended.
    static void completeRemake(Which which);
    // A copy of a picture starts with no viewers.
    struct Viewers {
        std::vector<DisplayObject*> list;
        Viewers() = default;
        Viewers(const Viewers&) {}
        Viewers& operator=(const Viewers&) { return *this; }
    };
    mutable Viewers m_viewers;
    struct TransformedCopy {
        qint64 imageKey = 0;
        double m11 = 1, m12 = 0, m21 = 0, m22 = 1, fx = 0, fy = 0;
        bool smooth = false, antialias = false;
        QPoint offset; // of the copy's top left from the transform's whole-pixel translation
        QImage image;
        std::uint64_t lastUse = 0;
    };
    mutable std::vector<TransformedCopy> m_copies;
    mutable std::uint64_t m_copyClock = 0;
    QImage m_image;
    int m_width = 0, m_height = 0;
    double m_scale = 1;
    // The output scale the picture was made for (its own scale may be less, under the cap).
    double m_madeFor = 1;
    bool m_madeFromStale = false; // of pixels made for m_madeFor, not for its own scale
    unsigned m_remakeFailedRound = 0;
    std::shared_ptr<const Recipe> m_recipe;
    bool m_registered = false;
    bool m_transparent = true;
    bool m_disposed = false;
};
using BitmapDataPtr = std::shared_ptr<BitmapData>;

} // namespace runtime
