#include "flumora/display/entities/Tile.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/Color.h"
#include "flumora/display/FontLibrary.h"
#include "flumora/display/entities/Emitter.h"
#include "flumora/display/entities/FlowTimer.h"
#include "flumora/display/entities/GamePiece.h"
#include "flumora/display/entities/GamePieceFactory.h"
#include "flumora/display/entities/PieceShape.h"
#include "flumora/display/entities/PieceType.h"
#include "flumora/display/entities/ScoreBlurb.h"
#include "flumora/display/entities/Side.h"
#include "flumora/events/FillEvent.h"
#include "flumora/events/TileEvent.h"
#include "flumora/events/UIEvent.h"
#include "runtime/Event.h"
#include "vozevozeruvu/display/BitmapLibraryManager.h"
#include "vozevozeruvu/display/TextFactory.h"
#include "vozevozeruvu/utils/EventLatch.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace flumora {

namespace {

constexpr double BASE = 128; // the pieces' art cell

// A number of quarter turns taken into 0 to 3.
int wrapQuarters(int quarters)
{
    return ((quarters % 4) + 4) % 4;
}

// The near edge of a span drawn `length` × k long in place of the one from `low` to `high`: it
// grows from whichever end lies nearer `middle`, away from it.
double grownFrom(double low, double high, double length, double k, double middle)
{
    return std::abs(low - middle) <= std::abs(high - middle) ? low : high - length * k;
}

} // namespace

const QHash<QString, Tile::Ports>& Tile::PortType()
{
    static const QHash<QString, Ports> table{
        {PieceShape::ELBOW, {true, true, false, false}},
        {PieceShape::STRAIGHT, {true, false, true, false}},
        {PieceShape::CROSS, {true, true, true, true}},
        {PieceShape::SPIGOT, {false, false, true, false}},
        {PieceShape::BLOCK, {false, false, false, false}},
        {QStringLiteral("Drain"), {false, false, true, false}},
    };
    return table;
}

Tile::Tile(QString type_, QString shape_, bool isMoveable_, bool canRotate_, bool isGate_, bool isFreeze_,
           bool isMagic_, const Color* pipeColor_, const Color* liquidColor_, const Color* secondaryColor_,
           double liquidSpeed_)
    : type(std::move(type_)), shape(std::move(shape_)), liquidSpeed(liquidSpeed_), isMoveable(isMoveable_),
      canRotate(canRotate_), isGate(isGate_), isFreeze(isFreeze_), isMagic(isMagic_)
{
    // An unknown shape has no open side.
    m_ports = PortType().value(shape, Ports{});

    m_container = std::make_shared<runtime::Sprite>();
    m_piece = GamePieceFactory::createGamePiece(type, shape);
    if (m_piece)
        m_container->addChild(m_piece);

    if (liquidColor_)
        setLiquidColor(liquidColor_);
    if (secondaryColor_)
        setSecondaryColor(secondaryColor_);
    if (pipeColor_)
        setPipeColor(pipeColor_);

    if (m_piece) {
        m_pieceListener = m_piece->listen(FillEvent::FILL_COMPLETE, [this](runtime::Event&) {
            TileEvent exit(m_exitSide, TileEvent::EXIT);
            dispatchEvent(exit);
        });
        m_attachment = m_piece->getAttachment();
    }
    addChild(m_container);
    // The sign goes above the piece: a source turned up would otherwise cover it with its own pipe.
    if (m_attachment) {
        m_attachmentBase = runtime::Point(m_attachment->x(), m_attachment->y());
        m_attachmentArt = m_attachment->getBounds(m_attachment.get());
        addChild(m_attachment);
    }

    m_whiteGlow = std::make_shared<runtime::Bitmap>(
        vozevozeruvu::BitmapLibraryManager::getBitmapData(AssetLibrary::WhiteGlow), true, true);
    m_greenGlow = std::make_shared<runtime::Bitmap>(
        vozevozeruvu::BitmapLibraryManager::getBitmapData(AssetLibrary::GreenGlow), true, true);
}

Tile::~Tile()
{
    if (m_turnTween)
        m_turnTween->kill(false);
}

