/*
 * Stacks a text field on a shared background picture and swaps a glow filter in and out as the
 * pointer enters and leaves. The constructor and setLabel() both go through render(), which makes
 * the field the first time, later only changes its text, and ends by placing it again. shutdown()
 * lets go of both children, and the button is not refilled afterwards.
 */
#include "flumora/display/ui/OvalButton.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/FontLibrary.h"
#include "runtime/MouseEvent.h"
#include "vozevozeruvu/display/BitmapLibraryManager.h"
#include "vozevozeruvu/display/TextFactory.h"

namespace flumora {

const runtime::GlowFilter OvalButton::OVER_GLOW(0xFFFFFF, 0.9, 8, 8, 2, 1);

OvalButton::OvalButton(const QString& label) : m_label(label)
{
    m_bmpBack = std::make_shared<runtime::Bitmap>(
        vozevozeruvu::BitmapLibraryManager::getBitmapData(AssetLibrary::WideButtonBitmap), true, true);
    addChild(m_bmpBack);

    render();
    addChild(m_txtLabel);

    setButtonMode(true);
    setUseHandCursor(true);
    setMouseChildren(false);

    // Both handlers replace the whole filter list, so a filter set from outside is lost at the
    // next roll over or roll out.
    m_pointer += listen(runtime::MouseEvent::ROLL_OVER, [this](runtime::Event&) { setFilters({OVER_GLOW.clone()}); });
    m_pointer += listen(runtime::MouseEvent::ROLL_OUT, [this](runtime::Event&) { setFilters({}); });
}

void OvalButton::render()
{
    const QString html = vozevozeruvu::TextFactory::getHtmlText(m_label, TEXT_SIZE, OFF_COLOR, true, false,
                                                                 QString(FontLibrary::neuropol), QStringLiteral("center"));
    if (!m_txtLabel) {
        m_txtLabel = vozevozeruvu::TextFactory::createTextField(html, TEXT_SIZE, OFF_COLOR, true, false);
        m_txtLabel->setAutoSize(runtime::TextField::AutoSize::Center);
    } else {
        m_txtLabel->setHtmlText(html);
    }
    placeLabel();
}

void OvalButton::placeLabel()
{
    const double backWidth = m_bmpBack ? m_bmpBack->width() : 0;
    const double backHeight = m_bmpBack ? m_bmpBack->height() : 0;
    // A picture 200 wide and a text 80 wide give x = 100 - 40 + 3 = 63. The width is that of the
    // current text, so the text has to be set before this runs.
    m_txtLabel->setX(backWidth / 2 - m_txtLabel->width() / 2 + 3);
    m_txtLabel->setY(backHeight / 2 - 12);
}

void OvalButton::setLabel(const QString& text)
{
    // After shutdown() there is no field: the call is ignored and m_label keeps the old text.
    if (!m_txtLabel)
        return;
    m_label = text;
    render();
}

void OvalButton::shutdown()
{
    m_pointer.clear();
    if (m_txtLabel) {
        m_txtLabel->setFilters({});
        removeChild(m_txtLabel.get());
        m_txtLabel.reset();
    }
    if (m_bmpBack) {
        removeChild(m_bmpBack.get());
        m_bmpBack.reset(); // the picture is shared: only let go of it
    }
    setFilters({});
}

} // namespace flumora
