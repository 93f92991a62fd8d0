#include "flumora/display/StarField.h"
#include "runtime/Event.h"
#include "runtime/Random.h"

namespace flumora {

StarField::StarField(const runtime::Rect& rect, unsigned count, double pieceChance) : m_rect(rect)
{
    setPosition(rect.x() + rect.width() / 2, rect.y() + rect.height() / 2);
    setMouseEnabled(false);
    setMouseChildren(false);

    const double w = rect.width();
    const double h = rect.height();
    // The first half (rounded up) spreads over twice the rectangle, the rest over the rectangle.
    const unsigned wide = count - count / 2;
    m_stars.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        auto star = std::make_shared<StarFieldStar>(STAR_RADIUS, pieceChance);
        const double spreadX = i < wide ? w : w / 2;
        const double spreadY = i < wide ? h : h / 2;
        star->xPos = runtime::Random::range(-spreadX, spreadX);
        star->yPos = runtime::Random::range(-spreadY, spreadY);
        star->zDepth = runtime::Random::range(-1600, 400);
        star->rot = runtime::Random::range(-12, -6);
        // Shown where it belongs even before the first frame.
        project(*star);
        addChild(star);
        m_stars.push_back(std::move(star));
    }
    m_frame = listen(runtime::Event::ENTER_FRAME, [this](runtime::Event&) { onFrame(); });
}

StarField::~StarField()
{
    shutdown();
}

void StarField::shutdown()
{
    m_frame.reset();
}

bool StarField::project(StarFieldStar& star)
{
    const double divisor = PP_DIST - star.zDepth;
    // Right at the eye the projection has no scale: the star sits this frame out.
    if (divisor == 0) {
        star.setVisible(false);
        return false;
    }
    const double k = PP_DIST / divisor;
    star.setPosition(star.xPos * k, star.yPos * k);
    star.setScale(k);
    // Far stars fade, near ones are opaque; past the eye k is negative, so they vanish.
    star.setAlpha(k + 0.2);
    star.setVisible(true);
    return true;
}

void StarField::onFrame()
{
    const double wrapAt = m_rect.height();
    for (const StarFieldStarPtr& star : m_stars) {
        star->setRotation(star->rotation() + star->rot);
        project(*star);
        star->zDepth += SPEED;
        if (star->zDepth > wrapAt)
            star->zDepth -= DEPTH_WRAP;
    }
}

} // namespace flumora
