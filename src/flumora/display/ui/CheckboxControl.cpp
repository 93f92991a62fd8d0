/*
 * Draws a box in two ready-made versions, crossed and plain, at the same spot and shows one of
 * them at a time. A click flips the stored state through setChecked(), which also switches the
 * drawings, so state and picture change together.
 */
#include "flumora/display/ui/CheckboxControl.h"
#include "flumora/display/FontLibrary.h"
#include "runtime/MouseEvent.h"
#include "vozevozeruvu/display/TextFactory.h"

namespace flumora {

namespace {
constexpr double kOutline = 2;
constexpr double kFillAlpha = 0.4;
constexpr double kLabelSize = 17;
constexpr double kLabelX = 30;
constexpr double kLabelY = -3;

runtime::ShapePtr makeBox(bool crossed)
{
    const runtime::Rect& r = CheckboxControl::BOX_RECT;
    auto box = std::make_shared<runtime::Shape>();
    runtime::Graphics& g = box->graphics();
    g.lineStyle(kOutline, 0xFFFFFF);
    g.beginFill(0x000000, kFillAlpha);
    g.drawRect(r.x(), r.y(), r.width(), r.height());
    g.endFill();
    // Drawn after endFill(), so the diagonals are plain strokes in the outline's style: (0,0) to
    // (15,15) and (15,0) to (0,15).
    if (crossed) {
        g.moveTo(r.left(), r.top());
        g.lineTo(r.right(), r.bottom());
        g.moveTo(r.right(), r.top());
        g.lineTo(r.left(), r.bottom());
    }
    return box;
}
} // namespace

CheckboxControl::CheckboxControl(const QString& label)
{
    m_spriteOn = makeBox(true);
    m_spriteOff = makeBox(false);
    addChild(m_spriteOff);
    addChild(m_spriteOn);

    const QString html = vozevozeruvu::TextFactory::getHtmlText(label, kLabelSize, 0xFFFFFF, false, false,
                                                                QString(FontLibrary::neuropol));
    m_txtLabel = vozevozeruvu::TextFactory::createTextField(html, kLabelSize, 0xFFFFFF);
    m_txtLabel->setPosition(kLabelX, kLabelY);
    addChild(m_txtLabel);

    setButtonMode(true);
    setUseHandCursor(true);
    setMouseChildren(false);
    // Both drawings start out visible; this hides the crossed one.
    setChecked(false);

    // Registered first, so it runs before any click listener the owner adds.
    m_click = listen(runtime::MouseEvent::CLICK, [this](runtime::Event&) { setChecked(!m_checked); });
}

CheckboxControl::~CheckboxControl() = default;

// After shutdown() the drawings are gone, and the call then only records the state.
void CheckboxControl::setChecked(bool checked)
{
    m_checked = checked;
    if (m_spriteOn)
        m_spriteOn->setVisible(checked);
    if (m_spriteOff)
        m_spriteOff->setVisible(!checked);
}

// The click subscription goes first, so no click toggles a control that is being emptied. The null
// checks let a second call pass without effect.
void CheckboxControl::shutdown()
{
    m_click.reset();
    setFilters({});
    if (m_spriteOn)
        removeChild(m_spriteOn.get());
    if (m_spriteOff)
        removeChild(m_spriteOff.get());
    if (m_txtLabel)
        removeChild(m_txtLabel.get());
    m_spriteOn.reset();
    m_spriteOff.reset();
    m_txtLabel.reset();
}

} // namespace flumora
