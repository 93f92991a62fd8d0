#include "flumora/display/Color.h"
#include "flumora/utils/FilterUtil.h"
#include "flumora/utils/FilteredBitmapData.h"

namespace flumora {

std::vector<const Color*> Color::getColors()
{
    return {&GREEN, &GREY, &ORANGE, &RED, &VIOLET, &WHITE, &YELLOW, &BLUE};
}

const Color* Color::byName(const QString& name)
{
    for (const Color* c : getColors()) {
        if (name == QLatin1String(c->m_name))
            return c;
    }
    return nullptr;
}

runtime::ColorMatrixVars Color::asMatrixProps() const
{
    runtime::ColorMatrixVars vars;
    vars.saturation = m_saturation;
    vars.brightness = m_brightness;
    vars.hue = m_hue;
    return vars;
}

runtime::ColorMatrixFilter::Matrix Color::tintMatrix() const
{
    // The tween engine's colour-matrix property builds its matrix by the same rule, so a star
    // tweened to a colour ends looking exactly like a pipe baked in it.
    return runtime::ColorMatrixFilter::fromHueSaturationBrightness(m_hue, m_saturation, m_brightness);
}

std::shared_ptr<runtime::ColorMatrixFilter> Color::asFilter() const
{
    return std::make_shared<runtime::ColorMatrixFilter>(tintMatrix());
}

QString Color::asColorBlindString() const
{
    return m_colorBlindLetter ? QString(QLatin1Char(m_colorBlindLetter)) : QStringLiteral("?");
}

std::shared_ptr<FilteredBitmapData> Color::getBitmapWithColorFilter(const vozevozeruvu::Asset& asset) const
{
    return FilterUtil::getFilteredBitmap(asset, *asFilter(), name());
}

QString Color::toString() const
{
    return QStringLiteral("Color(name=") + name() + QLatin1Char(')');
}

} // namespace flumora