// --- turning ---------------------------------------------------------------------------------------

void Tile::rotate(int turns, double duration)
{
    direction = static_cast<unsigned>(wrapQuarters(static_cast<int>(direction) + turns));

    const int quarter = wrapQuarters(turns);
    for (int i = 0; i < quarter; ++i) {
        const Ports old = m_ports;
        for (Side::Value side = Side::UP; side <= Side::LEFT; ++side)
            m_ports[(side + 1) % 4] = old[side];
    }

    // A turn that starts while another is still drawing aims past that one's target, so the
    // drawing always comes to rest on whole quarter turns.
    m_targetAngle += turns * 90.0;
    const bool turning = m_turnTween && m_turnTween->isActive();

    if (duration <= 0) {
        if (turning) {
            m_turnTween->kill(false);
            m_turnTween.reset();
        }
        setAngle(m_targetAngle);
        if (turning)
            finishTurns();
        return;
    }

    if (turning)
        m_turnTween->kill(false);
    ++m_pendingTurnEvents;

    runtime::TweenVars vars;
    vars.props.push_back(runtime::NumericProp{[this] { return m_angle; }, [this](double v) { setAngle(v); },
                                              m_targetAngle});
    vars.onComplete = [this] { finishTurns(); };
    m_turnTween = runtime::Tween::to(m_turnOwner.owner(), duration, std::move(vars));
}

void Tile::setAngle(double degrees)
{
    m_angle = degrees;
    m_container->setRotation(degrees);
}

void Tile::finishTurns()
{
    m_turnTween.reset();
    // One "rotatecomplete" for every animated turn that ended with this drawing.
    int pending = m_pendingTurnEvents;
    m_pendingTurnEvents = 0;
    auto keepAlive = weak_from_this().lock();
    while (pending-- > 0) {
        TileEvent done(0, TileEvent::ROTATE_COMPLETE);
        dispatchEvent(done);
    }
}

Side::Value Tile::relativeSide(Side::Value side) const
{
    if (side == Side::CENTER)
        return Side::CENTER;
    // Taken from the angle the container is turning to, so a turn in progress counts as done.
    int q = static_cast<int>(std::ceil(m_targetAngle / 90.0 - 1e-9));
    if (q < 0)
        q += 4;
    return static_cast<Side::Value>(wrapQuarters(static_cast<int>(side) - q));
}

bool Tile::port(Side::Value side) const
{
    return side < m_ports.size() && m_ports[side];
}

// --- the flow --------------------------------------------------------------------------------------

Side::Value Tile::getExitSide(Side::Value entrySide) const
{
    // Entered at its centre, a tile with an open port lets the liquid out through the first one;
    // that exit stands even for a portal (the partner of the one that swallowed the liquid).
    if (entrySide == Side::CENTER) {
        for (Side::Value side = Side::UP; side <= Side::LEFT; ++side)
            if (port(side))
                return side;
    }
    Side::Value exit = m_exitSide;
    if (entrySide != Side::CENTER) {
        const Side::Value opposite = (entrySide + 2) % 4;
        if (port(opposite)) {
            exit = opposite;
        } else {
            for (Side::Value side = Side::UP; side <= Side::LEFT; ++side) {
                if (side != entrySide && port(side)) {
                    exit = side;
                    break;
                }
            }
        }
    }
    // Drains and portals swallow the liquid, also when a file gives them no open port at all.
    if (type == PieceType::DRAIN || type == PieceType::PORTAL)
        exit = Side::CENTER;
    return exit;
}

bool Tile::canFillFromSide(Side::Value side) const
{
    return side == Side::CENTER || port(side);
}

