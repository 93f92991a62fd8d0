/*
 * Shows text in a box of fixed size with filters applied to the live field. The constructor and
 * setText both get their markup from infoHtml, so a new text keeps the style.
 */
#include "flumora/display/ui/TextButtonInfo.h"
#include "flumora/display/FontLibrary.h"
#include "vozevozeruvu/display/TextFactory.h"

namespace flumora {

const runtime::GlowFilter TextButtonInfo::STROKE_FILTER(0x050D2B, 1, 8, 8, 16, 1);
const runtime::DropShadowFilter TextButtonInfo::SHADOW_FILTER(4, 0, 0x000000, 0.5, 16, 16, 1, 1);

namespace {

QString infoHtml(const QString& text)
{
    return vozevozeruvu::TextFactory::getHtmlText(text, TextButtonInfo::TEXT_SIZE, 0xFFFFFF, true, false,
                                                  QString(FontLibrary::neuropol), QStringLiteral("right"));
}

} // namespace

TextButtonInfo::TextButtonInfo()
{
    m_txtInfo = vozevozeruvu::TextFactory::createTextField(infoHtml(QStringLiteral("hello")), TEXT_SIZE, 0xFFFFFF,
                                                           true, false);
    // Autosizing goes off before the size is set; otherwise the field would fit itself to its text
    // instead of keeping the box.
    m_txtInfo->setAutoSize(runtime::TextField::AutoSize::None);
    m_txtInfo->setMultiline(true);
    m_txtInfo->setWidth(BOX_WIDTH);
    m_txtInfo->setHeight(BOX_HEIGHT);
    // Clones keep the field's filters separate from the shared constants.
    m_txtInfo->setFilters({STROKE_FILTER.clone(), SHADOW_FILTER.clone()});
    addChild(m_txtInfo);
    setMouseEnabled(false);
    setMouseChildren(false);
}

void TextButtonInfo::setText(const QString& text)
{
    m_txtInfo->setHtmlText(infoHtml(text));
}

} // namespace flumora
