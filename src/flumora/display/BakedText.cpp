#include "display/BakedText.h"
#include "display/FontLibrary.h"
#include "utils/FilterUtil.h"
#include "vozevozeruvu/display/TextFactory.h"

namespace flumora {

runtime::BitmapPtr BakedText::make(const QString& text, double size, std::uint32_t color,
                                   const runtime::GlowFilter& stroke, const runtime::DropShadowFilter& shadow,
                                   const QString& align, double* textWidth)
{
    const QString html = vozevozeruvu::TextFactory::getHtmlText(text, size, color, true, false,
                                                                QString(FontLibrary::neuropol), align);
    const runtime::TextFieldPtr field = vozevozeruvu::TextFactory::createTextField(html, size, color, true, false);
    if (textWidth)
        *textWidth = field->width();
    const FilteredBitmapDataPtr outlined = FilterUtil::getFilteredDisplayObject(*field, stroke, true, 2);
    const FilteredBitmapDataPtr baked = FilterUtil::getFilteredDisplayObject(*outlined, shadow, true, 2);
    outlined->dispose();
    return std::make_shared<runtime::Bitmap>(baked, true, true);
}

} // namespace flumora