bool Tile::startFilling(Side::Value side)
{
    // A refused entry leaves the tile as it was: one the liquid has already passed stays full.
    const bool filledBefore = hasFilled;
    hasFilled = true;
    canRotate = false;
    isMoveable = false;

    m_entrySide = side;
    m_exitSide = getExitSide(side);

    if (!canFillFromSide(side)) {
        hasFilled = filledBefore;
        return false;
    }

    raise();

    if (m_timer && !m_timerDone) {
        if (m_waitingForTimer)
            return true; // the countdown already runs; its end starts the fill
        m_waitingForTimer = true;
        auto weakSelf = std::weak_ptr<Tile>(std::static_pointer_cast<Tile>(sharedFromThis()));
        vozevozeruvu::EventLatch::create(*m_timer, runtime::Event::COMPLETE, [weakSelf] {
            auto self = weakSelf.lock();
            if (!self || !self->m_waitingForTimer)
                return;
            self->m_waitingForTimer = false;
            if (self->type == PieceType::SOURCE)
                vozevozeruvu::SoundManager::getInstance().playSound(AssetLibrary::TwistSound);
            self->startPieceFill();
        });
        m_timer->startCountdown();
        if (m_paused)
            m_timer->pause();
    } else {
        startPieceFill();
    }
    return true;
}

void Tile::startPieceFill()
{
    if (!m_piece)
        return;
    m_piece->startFilling(relativeSide(m_entrySide), relativeSide(m_exitSide), m_paused ? 0.0 : liquidSpeed);
}

void Tile::raise()
{
    if (auto* p = parent()) {
        p->setChildIndex(this, p->numChildren() - 1);
        restackSiblings(*p);
    }
}

void Tile::restackSiblings(runtime::DisplayObjectContainer& grid)
{
    // The start and goal signs reach over the neighbouring cells, so a neighbour raised for its
    // fill would cover them: signed tiles go back on top, and above them only tiles whose score
    // pop-up is still rising. Each group keeps its order.
    const std::vector<runtime::DisplayObjectPtr> children = grid.children();
    std::vector<const Tile*> withSign, popping;
    for (const auto& child : children) {
        const auto* tile = dynamic_cast<const Tile*>(child.get());
        if (!tile)
            continue;
        if (tile->m_blurb)
            popping.push_back(tile);
        else if (tile->m_attachment)
            withSign.push_back(tile);
    }
    for (const Tile* tile : withSign)
        grid.setChildIndex(tile, grid.numChildren() - 1);
    for (const Tile* tile : popping)
        grid.setChildIndex(tile, grid.numChildren() - 1);
}

// --- path highlight --------------------------------------------------------------------------------

void Tile::hilightPath(Side::Value entrySide, unsigned walk, bool hold)
{
    if (!m_piece)
        return;
    const Side::Value exit = getExitSide(entrySide);
    m_piece->hilightPath(relativeSide(entrySide), relativeSide(exit), walk, hold);
}

void Tile::removePathHilight()
{
    if (m_piece)
        m_piece->removePathHilight();
}

bool Tile::isEqualTo(const Tile& other) const
{
    if (other.shape != shape || other.type != type || other.canRotate != canRotate || other.isMoveable != isMoveable)
        return false;
    if (other.type == PieceType::DRAIN || other.type == PieceType::SOURCE)
        return true;
    if (other.shape == PieceShape::STRAIGHT)
        return direction % 2 == other.direction % 2;
    if (other.shape == PieceShape::CROSS)
        return true;
    return direction == other.direction;
}

// --- colours and speed -----------------------------------------------------------------------------

void Tile::setPipeColor(const Color* color, double n)
{
    if (m_piece)
        m_piece->setPipeColor(color, n);
    pipeColor = color;
}

void Tile::setLiquidColor(const Color* color, double n)
{
    if (m_piece)
        m_piece->setLiquidColor(color, n);
    liquidColor = color;
}

void Tile::setSecondaryColor(const Color* color, double n)
{
    if (m_piece)
        m_piece->setSecondaryColor(color, n);
    secondaryColor = color;
}

void Tile::setLiquidSpeed(double speed)
{
    if (!m_piece)
        return;
    liquidSpeed = speed;
    // A paused tile takes the new speed when it resumes.
    if (!m_paused)
        m_piece->setLiquidSpeed(speed);
}

void Tile::pause()
{
    if (!m_piece)
        return;
    m_paused = true;
    m_piece->setLiquidSpeed(0);
    if (m_timer)
        m_timer->pause();
    if (m_emitter)
        m_emitter->pause();
}

void Tile::unpause()
{
    if (!m_piece)
        return;
    m_paused = false;
    m_piece->setLiquidSpeed(liquidSpeed);
    if (m_timer)
        m_timer->unpause();
    if (m_emitter)
        m_emitter->unpause();
}

