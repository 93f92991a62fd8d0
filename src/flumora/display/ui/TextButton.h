#pragma once
#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/Filters.h"
#include "runtime/Sprite.h"
#include "runtime/TextField.h"
#include <QString>
#include <cstdint>
#include <memory>

namespace flumora {

class ButtonBehavior;

// The text-only touch button of the menus and screens. The label is baked once, outlined and
// shadowed, into a sheet holding the normal look above the pressed look; a window on the sheet
// shows one of them. Pressing shows the pressed look, releasing near the button clicks it, and
// hovering with a mouse does nothing (ButtonBehavior).
//
// Owners listen for runtime::MouseEvent::CLICK on the button (only the behaviour's synthetic
// clicks reach them), lay it out by getBounds / unfilteredWidth / unfilteredHeight, and must
// call shutdown() when done: the behaviour listens on the stage until then.
//
// The button's origin is the top-left corner of the bare text field; the outline and shadow
// reach beyond it.
class TextButton : public runtime::Sprite {
public:
    // The house outline and the house shadow.
    static const runtime::GlowFilter STROKE_FILTER;
    static const runtime::DropShadowFilter SHADOW_FILTER;
    static constexpr std::uint32_t OFF_COLOR = 0x20A1F2; // default normal colour
    static constexpr std::uint32_t ON_COLOR = 0xC9D8E1;  // pressed colour of every text button
    static constexpr double DEFAULT_SIZE = 31;
    // One opaque 1 × 1 picture, shared by every button's hit area.
    static const runtime::BitmapDataPtr& HIT_BMP();

    // Builds the button at once; `size` is scaled by 1.25 (rounded down) for the font size.
    explicit TextButton(const QString& label, double size = DEFAULT_SIZE, std::uint32_t offColor = OFF_COLOR);
    ~TextButton() override;

    // The bounds of the hit area (not of the outlined picture) in `targetSpace` (null: the
    // button's own space). This hides DisplayObject::getBounds: call it through a TextButton.
    runtime::Rect getBounds(const runtime::DisplayObject* targetSpace = nullptr) const;
    // The width of the bare text field of the first label, and the font size.
    double unfilteredWidth() const;
    double unfilteredHeight() const;

    const QString& getLabel() const { return m_label; }
    // Re-bakes both looks with the new text. The position of the picture, the hit area and so
    // getBounds stay those of the first label.
    void setLabel(const QString& text);

    // Removes the hit area, destroys the behaviour, removes the button's own listeners and
    // disposes of the sheet. Safe inside the button's own click handler and more than once.
    void shutdown();

    int fontSize() const { return m_fontSize; }
    std::uint32_t offColor() const { return m_offColor; }
    bool isOver() const { return m_isOver; }
    bool isShutDown() const { return m_shutDown; }

    // The parts, for layout checks and screenshots.
    const runtime::BitmapDataPtr& sheet() const { return m_sheet; }
    const runtime::BitmapPtr& view() const { return m_view; }
    // The visible window on the sheet (sheet coordinates): y 0 normal, y = stateHeight() pressed.
    runtime::Rect window() const;
    double stateHeight() const { return m_stateHeight; }
    // Where the bare text lies inside the outlined bake (the first label's).
    const runtime::Rect& hitRect() const { return m_hitRect; }
    const runtime::SpritePtr& hitAreaSprite() const { return m_hitSprite; }
    ButtonBehavior* behavior() const { return m_behavior.get(); }

private:
    struct Sheet {
        runtime::BitmapDataPtr picture; // both looks, normal above pressed
        runtime::Rect hitRect;          // the bare text inside the outline pass
        runtime::Rect shadowOffset;     // the outline pass inside the shadow pass
        double stateWidth = 0, stateHeight = 0;
        double firstLineAscent = 0;     // of the label's text field
    };
    // Both looks of a label, baked in the two house passes, on a new sheet that is baked again
    // when the window's scale changes.
    static Sheet makeSheet(const QString& label, int fontSize, std::uint32_t offColor);
    // Takes the sheet's picture and state size.
    void useSheet(const Sheet& sheet);
    void showState(bool pressed);

    QString m_label;
    int m_fontSize = 0;
    std::uint32_t m_offColor = OFF_COLOR;
    bool m_isOver = false;
    bool m_shutDown = false;
    runtime::BitmapDataPtr m_sheet;
    runtime::BitmapPtr m_view;
    double m_stateWidth = 0;
    double m_stateHeight = 0;
    runtime::Rect m_hitRect;
    runtime::Rect m_shadowOffset;
    bool m_showPressed = false;
    runtime::SpritePtr m_hitSprite;
    std::unique_ptr<ButtonBehavior> m_behavior;
    runtime::Subscriptions m_pointer;
};
using TextButtonPtr = std::shared_ptr<TextButton>;

} // namespace flumora
