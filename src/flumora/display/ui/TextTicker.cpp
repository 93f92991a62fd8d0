#include "display/ui/TextTicker.h"
#include "display/FontLibrary.h"
#include "utils/FilterUtil.h"
#include "vozevozeruvu/display/TextFactory.h"

namespace flumora {

const runtime::GlowFilter TextTicker::STROKE_FILTER(0x050D2B, 1, 4, 4, 16, 1);
const runtime::DropShadowFilter TextTicker::SHADOW_FILTER(4, 0, 0x000000, 0.5, 16, 16, 1, 1);

TextTicker::TextTicker(double width, const QString& text)
{
    auto field = vozevozeruvu::TextFactory::createTextField(
        vozevozeruvu::TextFactory::getHtmlText(text, TEXT_SIZE, 0xFFFFFF, true, false, QString(FontLibrary::neuropol),
                                               QStringLiteral("right")),
        TEXT_SIZE, 0xFFFFFF, true, false);
    const FilteredBitmapDataPtr outlined = FilterUtil::getFilteredDisplayObject(*field, STROKE_FILTER, true, 2);
    const FilteredBitmapDataPtr baked = FilterUtil::getFilteredDisplayObject(*outlined, SHADOW_FILTER, true, 2);
    outlined->dispose();

    m_bmpInfo = std::make_shared<runtime::Bitmap>(baked, true, true);
    m_window = runtime::Rect(0, 0, width, baked->height());
    m_bmpInfo->setScrollRect(m_window);
    addChild(m_bmpInfo);

    setMouseEnabled(false);
    setMouseChildren(false);
    m_frameId = addEventListener(runtime::Event::ENTER_FRAME, [this](runtime::Event&) { step(); });
}

TextTicker::~TextTicker()
{
    removeEventListener(m_frameId);
}

void TextTicker::step()
{
    if (!m_bmpInfo || !m_bmpInfo->bitmapData())
        return;
    m_window.translate(1, 0);
    if (m_window.x() >= m_bmpInfo->bitmapData()->width() - m_window.width())
        m_window.moveLeft(0);
    m_bmpInfo->setScrollRect(m_window);
}

void TextTicker::setText(const QString&)
{
}

void TextTicker::shutdown()
{
    removeEventListener(m_frameId);
    m_frameId = 0;
    if (m_bmpInfo) {
        removeChild(m_bmpInfo.get());
        if (m_bmpInfo->bitmapData())
            m_bmpInfo->bitmapData()->dispose();
        m_bmpInfo.reset();
    }
}

} // namespace flumora