// --- layout ----------------------------------------------------------------------------------------

double Tile::scale() const
{
    return rect ? rect->width() / BASE : 1.0;
}

void Tile::setRect(const runtime::Rect& r)
{
    if (rect && *rect == r)
        return;
    rect = r;
    const double s = scale();
    if (m_piece) {
        m_piece->setScale(s);
        const double w = m_piece->width();
        const double h = m_piece->height();
        m_piece->setPosition(std::floor(-w / 2), std::floor(-h / 2));
        m_container->setPosition(std::floor(w / 2), std::floor(h / 2));
    }
    // Positions are kept in piece pixels, so a second size does not compound the first. A sign's
    // shift worked out for the old size no longer holds: the view works it out again.
    m_signShift = runtime::Point();
    placeSign();
    placeTimer();
    if (m_colorBlindLetter) {
        m_colorBlindLetter->setScale(s);
        placeColorBlindLetter();
    }
    m_whiteGlow->setScale(s);
    m_greenGlow->setScale(s);
}

void Tile::setGridPosition(int column, int row)
{
    gridPosition = QPoint(column, row);
}

runtime::Point Tile::getAbsolutePosition() const
{
    const auto* p = parent();
    if (!p) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan};
    }
    const double w = rect ? rect->width() : 0;
    const double h = rect ? rect->height() : 0;
    return {p->x() + x() + w / 2, p->y() + y() + h / 2};
}

// --- the sign and the watch -------------------------------------------------------------------------

void Tile::setMinLabelScale(double minScale)
{
    if (m_minLabelScale == minScale)
        return;
    m_minLabelScale = minScale;
    placeSign();
    placeTimer();
}

void Tile::setSignMirrored(bool on)
{
    if (m_signMirrored == on)
        return;
    m_signMirrored = on;
    placeSign();
}

void Tile::placeSign()
{
    if (!m_attachment)
        return;
    const double s = scale();
    const double k = std::max(s, m_minLabelScale);
    const double w = m_attachmentArt.width();
    const double h = m_attachmentArt.height();
    // Its place at the cell's scale and, drawn larger, grown from its corner nearest the cell's
    // middle, so that it reaches no further into its own cell.
    const double left = m_attachmentBase.x() * s;
    const double top = m_attachmentBase.y() * s;
    const double middle = BASE * s / 2;
    const double x = grownFrom(left, left + w * s, w, k, middle) + m_signShift.x();
    const double y = grownFrom(top, top + h * s, h, k, middle) + m_signShift.y();
    m_attachment->setScaleX(m_signMirrored ? -k : k);
    m_attachment->setScaleY(k);
    // Turned back about its own middle: it covers the same place.
    m_attachment->setPosition(m_signMirrored ? x + w * k : x, y);
}

void Tile::keepSignClearOf(const std::vector<runtime::Rect>& areas, const runtime::DisplayObject& space)
{
    if (!m_attachment)
        return;
    m_signShift = runtime::Point();
    placeSign();
    bool invertible = false;
    const runtime::Matrix toTile = space.concatenatedMatrix() * concatenatedMatrix().inverted(&invertible);
    if (!invertible)
        return;
    std::vector<runtime::Rect> inTile;
    for (const runtime::Rect& area : areas)
        inTile.push_back(toTile.mapRect(area));
    const runtime::Rect sign = signRect();
    // Pushed past each area it meets, one way; pushed into another, past that one too.
    constexpr double GAP = 2;
    const auto pushed = [&](const runtime::Point& way) {
        runtime::Rect moved = sign;
        for (bool again = true; again;) {
            again = false;
            for (const runtime::Rect& area : inTile) {
                if (!moved.intersects(area))
                    continue;
                const double dx = way.x() > 0 ? area.right() - moved.left() + GAP
                                  : way.x() < 0 ? area.left() - moved.right() - GAP
                                                : 0;
                const double dy = way.y() > 0 ? area.bottom() - moved.top() + GAP : 0;
                moved.translate(dx, dy);
                again = true;
            }
        }
        return moved.topLeft() - sign.topLeft();
    };
    // The shortest move down, left or right that leaves the tile's own middle uncovered; down
    // when each of them would cover it.
    const double half = BASE * scale() / 2;
    const runtime::Point middle(half, half);
    runtime::Point best = pushed(runtime::Point(0, 1));
    bool bestClear = !sign.translated(best).contains(middle);
    for (const runtime::Point& way : {runtime::Point(-1, 0), runtime::Point(1, 0)}) {
        const runtime::Point shift = pushed(way);
        const bool clear = !sign.translated(shift).contains(middle);
        const double length = std::hypot(shift.x(), shift.y());
        if ((clear && !bestClear) || (clear == bestClear && length < std::hypot(best.x(), best.y()))) {
            best = shift;
            bestClear = clear;
        }
    }
    m_signShift = best;
    placeSign();
}

