/*
 * Draws a radio button from three children, a ring, a dot and a label, which the constructor
 * builds once. After that setActive changes just the flag and the dot's visibility, so switching
 * redraws nothing.
 */
#include "flumora/display/ui/RadioControl.h"
#include "flumora/display/FontLibrary.h"
#include "vozevozeruvu/display/TextFactory.h"

namespace flumora {

namespace {
// Ring and dot share this centre. The ring's path spans x 0 to 16 and y 4 to 20, which leaves 9
// pixels before the label at x 25.
constexpr double kCentreX = 8;
constexpr double kCentreY = 12;
constexpr double kRingRadius = 8;
constexpr double kRingLine = 1.5;
// Nearly clear, so the whole disc takes the pointer.
constexpr double kRingFillAlpha = 0.01;
constexpr double kDotRadius = 4;
constexpr double kDotLine = 1;
constexpr double kDotFillAlpha = 0.8;
constexpr double kLabelSize = 20;
constexpr double kLabelX = 25;
} // namespace

RadioControl::RadioControl(const QString& label, bool active)
{
    m_shapeCircle = std::make_shared<runtime::Shape>();
    m_shapeCircle->graphics().lineStyle(kRingLine, 0xFFFFFF);
    m_shapeCircle->graphics().beginFill(0xFFFFFF, kRingFillAlpha);
    m_shapeCircle->graphics().drawCircle(kCentreX, kCentreY, kRingRadius);
    m_shapeCircle->graphics().endFill();
    addChild(m_shapeCircle);

    m_shapeDot = std::make_shared<runtime::Shape>();
    m_shapeDot->graphics().lineStyle(kDotLine, 0xFFFFFF);
    m_shapeDot->graphics().beginFill(0xFFFFFF, kDotFillAlpha);
    m_shapeDot->graphics().drawCircle(kCentreX, kCentreY, kDotRadius);
    m_shapeDot->graphics().endFill();
    addChild(m_shapeDot);

    const QString html = vozevozeruvu::TextFactory::getHtmlText(label, kLabelSize, 0xFFFFFF, false, false,
                                                                QString(FontLibrary::neuropol));
    m_txtLabel = vozevozeruvu::TextFactory::createTextField(html, kLabelSize, 0xFFFFFF);
    m_txtLabel->setPosition(kLabelX, 0);
    addChild(m_txtLabel);

    setButtonMode(true);
    setUseHandCursor(true);
    // With its children out of the mouse's reach, the control itself is the target of a click on
    // them.
    setMouseChildren(false);
    // setActive dereferences m_shapeDot, so it can be called only after that shape is made.
    setActive(active);
}

void RadioControl::setActive(bool active)
{
    _active = active;
    m_shapeDot->setVisible(active);
}

} // namespace flumora
