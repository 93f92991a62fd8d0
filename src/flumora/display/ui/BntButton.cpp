/*
 * Draws a text label that acts as a button: the pointer's entering and leaving rewrite the label
 * in another colour, and a click becomes a UIEvent on the button itself. The constructor and
 * render() use the same text settings, so only the colour changes.
 */
#include "flumora/display/ui/BntButton.h"
#include "BuildSettings.h"
#include "flumora/display/FontLibrary.h"
#include "flumora/events/UIEvent.h"
#include "runtime/MouseEvent.h"
#include "vozevozeruvu/display/TextFactory.h"

namespace flumora {

const runtime::GlowFilter BntButton::STROKE_FILTER(0x050D2B, 1, 8, 8, 16, 1);
const runtime::DropShadowFilter BntButton::SHADOW_FILTER(4, 0, 0x000000, 0.5, 16, 16, 1, 1);

BntButton::BntButton() : m_label(QString::fromUtf8(buildsettings::SITE_URL))
{
    // Escaped because the text is placed inside HTML: an "&" in the label becomes "&amp;" and
    // shows as itself.
    m_txtLabel = vozevozeruvu::TextFactory::createTextField(
        vozevozeruvu::TextFactory::getHtmlText(m_label.toHtmlEscaped(), TEXT_SIZE, OFF_COLOR, true, false,
                                               QString(FontLibrary::neuropol)),
        TEXT_SIZE, OFF_COLOR, true, false);
    // Live, not baked: the label changes colour under the pointer.
    m_txtLabel->setFilters({STROKE_FILTER.clone(), SHADOW_FILTER.clone()});
    addChild(m_txtLabel);

    setButtonMode(true);
    setUseHandCursor(true);
    // The label takes no mouse events of its own, so the button is the target wherever the pointer
    // touches it.
    setMouseChildren(false);

    addEventListener(runtime::MouseEvent::ROLL_OVER, [this](runtime::Event&) { render(ON_COLOR); });
    addEventListener(runtime::MouseEvent::ROLL_OUT, [this](runtime::Event&) { render(OFF_COLOR); });
    addEventListener(runtime::MouseEvent::CLICK, [this](runtime::Event&) {
        UIEvent e(UIEvent::BUTTON_SELECT, false, false, ACTION);
        dispatchEvent(e);
    });
}

void BntButton::render(std::uint32_t color)
{
    // Setting the HTML replaces the formatting too, so size, weight and font are passed again
    // along with the colour.
    m_txtLabel->setHtmlText(vozevozeruvu::TextFactory::getHtmlText(m_label.toHtmlEscaped(), TEXT_SIZE, color, true,
                                                                   false, QString(FontLibrary::neuropol)));
}

} // namespace flumora
