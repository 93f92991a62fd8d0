#pragma once
#include "runtime/Bitmap.h"
#include "runtime/Filters.h"
#include "runtime/MouseEvent.h"
#include "runtime/Sprite.h"
#include "runtime/TextField.h"
#include <QString>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace flumora {

// The frame of every dialog: a dimming blocker over the UI rectangle and a rounded blue bubble
// holding the dialog's own content above a row of picture buttons, centred on the UI rectangle.
// A press is reported only as a non-bubbling UIEvent "buttonSelect" whose action is the pressed
// option's; the dialog never removes itself.
//
// Dialogs are made with make<T>(...), which constructs and then builds them, so the content a
// subclass creates already exists when the bubble is measured:
//   1. the subclass constructor stores what its createContent needs;
//   2. the base builds blocker, content (createContent), buttons, bubble and layout, then show();
//   3. finishConstruction() runs whatever the subclass does after that.
// On return the dialog is complete and visible wherever its owner adds it.
class AbstractModalDialog : public runtime::Sprite {
protected:
    // Only make() can build a dialog: every dialog constructor takes one of these first.
    class BuildKey {
        friend class AbstractModalDialog;
        BuildKey() = default;
    };

public:
    struct Option {
        QString label;  // the text on the button
        QString action; // the id sent when it is pressed
    };
    using OptionList = std::vector<Option>;

    static inline const runtime::GlowFilter STROKE_FILTER{0x000000, 1, 4, 4, 16, 1};
    static constexpr std::uint32_t BUBBLE_COLOR = 0x1C4A84;
    static constexpr double BUTTON_SPACING = 10;

    template <class T, class... Args>
    static std::shared_ptr<T> make(Args&&... args)
    {
        static_assert(std::is_base_of_v<AbstractModalDialog, T>, "make builds dialogs only");
        auto dialog = std::make_shared<T>(BuildKey{}, std::forward<Args>(args)...);
        static_cast<AbstractModalDialog&>(*dialog).build();
        return dialog;
    }

    // With rightAligned the button row sits at the right margin instead of the middle.
    AbstractModalDialog(BuildKey, OptionList options, bool rightAligned = false);
    ~AbstractModalDialog() override;

    // The dialog's content container; the base's is empty. Called once, while building.
    virtual runtime::SpritePtr createContent();
    // The button containers in option order.
    virtual const std::vector<runtime::SpritePtr>& getButtonList() const;
    // The last step of building; nothing in the base.
    virtual void show();
    // Releases the dialog's parts; it stays where its owner put it. Subclasses release their own
    // parts first and then call this.
    virtual void shutdown();

    // For inspection.
    const OptionList& options() const { return m_options; }
    bool isRightAligned() const { return m_rightAligned; }
    const runtime::SpritePtr& content() const { return m_content; }
    const runtime::SpritePtr& buttonContainer() const { return m_buttonContainer; }
    const runtime::SpritePtr& bubbleContainer() const { return m_bubbleContainer; }
    const runtime::SpritePtr& spriteBubble() const { return m_spriteBubble; }
    const runtime::SpritePtr& modalBlocker() const { return m_modalBlocker; }
    // The bubble's baked picture (its first child).
    const runtime::BitmapPtr& bubblePicture() const { return m_bubblePicture; }
    // The bubble's size by the layout: content plus margins and the button row.
    double bubbleWidth() const { return m_bubbleWidth; }
    double bubbleHeight() const { return m_bubbleHeight; }

protected:
    static inline const runtime::BevelFilter BEVEL_FILTER{3, 45, 0xFFFFFF, 0.5, 0x303049, 0.5, 4, 4, 1, 3};
    static constexpr double BORDER = 15;

    // The message of a question or notice: HTML text in white, centred, wrapped at `width`, the
    // field as tall as its text plus 15.
    static runtime::TextFieldPtr messageField(const QString& message, double size, const QString& font, double width);

    // A click on a dialog button: the click sound, then "buttonSelect" with the button's action.
    // Subclasses that replace it call it at the end or send the event themselves.
    virtual void onButtonPress(runtime::MouseEvent& click);
    // The action of the option at the button's index in the buttons; none for another object.
    virtual std::optional<QString> getButtonAction(const runtime::DisplayObject* button) const;
    // The subclass's construction steps that come after the whole base is built.
    virtual void finishConstruction() {}

    runtime::SpritePtr m_content;
    runtime::SpritePtr m_buttonContainer;
    runtime::SpritePtr m_bubbleContainer;

private:
    void build();
    void addButton(const Option& option);
    void bakeBubble();

    OptionList m_options;
    bool m_rightAligned;
    std::vector<runtime::SpritePtr> m_buttons;
    runtime::Subscriptions m_buttonListeners;
    double m_buttonPosition = 0;
    runtime::SpritePtr m_spriteBubble;
    runtime::SpritePtr m_modalBlocker;
    runtime::BitmapPtr m_bubblePicture;
    double m_bubbleWidth = 0;
    double m_bubbleHeight = 0;
    bool m_built = false;
};

} // namespace flumora
