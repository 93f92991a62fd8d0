/*
 * Turns lines of HTML text into pictures that can be redrawn later. Both functions build a
 * temporary text field, have FilterUtil filter it into bitmap data, and attach a recipe that
 * repeats those steps with copied arguments. `make` first passes its text through getHtmlText for
 * face and alignment; `outlined` uses the HTML it is given.
 */
#include "flumora/display/BakedText.h"
#include "flumora/display/FontLibrary.h"
#include "flumora/utils/FilterUtil.h"
#include "vozevozeruvu/display/TextFactory.h"

namespace flumora {

namespace {

FilteredBitmapDataPtr bake(const QString& html, double size, std::uint32_t color, const runtime::GlowFilter& stroke,
                           const runtime::DropShadowFilter& shadow, double* textWidth)
{
    const runtime::TextFieldPtr field = vozevozeruvu::TextFactory::createTextField(html, size, color, true, false);
    if (textWidth)
        *textWidth = field->width();
    return FilterUtil::bakeLabel(*field, stroke, shadow);
}

} // namespace

runtime::BitmapPtr BakedText::make(const QString& text, double size, std::uint32_t color,
                                   const runtime::GlowFilter& stroke, const runtime::DropShadowFilter& shadow,
                                   const QString& align, double* textWidth)
{
    const QString html = vozevozeruvu::TextFactory::getHtmlText(text, size, color, true, false,
                                                                QString(FontLibrary::neuropol), align);
    // The width is reported by this first bake only. The recipe may run long after the caller's
    // `textWidth` has gone, so it passes null.
    const FilteredBitmapDataPtr baked = bake(html, size, color, stroke, shadow, textWidth);
    // Baked again, as sharp, when the window's scale changes.
    baked->setRecipe([html, size, color, stroke, shadow] { return bake(html, size, color, stroke, shadow, nullptr); });
    return std::make_shared<runtime::Bitmap>(baked, true, true);
}

FilteredBitmapDataPtr BakedText::outlined(const QString& html, double size, std::uint32_t color,
                                          const runtime::GlowFilter& stroke)
{
    // Captured by value, since the recipe outlives this call and its reference parameters.
    return runtime::BitmapData::withRecipe([html, size, color, stroke] {
        const runtime::TextFieldPtr field = vozevozeruvu::TextFactory::createTextField(html, size, color, true);
        return FilterUtil::getFilteredDisplayObject(*field, stroke, true, 2);
    });
}

} // namespace flumora