void Tile::keepSignsClearOf(const std::vector<std::shared_ptr<Tile>>& tiles, std::vector<runtime::Rect> areas,
                            const runtime::DisplayObject& space)
{
    std::vector<std::shared_ptr<Tile>> signs;
    for (const auto& tile : tiles)
        if (tile && tile->m_attachment)
            signs.push_back(tile);
    const auto size = [](const Tile& tile) {
        const runtime::Rect r = tile.signRect();
        return r.width() * r.height();
    };
    std::stable_sort(signs.begin(), signs.end(), [&](const auto& a, const auto& b) { return size(*a) > size(*b); });
    for (const auto& tile : signs) {
        tile->keepSignClearOf(areas, space);
        bool invertible = false;
        const runtime::Matrix toSpace = tile->concatenatedMatrix() * space.concatenatedMatrix().inverted(&invertible);
        if (invertible)
            areas.push_back(toSpace.mapRect(tile->signRect()));
    }
}

runtime::Rect Tile::signRect() const
{
    return m_attachment ? m_attachment->getBounds(this) : runtime::Rect();
}

runtime::Rect Tile::timerRect() const
{
    return m_timer ? m_timer->getBounds(this) : runtime::Rect();
}

// --- overlays --------------------------------------------------------------------------------------

void Tile::placeTimer()
{
    if (!m_timer)
        return;
    // The watch keeps to a corner of the cell, scaled with it: the top left where it has always
    // stood, unless the liquid leaves by the top or the left; then a corner off that opening.
    // A corner where the watch would meet a sign (the tile's own or a neighbour's) is passed by.
    constexpr double NEAR = 20, FAR = BASE - 20;
    std::vector<runtime::Point> corners{{NEAR, NEAR}, {FAR, NEAR}};
    switch (getExitSide(Side::CENTER)) {
    case Side::UP:
        corners = {{NEAR, FAR}, {FAR, FAR}};
        break;
    case Side::RIGHT:
        corners = {{NEAR, NEAR}, {NEAR, FAR}};
        break;
    case Side::LEFT:
        corners = {{FAR, FAR}, {FAR, NEAR}};
        break;
    default:
        break;
    }
    std::vector<runtime::Rect> signs;
    if (const auto* grid = parent()) {
        for (const auto& child : grid->children())
            if (const auto* tile = dynamic_cast<const Tile*>(child.get()); tile && tile->m_attachment)
                signs.push_back(tile->signRect().translated(tile->x() - x(), tile->y() - y()));
    } else if (m_attachment) {
        signs.push_back(signRect());
    }

    const double s = scale();
    const double k = std::max(s, m_minLabelScale);
    // The watch is centred on the timer's origin.
    const runtime::Rect art = m_timer->watch() ? m_timer->watch()->getBounds(m_timer.get()) : runtime::Rect();
    const double middle = BASE * s / 2;
    const auto centreAt = [&](const runtime::Point& corner) {
        const double left = grownFrom((corner.x() + art.left()) * s, (corner.x() + art.right()) * s, art.width(), k, middle);
        const double top = grownFrom((corner.y() + art.top()) * s, (corner.y() + art.bottom()) * s, art.height(), k, middle);
        return runtime::Point(left - art.left() * k, top - art.top() * k);
    };
    runtime::Point at = centreAt(corners.front());
    for (const runtime::Point& corner : corners) {
        const runtime::Point centre = centreAt(corner);
        const runtime::Rect watch(centre.x() + art.left() * k, centre.y() + art.top() * k, art.width() * k,
                                  art.height() * k);
        if (std::none_of(signs.begin(), signs.end(), [&](const runtime::Rect& sign) { return sign.intersects(watch); })) {
            at = centre;
            break;
        }
    }
    m_timer->fitCell(k, at);
}

