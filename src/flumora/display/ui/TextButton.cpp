/*
 * Builds a button whose two looks lie on one baked sheet and switches between them by moving a
 * window over it. The constructor bakes the first label and derives the picture's position and the
 * press area from that bake; setLabel later swaps the sheet and leaves both where they are. Roll
 * events choose the look, and clicks and roll-overs play sounds. After shutdown, setLabel does
 * nothing.
 */
#include "flumora/display/ui/TextButton.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/FontLibrary.h"
#include "runtime/MouseEvent.h"
#include "runtime/Tween.h"
#include "flumora/utils/ButtonBehavior.h"
#include "flumora/utils/FilterUtil.h"
#include "vozevozeruvu/display/TextFactory.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include <cmath>

namespace flumora {

const runtime::GlowFilter TextButton::STROKE_FILTER(0x050D2B, 1, 8, 8, 16, 1);
const runtime::DropShadowFilter TextButton::SHADOW_FILTER(4, 0, 0x000000, 0.5, 16, 16, 1, 1);

const runtime::BitmapDataPtr& TextButton::HIT_BMP()
{
    static const runtime::BitmapDataPtr picture = std::make_shared<runtime::BitmapData>(1, 1, false, 0xFF000000);
    return picture;
}

// The default size of 31 gives 31 * 1.25 = 38.75, so a font size of 38.
TextButton::TextButton(const QString& label, double size, std::uint32_t offColor)
    : m_label(label), m_fontSize(static_cast<int>(std::floor(size * 1.25))), m_offColor(offColor)
{
    // The first label fixes where the picture sits and where the button can be pressed.
    const Sheet first = makeSheet(m_label, m_fontSize, m_offColor);
    useSheet(first);
    m_hitRect = first.hitRect;
    // The bake has two nested passes, so the text's inset in the sheet is the sum of both offsets.
    // With insets of 8 and 16, for example, the picture goes to x -24.
    m_shadowOffset = first.shadowOffset;

    m_view = std::make_shared<runtime::Bitmap>(m_sheet, true, true);
    // The bare text's top-left corner falls on the button's origin.
    m_view->setX(-m_hitRect.x() - m_shadowOffset.x());
    m_view->setY(-m_hitRect.y() - m_shadowOffset.y());
    showState(false);
    addChild(m_view);

    auto hitBitmap = std::make_shared<runtime::Bitmap>(HIT_BMP());
    // Scaling a one-pixel picture by a number makes it that many pixels large. A text 100 wide
    // gives an area 104 wide, and starting it at x -2 leaves a margin of 2 on either side.
    hitBitmap->setScaleX(m_hitRect.width() + 4);
    hitBitmap->setScaleY(first.firstLineAscent + 4);
    m_hitSprite = std::make_shared<runtime::Sprite>();
    m_hitSprite->addChild(hitBitmap);
    m_hitSprite->setPosition(-2, m_shadowOffset.y() - 2);
    // Hidden because it serves only for pointer tests and for getBounds.
    m_hitSprite->setVisible(false);
    addChild(m_hitSprite);
    setHitArea(m_hitSprite);

    setButtonMode(true);
    setUseHandCursor(true);
    setMouseChildren(false);

    m_behavior = std::make_unique<ButtonBehavior>(*this);

    m_pointer += listen(runtime::MouseEvent::CLICK, [](runtime::Event&) {
        vozevozeruvu::SoundManager::getInstance().playSound(AssetLibrary::ClickOneSound);
    });
    m_pointer += listen(runtime::MouseEvent::ROLL_OVER, [this](runtime::Event&) {
        m_isOver = true;
        // No pop while the button is still flying in.
        if (!runtime::Tween::isTweening(this))
            vozevozeruvu::SoundManager::getInstance().playSound(AssetLibrary::PopTwoSound);
        showState(true);
    });
    m_pointer += listen(runtime::MouseEvent::ROLL_OUT, [this](runtime::Event&) {
        m_isOver = false;
        showState(false);
    });
}

TextButton::~TextButton()
{
    // Covers a button released without shutdown. After a shutdown this is a second call, so
    // destroy has to tolerate being repeated.
    if (m_behavior)
        m_behavior->destroy();
}

TextButton::Sheet TextButton::makeSheet(const QString& label, int fontSize, std::uint32_t offColor)
{
    auto html = [&](std::uint32_t color) {
        return vozevozeruvu::TextFactory::getHtmlText(label, fontSize, color, true, false, QString(FontLibrary::neuropol));
    };
    // One field, sized to this label, for both looks.
    const runtime::TextFieldPtr field =
        vozevozeruvu::TextFactory::createTextField(html(offColor), fontSize, offColor, true, false);
    Sheet sheet;
    sheet.firstLineAscent = field->firstLineAscent();
    const FilteredBitmapDataPtr normal = FilterUtil::bakeLabel(*field, STROKE_FILTER, SHADOW_FILTER, &sheet.hitRect);
    sheet.shadowOffset = normal->interactiveRect();
    field->setHtmlText(html(ON_COLOR));
    const FilteredBitmapDataPtr pressed = FilterUtil::bakeLabel(*field, STROKE_FILTER, SHADOW_FILTER);

    sheet.stateWidth = normal->width();
    sheet.stateHeight = normal->height();
    sheet.picture = std::make_shared<runtime::BitmapData>(normal->width(), normal->height() * 2, true, 0);
    sheet.picture->copyPixels(*normal, normal->rect(), QPoint(0, 0));
    // Both passes grow the text by the same amounts, so the pressed look is the same size.
    sheet.picture->copyPixels(*pressed, pressed->rect(), QPoint(0, normal->height()));
    // Both looks have been copied into the sheet by now, so these intermediate pictures are no
    // longer needed.
    normal->dispose();
    pressed->dispose();
    // The recipe captures its inputs by value and no button, so it doesn't depend on the button's
    // lifetime. It runs makeSheet again and keeps just the picture.
    sheet.picture->setRecipe([label, fontSize, offColor] { return makeSheet(label, fontSize, offColor).picture; });
    return sheet;
}

void TextButton::useSheet(const Sheet& sheet)
{
    m_sheet = sheet.picture;
    m_stateWidth = sheet.stateWidth;
    m_stateHeight = sheet.stateHeight;
}

void TextButton::showState(bool pressed)
{
    // Must be set before window() is called, which reads it to choose the look.
    m_showPressed = pressed;
    if (m_view)
        m_view->setScrollRect(window());
}

runtime::Rect TextButton::window() const
{
    // With looks 60 high, the normal window starts at y 0 and the pressed one at y 60, where
    // makeSheet placed that look.
    return runtime::Rect(0, m_showPressed ? m_stateHeight : 0, m_stateWidth, m_stateHeight);
}

runtime::Rect TextButton::getBounds(const runtime::DisplayObject* targetSpace) const
{
    if (!m_hitSprite)
        return {};
    return m_hitSprite->getBounds(targetSpace ? targetSpace : this);
}

double TextButton::unfilteredWidth() const
{
    return m_hitRect.width();
}

double TextButton::unfilteredHeight() const
{
    return m_fontSize;
}

void TextButton::setLabel(const QString& text)
{
    if (m_shutDown)
        return;
    if (m_sheet)
        m_sheet->dispose();
    m_label = text;
    useSheet(makeSheet(m_label, m_fontSize, m_offColor));
    if (m_view)
        m_view->setBitmapData(m_sheet);
    // The new label's looks may differ in size, so the window has to be computed again. Passing
    // m_isOver keeps the pressed look if the pointer is still over the button.
    showState(m_isOver);
}

void TextButton::shutdown()
{
    if (m_shutDown)
        return;
    // Set before anything is taken down, so a call that re-enters shutdown returns at once.
    m_shutDown = true;
    if (m_hitSprite) {
        setHitArea(nullptr);
        removeChild(m_hitSprite.get());
    }
    if (m_behavior)
        m_behavior->destroy();
    // The behaviour may be running this very call (a click handler); it is freed with the button.
    m_pointer.clear();
    if (m_sheet)
        m_sheet->dispose();
}

} // namespace flumora
