#include "flumora/display/entities/Rainbow.h"
#include "runtime/Shape.h"
#include "flumora/utils/FilterUtil.h"
#include "flumora/utils/Numbers.h"

namespace flumora {

namespace {

constexpr double FADE_TIME = 0.9;
constexpr double OVERHANG = 15;

} // namespace

const runtime::GlowFilter Rainbow::GLOW_FILTER{0xFFFF9D, 0.9, 8, 8, 2, 1};

Rainbow::Rainbow(const runtime::Rect& rect)
{
    setMouseEnabled(false);
    setMouseChildren(false);

    // Baked again, as sharp, when the window's scale changes.
    const auto baked = runtime::BitmapData::withRecipe([rect, thickness = thickness] {
        runtime::Shape scratch;
        const double startX = 60, startY = rect.bottom() + 100;
        const double endX = rect.width(), endY = 152;
        const double controlX = 50, controlY = 70;
        for (std::size_t i = 0; i < RAY_COLORS.size(); ++i) {
            const double drop = thickness * static_cast<double>(i);
            scratch.graphics().lineStyle(thickness, RAY_COLORS[i], 1);
            scratch.graphics().moveTo(startX, startY + drop);
            scratch.graphics().curveTo(controlX, controlY, endX, endY + drop);
        }
        // Baked from the drawing's own origin over its size, so the low start of the bands and
        // the far right of the arcs fall outside the picture.
        return FilterUtil::getFilteredDisplayObject(scratch, GLOW_FILTER, true);
    });
    m_picture = std::make_shared<runtime::Bitmap>(baked, true, true);
    m_picture->setMouseEnabled(false);
    m_picture->setPosition(rect.right() - m_picture->width() + OVERHANG, rect.bottom() - m_picture->height() + OVERHANG);
    addChild(m_picture);
}

void Rainbow::start(double delay)
{
    if (m_fade)
        m_fade->kill();
    setAlpha(0);
    runtime::TweenVars vars;
    vars.alpha = 1;
    vars.delay = Numbers::toUint(delay);
    vars.ease = runtime::Ease::strongIn();
    m_fade = runtime::Tween::to(sharedFromThis(), FADE_TIME, std::move(vars));
}

void Rainbow::shutdown()
{
    if (m_fade) {
        m_fade->kill();
        m_fade.reset();
    }
    runtime::Tween::killTweensOf(static_cast<runtime::DisplayObject*>(this));
    setFilters({});
}

} // namespace flumora