void Tile::createTimer(unsigned seconds, unsigned warningSeconds)
{
    removeTimer();
    m_timer = std::make_shared<FlowTimer>();
    m_timer->init(seconds, warningSeconds);
    placeTimer();
    // Nothing to count down: the fill does not wait.
    m_timerDone = seconds == 0;
    m_timerListener = m_timer->listen(runtime::Event::COMPLETE, [this](runtime::Event&) { m_timerDone = true; });
    addChild(m_timer);
    if (m_paused)
        m_timer->pause();
}

void Tile::removeTimer()
{
    if (!m_timer)
        return;
    auto timer = std::move(m_timer);
    m_timer.reset();
    m_timerListener.reset();
    m_timerDone = false;
    m_waitingForTimer = false;
    removeChild(timer.get());
    timer->shutdown();
}

void Tile::forceTimer()
{
    if (!m_timer)
        return;
    m_timer->hide();
    // Done for good, so a fill that starts later does not count down again.
    m_timerDone = true;
    if (m_waitingForTimer) {
        m_waitingForTimer = false;
        startPieceFill();
    }
}

void Tile::showScoreBlurb(int score)
{
    static const std::vector<const vozevozeruvu::Asset*> sounds{&AssetLibrary::BonusOneSound,
                                                                &AssetLibrary::BonusTwoSound};
    vozevozeruvu::SoundManager::getInstance().playRandomSound(sounds);

    auto blurb = std::make_shared<ScoreBlurb>(score);
    const double w = rect ? rect->width() : BASE;
    const double h = rect ? rect->height() : BASE;
    blurb->setPosition(w / 2, h / 2);
    addChild(blurb);
    m_blurb = blurb;
    raise();
    std::weak_ptr<ScoreBlurb> weakBlurb = blurb;
    vozevozeruvu::EventLatch::create(*blurb, UIEvent::SHOW_COMPLETE, [this, weakBlurb] {
        auto b = weakBlurb.lock();
        if (!b)
            return;
        removeChild(b.get());
        b->shutdown();
        if (m_blurb == b) {
            m_blurb.reset();
            if (auto* p = parent())
                restackSiblings(*p);
        }
    });
}

void Tile::erupt(Side::Value side)
{
    vozevozeruvu::SoundManager::getInstance().playSound(AssetLibrary::PourSound);

    const double w = rect ? rect->width() : BASE;
    const double h = rect ? rect->height() : BASE;
    // A tile without a liquid colour spills in the default liquid's blue.
    const std::uint32_t liquid = Emitter::spillColor(liquidColor);

    double px = std::floor(w / 2), py = std::floor(h / 2);
    double xForce = 0, yForce = 1;
    std::uint32_t color = 0x00FF00;
    switch (side) {
    case Side::LEFT:
        px = 0, py = std::floor(h / 2), xForce = -130, yForce = -10, color = liquid;
        break;
    case Side::RIGHT:
        px = w, py = std::floor(h / 2), xForce = 130, yForce = -10, color = liquid;
        break;
    case Side::UP:
        px = std::floor(w / 2), py = 0, xForce = 15, yForce = -20, color = liquid;
        break;
    case Side::DOWN:
        px = std::floor(w / 2), py = std::floor(h), xForce = 0, yForce = 1, color = liquid;
        break;
    default:
        break;
    }

    if (m_emitter) {
        removeChild(m_emitter.get());
        m_emitter->shutdown();
    }
    m_emitter = std::make_shared<Emitter>();
    m_emitter->setPosition(px, py);
    addChildAt(m_emitter, 0);
    m_emitter->emitStream(2, xForce, yForce, 0.98, 0.9, color);
    if (m_paused)
        m_emitter->pause();
}

