/*
 * Draws a pipe's liquid advancing through it and shows path highlights under the glass. init
 * builds the layers; startFilling sets the first half of the route and installs a frame handler;
 * updateFill then adds to m_fullness, switches to the second half at the centre and has
 * redrawFullMask uncover more of the full picture, until the end is reached and "fillComplete"
 * goes out. The single frame handler, the section sides and m_fullness are shared with the swallow
 * and runPastCentre helpers, so one fill or swallow runs at a time. Highlights run apart from
 * this, on tweens.
 */
#include "flumora/display/entities/PipePiece.h"
#include "flumora/Application.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/Color.h"
#include "flumora/display/entities/Side.h"
#include "flumora/events/FillEvent.h"
#include "flumora/utils/FilteredBitmapData.h"
#include "vozevozeruvu/display/BitmapLibraryManager.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include <QLoggingCategory>
#include <cmath>

namespace flumora {

namespace {
Q_LOGGING_CATEGORY(lcPiece, "flumora.piece")

// Fullness sums whole steps of a decimal size; the limits are met within rounding.
constexpr double EPSILON = 1e-9;

// The middle of a side, or the centre for any other value. In a 128 × 128 picture UP is (64, 0)
// and the centre (64, 64); halves are whole numbers, so odd sizes round down.
QPointF sidePoint(int side, int w, int h)
{
    switch (side) {
    case static_cast<int>(Side::DOWN):
        return QPointF(w / 2, h);
    case static_cast<int>(Side::LEFT):
        return QPointF(0, h / 2);
    case static_cast<int>(Side::RIGHT):
        return QPointF(w, h / 2);
    case static_cast<int>(Side::UP):
        return QPointF(w / 2, 0);
    default:
        return QPointF(w / 2, h / 2);
    }
}
} // namespace

// Looks up which cell of the paths sheet shows a route and how far to turn it. LEFT to DOWN, for
// example, takes the TR cell turned by 180 degrees.
PipePiece::PathCell PipePiece::pathCellFor(int entry, int exit)
{
    constexpr int C = static_cast<int>(Side::CENTER), U = static_cast<int>(Side::UP),
                  R = static_cast<int>(Side::RIGHT), D = static_cast<int>(Side::DOWN),
                  L = static_cast<int>(Side::LEFT);
    struct Row {
        int entry, exit, cell;
        double angle;
    };
    static const Row rows[] = {
        {C, D, SPIGOT, 0}, {C, L, SPIGOT, 90}, {C, U, SPIGOT, 180}, {C, R, SPIGOT, 270},
        {L, R, HORIZ, 0},  {L, D, TR, 180},    {L, U, TR, 270},     {L, C, SPIGOT, 90},
        {R, L, HORIZ, 0},  {R, U, TR, 0},      {R, D, TR, 90},      {R, C, SPIGOT, 270},
        {U, D, HORIZ, 90}, {U, R, TR, 0},      {U, L, TR, 270},     {U, C, SPIGOT, 180},
        {D, U, HORIZ, 90}, {D, R, TR, 90},     {D, L, TR, 180},     {D, C, SPIGOT, 0},
    };
    for (const Row& r : rows) {
        if (r.entry == entry && r.exit == exit)
            return {r.cell, r.angle};
    }
    // The table has a row for every pair of different sides, so only equal or unknown sides get
    // here.
    return entry == C ? PathCell{SPIGOT, 0} : PathCell{HORIZ, 0};
}

PipePiece::PipePiece()
    : m_pathContainer(std::make_shared<runtime::Sprite>())
{
    m_pathsSheet = vozevozeruvu::BitmapLibraryManager::getBitmapData(AssetLibrary::PathsSheetBitmap);
}

PipePiece::~PipePiece() = default;

// Joins shape and suffix into the picture's name: "Elbow" and "FullBitmap" give "ElbowFullBitmap".
// Returns null after a warning when there is no such picture, so callers have to check.
const vozevozeruvu::Asset* PipePiece::shapeAsset(const QString& suffix) const
{
    const vozevozeruvu::Asset* asset = AssetLibrary::byName(shape + suffix);
    if (!asset)
        qCWarning(lcPiece) << "no picture" << (shape + suffix) << "for a" << type << "piece; drawing it empty";
    return asset;
}

runtime::BitmapDataPtr PipePiece::copyOf(const vozevozeruvu::Asset* asset)
{
    if (!asset)
        return std::make_shared<runtime::BitmapData>(128, 128, true, 0);
    // Cloned so that the piece holds its own picture apart from the library's.
    return vozevozeruvu::BitmapLibraryManager::getBitmapData(*asset)->clone();
}

runtime::BitmapDataPtr PipePiece::transparentLike(const runtime::BitmapDataPtr& picture)
{
    const int w = picture ? picture->width() : 128;
    const int h = picture ? picture->height() : 128;
    return std::make_shared<runtime::BitmapData>(w, h, true, 0);
}

// Must run before filling or highlighting. The glass stays empty until setPipeColor gives it a
// picture, and the liquid layer starts transparent. The path picture is created here but joins the
// display at the first highlight.
void PipePiece::init(const QString& pieceType, const QString& pieceShape)
{
    type = pieceType;
    shape = pieceShape;
    m_content = std::make_shared<runtime::Sprite>();
    m_glassDisplay = std::make_shared<runtime::Bitmap>(nullptr, false, true);
    m_fullSource = copyOf(shapeAsset(QStringLiteral("FullBitmap")));
    m_liquidDisplay = std::make_shared<runtime::Bitmap>(transparentLike(m_fullSource), true, true);
    m_pathDisplay = std::make_shared<runtime::Bitmap>(transparentLike(m_fullSource), true, true);
    m_pathDisplay->setVisible(false);
    m_content->addChild(m_liquidDisplay);
    m_content->addChild(m_glassDisplay);
    addChild(m_content);
}

const runtime::BitmapDataPtr& PipePiece::liquidPicture() const
{
    // The function returns a reference, so the empty result has to outlive the call.
    static const runtime::BitmapDataPtr none;
    return m_liquidDisplay ? m_liquidDisplay->bitmapData() : none;
}

double PipePiece::pathAngle() const
{
    return m_pathContainer->rotation();
}

void PipePiece::setPipeColor(const Color* color, double)
{
    if (!color || !m_glassDisplay)
        return;
    if (const vozevozeruvu::Asset* clear = shapeAsset(QStringLiteral("ClearBitmap")))
        m_glassDisplay->setBitmapData(color->getBitmapWithColorFilter(*clear));
}

// Changes only the source. The liquid on show takes the new colour at the next redraw, which
// copies the whole uncovered area again.
void PipePiece::setLiquidColor(const Color* color, double)
{
    if (!color)
        return;
    if (const vozevozeruvu::Asset* full = shapeAsset(QStringLiteral("FullBitmap")))
        m_fullSource = color->getBitmapWithColorFilter(*full);
}

void PipePiece::setSecondaryColor(const Color*, double) {}

double PipePiece::getFillSpeedDivisor(double) const
{
    // Speed 100 becomes a step of 0.1 for each frame at 30 frames a second.
    return 1000;
}

// A speed of 0 leaves the frame handler in place but makes its step 0, so the fill stands still
// and goes on from there later. Any change of speed also ends a swell at full thickness.
void PipePiece::setLiquidSpeed(double speed)
{
    m_fillSpeed = speed / getFillSpeedDivisor(speed);
    if (m_thicknessTween) {
        // Held here: its completion drops the member.
        const runtime::TweenHandle swell = std::move(m_thicknessTween);
        swell->kill(true);
        thickness = FULL_THICKNESS;
    }
    // The swallow belongs to the fill: it holds while the level is paused.
    if (m_swallowClip && m_swallowing) {
        if (speed <= 0)
            m_swallowClip->stop();
        else if (m_swallowClip->currentFrame() < m_swallowClip->totalFrames())
            m_swallowClip->play();
    }
}

// Keeps at most one frame listener: the old one is removed before the new one is added, and an
// empty handler only removes. An id of 0 means that none is registered.
void PipePiece::setFrameHandler(std::function<void()> handler)
{
    if (m_frameHandlerId != 0) {
        removeEventListener(m_frameHandlerId);
        m_frameHandlerId = 0;
    }
    m_frameHandler = std::move(handler);
    if (m_frameHandler) {
        m_frameHandlerId = addEventListener(runtime::Event::ENTER_FRAME, [this](runtime::Event&) {
            // Copied: the handler may replace itself.
            auto handler = m_frameHandler;
            if (handler)
                handler();
        });
    }
}

// Draws nothing itself; it sets the section that redrawFullMask reads.
void PipePiece::drawFrom(int startSide, int endSide)
{
    m_fillStartSide = startSide;
    m_fillEndSide = endSide;
}

// Replaces whatever frame handler was there, so a fill still under way ends without its event.
void PipePiece::startFilling(int entrySide, int exitSide, double speed)
{
    m_fillSpeed = speed / getFillSpeedDivisor(speed);
    m_entrySide = entrySide;
    m_exitSide = exitSide;
    // An existing mask is kept, so a second fill through the same piece leaves the first one's
    // liquid in place.
    if (!m_mask && m_fullSource)
        m_mask = transparentLike(m_fullSource);
    if (m_thicknessTween) {
        const runtime::TweenHandle swell = std::move(m_thicknessTween);
        swell->kill(false);
    }
    thickness = FULL_THICKNESS;
    // Fullness runs from 0 at the entry side to 0.5 at the centre. A fill that starts at the
    // centre begins at 0.5 and has only the way out to draw.
    if (entrySide != static_cast<int>(Side::CENTER)) {
        drawFrom(entrySide, static_cast<int>(Side::CENTER));
        m_fullness = 0;
    } else {
        drawFrom(static_cast<int>(Side::CENTER), exitSide);
        m_fullness = 0.5;
        if (speed < 15) {
            // The jet swells as it starts.
            thickness = 1;
            runtime::TweenVars vars;
            vars.props.push_back({[this] { return thickness; }, [this](double v) { thickness = v; }, FULL_THICKNESS});
            vars.ease = runtime::Ease::quadOut();
            vars.onComplete = [this] { m_thicknessTween.reset(); };
            // The owner is passed weakly, so the tween does not keep it alive.
            m_thicknessTween = runtime::Tween::to(std::weak_ptr<void>(m_tweenOwner), 1.0, std::move(vars));
            // A fill started while the level is paused waits with its swell, too.
            if (speed <= 0)
                m_thicknessTween->pause();
        }
    }
    m_sectionFullness = 0;
    setFrameHandler([this] { updateFill(); });
}

void PipePiece::updateFill()
{
    // Scaled to 30 frames a second, so a fill takes the same time at any frame rate. Speed 40 at
    // 60 frames adds 0.04 × 0.5 = 0.02 a frame and is done after 45 frames, or 0.75 seconds.
    m_fullness += m_fillSpeed * (30.0 / Application::coreFrameRate());
    if (m_fullness >= 0.5 - EPSILON) {
        drawFrom(static_cast<int>(Side::CENTER), m_exitSide);
        m_sectionFullness = m_fullness - 0.5;
    } else {
        m_sectionFullness = m_fullness;
    }
    if (m_fullness >= 0.9 - EPSILON) {
        // The handler goes and the counters are cleared before the event, so a listener can start
        // the next fill at once without having it undone here.
        setFrameHandler({});
        m_fullness = 0;
        m_sectionFullness = 0;
        dispatchFillComplete();
        return;
    }
    redrawFullMask();
}

// Widens the mask by the band from the section's start to the liquid's tip, then copies the full
// picture through the mask.
void PipePiece::redrawFullMask()
{
    m_frameSwitch = !m_frameSwitch;
    // Steps below 0.11 redraw on every second call only; a fast-forward at 120 has a step of 0.12
    // and redraws on each. Each band begins at its section's start, so the next redraw in that
    // section covers what a skipped one left out.
    if (!m_frameSwitch && m_fillSpeed < 0.11)
        return;
    if (!m_liquidDisplay || !m_liquidDisplay->bitmapData() || !m_fullSource)
        return;
    runtime::BitmapData& liquid = *m_liquidDisplay->bitmapData();
    const int w = liquid.width();
    const int h = liquid.height();
    const QPointF start = sidePoint(m_fillStartSide, w, h);
    const QPointF end = sidePoint(m_fillEndSide, w, h);
    m_sectionFullness = std::round(m_sectionFullness * 1000.0) / 1000.0;
    // A section spans 0.5 of the fullness, hence the factor 2: from LEFT (0, 64) to the centre, a
    // section fullness of 0.25 puts the tip at x = 32.
    const QPointF p = start + (end - start) * 2.0 * m_sectionFullness;
    const double t = thickness;
    double left, top, width, height;
    if (start.x() == end.x() && start.y() >= end.y()) { // up
        left = start.x() - t / 2;
        top = p.y() - t / 2;
        width = t;
        height = start.y() + t;
    } else if (start.x() == end.x()) { // down
        // The band reaches half a thickness past both ends. From the centre to a tip at y = 96
        // with a thickness of 20, it starts at y = 54 and is 52 high, so it ends at 106.
        left = start.x() - t / 2;
        top = start.y() - t / 2;
        width = t;
        height = p.y() - start.y() + t;
    } else if (start.x() <= end.x()) { // right
        left = start.x() - t / 2;
        top = start.y() - t / 2;
        width = p.x() - start.x() + t;
        height = t;
    } else { // left
        left = p.x() - t / 2;
        top = p.y() - t / 2;
        width = start.x() - p.x() + t;
        height = t;
    }
    // The mask keeps every band revealed so far, and the liquid is the full source through it:
    // blending the source over itself frame after frame would turn its soft edges opaque.
    if (!m_mask || m_mask->width() != m_fullSource->width() || m_mask->height() != m_fullSource->height())
        m_mask = transparentLike(m_fullSource);
    // Rounded outwards, so a pixel that the band only partly covers is uncovered whole.
    const int x0 = static_cast<int>(std::floor(left));
    const int y0 = static_cast<int>(std::floor(top));
    const int x1 = static_cast<int>(std::ceil(left + width));
    const int y1 = static_cast<int>(std::ceil(top + height));
    m_mask->fillRect(QRect(x0, y0, x1 - x0, y1 - y0), 0xFFFFFFFF);
    liquid.copyPixels(*m_fullSource, m_fullSource->rect(), QPoint(0, 0), m_mask.get(), QPoint(0, 0), false);
}

void PipePiece::dispatchFillComplete()
{
    FillEvent event(FillEvent::FILL_COMPLETE);
    dispatchEvent(event);
}

void PipePiece::playSwallow()
{
    vozevozeruvu::SoundManager::getInstance().playSound(AssetLibrary::BlubThreeSound);
    // Set even without a clip; endSwallowOnLastFrame then ends the swallow at its next call.
    m_swallowing = true;
    if (m_swallowClip) {
        m_swallowClip->setVisible(true);
        m_swallowClip->gotoAndPlay(1, false);
    }
}

void PipePiece::endSwallowOnLastFrame()
{
    // Only a swallow under way ends: the clip stays on its last picture after one.
    if (!m_swallowing || (m_swallowClip && m_swallowClip->currentFrame() != m_swallowClip->totalFrames()))
        return;
    // Cleared before the event, so a handler set by a listener stays.
    setFrameHandler({});
    m_swallowing = false;
    dispatchFillComplete();
}

bool PipePiece::runPastCentre()
{
    const bool stopped = m_fullness >= 0.6 - 1e-9;
    if (!stopped) {
        m_sectionFullness = m_fullness;
    } else {
        m_fullness = 0.6;
        drawFrom(static_cast<int>(Side::CENTER), static_cast<int>(Side::CENTER));
        m_sectionFullness = 0;
    }
    redrawFullMask();
    return stopped;
}

void PipePiece::hilightPath(int entrySide, int exitSide, unsigned walkNumber, bool hold)
{
    if (!m_pathDisplay || !m_pathsSheet || !m_content)
        return;
    runtime::Tween::killTweensOf(m_pathDisplay.get());
    // Numbers this highlight so that the end of an older fade cannot hide it.
    const unsigned number = ++m_hilightCounter;

    // The same walk coming through again while its highlight is still visible has crossed itself,
    // so the PLUS cell replaces the single route.
    PathCell choice = (walkNumber != m_lastWalkNumber || !m_pathDisplay->visible())
                          ? pathCellFor(entrySide, exitSide)
                          : PathCell{PLUS, 0};
    // The cells lie side by side, 128 wide: cell 2 starts at x = 256.
    m_cellWindow.moveLeft(choice.cell * 128);
    // Our own picture: the shared sheet is only read.
    m_pathDisplay->bitmapData()->copyPixels(*m_pathsSheet, m_cellWindow, QPoint(0, 0));
    m_pathContainer->setRotation(choice.angle);
    m_lastWalkNumber = walkNumber;
    m_pathDisplay->setAlpha(0);
    m_pathDisplay->setVisible(true);

    if (!m_pathContainer->parent()) {
        m_content->addChildAt(m_pathContainer, getPathDepth());
        // The container's origin sits at the centre of the piece and the picture is moved back by
        // half its size, so a rotation turns the cell about its middle.
        m_pathContainer->setPosition(64, 64);
        m_pathContainer->addChild(m_pathDisplay);
        m_pathDisplay->setPosition(-64, -64);
    }

    runtime::TweenVars in;
    in.alpha = 1;
    runtime::Tween::to(m_pathDisplay, 0.2, std::move(in));
    if (!hold) {
        runtime::TweenVars out;
        out.alpha = 0;
        // Has to exceed the 0.2 seconds of the fade-in, since both tweens drive the same alpha.
        // The highlight is gone after 0.8 + 0.7 = 1.5 seconds.
        out.delay = 0.8;
        std::weak_ptr<runtime::EventDispatcher> self = weak_from_this();
        out.onComplete = [self, this, number] {
            // The piece may be gone by the time the tween ends; this is used only while it still
            // exists.
            if (!self.expired())
                onHilightComplete(number);
        };
        runtime::Tween::to(m_pathDisplay, 0.7, std::move(out));
    }
}

void PipePiece::onHilightComplete(unsigned hilightNumber)
{
    if (hilightNumber == m_hilightCounter)
        removePathHilight();
}

int PipePiece::getPathDepth() const
{
    if (!m_content || !m_glassDisplay)
        return 0;
    const int index = m_content->getChildIndex(m_glassDisplay.get());
    // Inserting at the glass's index puts the path right under the glass and above the liquid. If
    // the glass is not in the container, the path goes on top.
    return index < 0 ? m_content->numChildren() : index;
}

void PipePiece::shutdown()
{
    // First of all, so that no frame step meets the pictures released below.
    setFrameHandler({});
    m_swallowing = false;
    if (m_thicknessTween) {
        const runtime::TweenHandle swell = std::move(m_thicknessTween);
        // Stopped without completing, since there is no fill left to show at full thickness.
        swell->kill(false);
    }
    for (const runtime::BitmapPtr& display : {m_liquidDisplay, m_glassDisplay}) {
        if (!display)
            continue;
        runtime::Tween::killTweensOf(display.get());
        display->setFilters({});
    }
    // Needs m_pathDisplay to stop its fades, so it comes before the resets below.
    GamePiece::shutdown();
    m_fullSource.reset();
    m_mask.reset();
    if (m_content) {
        m_content->removeChild(m_liquidDisplay.get());
        m_content->removeChild(m_glassDisplay.get());
        m_content->removeChild(m_pathContainer.get());
    }
    if (m_pathDisplay)
        m_pathContainer->removeChild(m_pathDisplay.get());
    if (m_content)
        removeChild(m_content.get());
    // With these empty, a later highlight returns early and a second shutdown finds nothing left
    // to release.
    m_liquidDisplay.reset();
    m_glassDisplay.reset();
    m_pathDisplay.reset();
    m_content.reset();
}

} // namespace flumora
