/*
 * Puts a label over a coloured box and shows selection through the box's opacity alone. The row
 * reacts to no click itself; it only presents itself as one button for whoever listens.
 */
#include "flumora/display/ui/ListItem.h"
#include "flumora/display/FontLibrary.h"
#include "vozevozeruvu/display/TextFactory.h"

namespace flumora {

namespace {
constexpr std::uint32_t kBoxColor = 0x5995C1;
constexpr double kBoxAlpha = 0.9;
constexpr double kActiveAlpha = 1;
// Barely visible, but the box still catches the pointer.
constexpr double kInactiveAlpha = 0.01;
constexpr double kLabelSize = 18;
} // namespace

ListItem::ListItem(const QString& label, double width, double height) : m_label(label)
{
    m_backBox = std::make_shared<runtime::Shape>();
    m_backBox->graphics().beginFill(kBoxColor, kBoxAlpha);
    m_backBox->graphics().drawRect(0, 0, width, height);
    m_backBox->graphics().endFill();
    addChild(m_backBox);

    // Escaped because the result is read as HTML: a name such as "a<b" would otherwise be taken
    // for markup.
    const QString html = vozevozeruvu::TextFactory::getHtmlText(label.toHtmlEscaped(), kLabelSize, 0xFFFFFF, true,
                                                                false, QString(FontLibrary::neuropol));
    m_txtLabel = vozevozeruvu::TextFactory::createTextField(html, kLabelSize, 0xFFFFFF, true);
    m_txtLabel->setPosition(0, 0);
    addChild(m_txtLabel);

    setButtonMode(true);
    setUseHandCursor(true);
    // Makes the row itself the target of a click, not its label or box.
    setMouseChildren(false);
    setActive(false);
}

void ListItem::setActive(bool active)
{
    _isActive = active;
    // Multiplies with the fill's own 0.9, so a selected row shows at 0.9 and the others at 0.009.
    m_backBox->setAlpha(active ? kActiveAlpha : kInactiveAlpha);
}

} // namespace flumora