void Tile::setColorBlindMode(bool on)
{
    if (!on || !pipeColor) {
        // Without a pipe colour there is no letter to show.
        if (m_colorBlindLetter) {
            removeChild(m_colorBlindLetter.get());
            m_colorBlindLetter.reset();
        }
        return;
    }
    const QString html = vozevozeruvu::TextFactory::getHtmlText(pipeColor->asColorBlindString(), 40, 0xFFFFFF, true,
                                                                false, QString(FontLibrary::neuropol));
    if (!m_colorBlindLetter) {
        m_colorBlindLetter = vozevozeruvu::TextFactory::createTextField(html, 40, 0xFFFFFF, true);
        m_colorBlindLetter->setFilters({std::make_shared<runtime::GlowFilter>(0x050D2B, 1, 8, 8, 16, 1)});
        if (rect)
            m_colorBlindLetter->setScale(scale());
        m_colorBlindLetter->setHtmlText(html);
        placeColorBlindLetter();
        addChild(m_colorBlindLetter);
    }
    m_colorBlindLetter->setHtmlText(html);
}

void Tile::placeColorBlindLetter()
{
    if (!m_colorBlindLetter)
        return;
    // The cell's size, not the tile's bounds (which the letter and glows would widen).
    const double w = rect ? rect->width() : (m_piece ? m_piece->width() : BASE);
    const double h = rect ? rect->height() : (m_piece ? m_piece->height() : BASE);
    m_colorBlindLetter->setPosition(std::floor(w / 2 - m_colorBlindLetter->width() / 2),
                                    std::floor(h / 2 - m_colorBlindLetter->height() / 2));
}

// --- glow states -----------------------------------------------------------------------------------

void Tile::showGlow(const runtime::BitmapPtr& glow)
{
    // The glow art is one 128 cell; on a smaller cell it would spill over the neighbours.
    glow->setScale(scale());
    glow->setPosition(0, 0);
    addChild(glow);
}

void Tile::hideGlow(const runtime::BitmapPtr& glow)
{
    if (glow->parent() == this)
        removeChild(glow.get());
}

void Tile::setAccented(bool on)
{
    if (on) {
        hideGlow(m_whiteGlow);
        showGlow(m_greenGlow);
    } else if (m_hilighted) {
        hideGlow(m_greenGlow);
        showGlow(m_whiteGlow);
    } else {
        hideGlow(m_whiteGlow);
        hideGlow(m_greenGlow);
    }
    m_accented = on;
}

void Tile::setHilighted(bool on)
{
    if (on) {
        hideGlow(m_greenGlow);
        showGlow(m_whiteGlow);
    } else if (m_accented) {
        hideGlow(m_whiteGlow);
        showGlow(m_greenGlow);
    } else if (!m_selected) {
        hideGlow(m_whiteGlow);
        hideGlow(m_greenGlow);
    }
    m_hilighted = on;
}

void Tile::setSelected(bool on)
{
    if (on) {
        hideGlow(m_greenGlow);
        showGlow(m_whiteGlow);
    } else if (!m_hilighted) {
        hideGlow(m_whiteGlow);
        hideGlow(m_greenGlow);
    }
    m_selected = on;
}

// --- teardown --------------------------------------------------------------------------------------

void Tile::shutdown()
{
    m_pieceListener.reset();
    if (m_turnTween) {
        m_turnTween->kill(false);
        m_turnTween.reset();
    }
    m_pendingTurnEvents = 0;
    if (m_emitter) {
        removeChild(m_emitter.get());
        m_emitter->shutdown();
        m_emitter.reset();
    }
    removeTimer();
    if (m_blurb) {
        removeChild(m_blurb.get());
        m_blurb->shutdown();
        m_blurb.reset();
    }
    if (m_attachment) {
        removeChild(m_attachment.get());
        m_attachment.reset();
    }
    if (m_colorBlindLetter) {
        removeChild(m_colorBlindLetter.get());
        m_colorBlindLetter.reset();
    }
    if (m_piece) {
        m_piece->shutdown();
        m_container->removeChild(m_piece.get());
        m_piece.reset();
    }
    removeChild(m_container.get());
}

} // namespace flumora
