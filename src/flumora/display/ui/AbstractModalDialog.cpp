/*
 * Builds a dialog's frame in one pass and takes it apart again in shutdown(). build() asks the
 * subclass for its content, makes the button row, derives the bubble's size from both, bakes the
 * bubble picture at that size and then centres the whole. Each step reads what an earlier one
 * stored, so their order matters. A click travels from a button's listener to onButtonPress(),
 * which looks up the option at the same index and sends its action to the dialog's own listeners.
 */
#include "flumora/display/ui/AbstractModalDialog.h"
#include "flumora/AppContext.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/FontLibrary.h"
#include "flumora/events/UIEvent.h"
#include "runtime/Tween.h"
#include "flumora/utils/FilterUtil.h"
#include "vozevozeruvu/display/BitmapLibraryManager.h"
#include "vozevozeruvu/display/TextFactory.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include <QLoggingCategory>
#include <QVariantMap>

Q_LOGGING_CATEGORY(lcModalDialog, "flumora.dialogs")

namespace flumora {

namespace {
constexpr double kButtonScale = 1.25;
constexpr double kBubbleAlpha = 0.97;
constexpr double kCornerEllipse = 35;
constexpr double kBlockerAlpha = 0.35;
// Extra height under a message's last line; messageField() adds it to the measured text height.
constexpr double kMessageSlack = 15;
} // namespace

AbstractModalDialog::AbstractModalDialog(BuildKey, OptionList options, bool rightAligned)
    : m_options(std::move(options)), m_rightAligned(rightAligned)
{
}

AbstractModalDialog::~AbstractModalDialog() = default;

// Runs after construction rather than inside it: createContent() and the other virtual calls must
// reach the subclass, and addButton() needs a shared_ptr that already owns the dialog.
void AbstractModalDialog::build()
{
    // A second call would add another blocker and bubble on top of the first, so it returns at
    // once.
    if (m_built)
        return;
    m_built = true;

    // 1. The blocker takes every press over the UI rectangle, so nothing beneath reacts.
    const runtime::Rect ui = AppContext::uiRect();
    m_modalBlocker = std::make_shared<runtime::Sprite>();
    m_modalBlocker->graphics().beginFill(0x000000, kBlockerAlpha);
    m_modalBlocker->graphics().drawRect(ui.x(), ui.y(), ui.width(), ui.height());
    m_modalBlocker->graphics().endFill();

    // 2. The subclass's content, so the bubble can be measured around it.
    m_content = createContent();
    // A subclass may return null; an empty sprite takes its place because the measuring and layout
    // below dereference m_content.
    if (!m_content)
        m_content = std::make_shared<runtime::Sprite>();

    // 3.-4. The button row, one button per option in option order.
    m_buttons.clear();
    m_buttonPosition = 0;
    m_buttonContainer = std::make_shared<runtime::Sprite>();
    for (const Option& option : m_options)
        addButton(option);

    // 5. The bubble's size; an empty row has no height.
    const double contentWidth = m_content->width();
    const double contentHeight = m_content->height();
    const double rowWidth = m_buttonContainer->width();
    const double rowHeight = m_buttonContainer->height();
    // One border on each side: content 300 wide gives a bubble 330 wide.
    m_bubbleWidth = contentWidth + 2 * BORDER;
    // Top margin, content, a double gap, the row, bottom margin. Content 100 high and a row 40
    // high give 15 + 100 + 30 + 40 + 15 = 200.
    m_bubbleHeight = BORDER + contentHeight + 2 * BORDER + rowHeight + BORDER;

    // 6. The baked bubble picture.
    m_spriteBubble = std::make_shared<runtime::Sprite>();
    bakeBubble();

    // 7. Layout inside the bubble.
    m_content->setPosition(BORDER, BORDER);
    // The same terms as in the height above: with content 100 high the row starts at 145, and a
    // row 40 high ends at 185, which leaves the bottom border of 15.
    m_buttonContainer->setY(BORDER + contentHeight + 2 * BORDER);
    // In a bubble 330 wide, a row of 120 starts at 330 - 120 - 15 = 195 when right-aligned and at
    // 165 - 60 = 105 when centred.
    m_buttonContainer->setX(m_rightAligned ? m_bubbleWidth - rowWidth - BORDER : m_bubbleWidth / 2 - rowWidth / 2);

    // 8. Assembly, centred on the UI rectangle.
    m_spriteBubble->addChild(m_content);
    m_spriteBubble->addChild(m_buttonContainer);
    // Added before the bubble container, so it lies beneath the bubble and the buttons stay
    // reachable.
    addChild(m_modalBlocker);
    m_bubbleContainer = std::make_shared<runtime::Sprite>();
    m_bubbleContainer->addChild(m_spriteBubble);
    // Measured once the children are in, so the offset covers all the sprite holds. It puts the
    // container's origin at the bubble's middle, and a scale applied to the container then works
    // about that centre.
    m_spriteBubble->setPosition(-m_spriteBubble->width() / 2, -m_spriteBubble->height() / 2);
    m_bubbleContainer->setPosition(ui.x() + ui.width() / 2, ui.y() + ui.height() / 2);
    addChild(m_bubbleContainer);

    // 9.
    show();
    finishConstruction();
}

// Appends exactly one entry to m_buttons per call; getButtonAction() relies on this to match
// buttons to options by index.
void AbstractModalDialog::addButton(const Option& option)
{
    auto button = std::make_shared<runtime::Sprite>();
    auto picture = std::make_shared<runtime::Bitmap>(
        vozevozeruvu::BitmapLibraryManager::getBitmapData(AssetLibrary::ModalButtonBitmap), true, true);
    button->addChild(picture);

    const QString html = vozevozeruvu::TextFactory::getHtmlText(option.label, 20, 0xFFFFFF, false, false,
                                                                QString(FontLibrary::neuropol));
    runtime::TextFieldPtr label = vozevozeruvu::TextFactory::createTextField(html);
    // Centred in the picture's own unscaled coordinates: a label 60 wide on a picture 100 wide
    // sits at x 20.
    label->setPosition(picture->width() / 2 - label->width() / 2, picture->height() / 2 - label->height() / 2);
    button->addChild(label);
    button->setButtonMode(true);

    // Held weakly: the buttons must not keep their dialog alive.
    std::weak_ptr<AbstractModalDialog> weak =
        std::static_pointer_cast<AbstractModalDialog>(sharedFromThis());
    m_buttonListeners += button->listen<runtime::MouseEvent>(runtime::MouseEvent::CLICK, [weak](runtime::MouseEvent& e) {
        // The locked pointer holds the dialog until the handler returns, even if a listener drops
        // the owner's reference meanwhile.
        if (auto self = weak.lock())
            self->onButtonPress(e);
    });
    m_buttonListeners += button->listen(runtime::MouseEvent::ROLL_OVER, [](runtime::Event&) {});
    std::weak_ptr<runtime::Sprite> weakButton = button;
    m_buttonListeners += button->listen(runtime::MouseEvent::ROLL_OUT, [weakButton](runtime::Event&) {
        if (auto b = weakButton.lock())
            b->setFilters({});
    });

    // Scaling the container enlarges picture and label together, so text of size 20 shows as 25.
    // It comes before width() is read, so that the spacing uses the enlarged size.
    button->setScale(kButtonScale);
    button->setX(m_buttonPosition);
    // The next button's left edge: with buttons 100 wide they start at 0, 110 and 220.
    m_buttonPosition += BUTTON_SPACING + button->width();
    m_buttons.push_back(button);
    m_buttonContainer->addChild(button);
}

// Needs the final bubble size and an existing m_spriteBubble. The recipe copies width and height
// instead of capturing the dialog, so it can run again without reaching back into it.
void AbstractModalDialog::bakeBubble()
{
    // Baked again, as sharp, when the window's scale changes.
    const FilteredBitmapDataPtr stroked = runtime::BitmapData::withRecipe([width = m_bubbleWidth, height = m_bubbleHeight] {
        runtime::Sprite shape;
        shape.graphics().beginFill(BUBBLE_COLOR, kBubbleAlpha);
        shape.graphics().drawRoundRect(0, 0, width, height, kCornerEllipse, kCornerEllipse);
        shape.graphics().endFill();

        // Bevel first, then the black outline around the bevelled picture; nothing stays live.
        FilteredBitmapDataPtr bevelled = FilterUtil::getFilteredDisplayObject(shape, BEVEL_FILTER, true);
        FilteredBitmapDataPtr outlined = FilterUtil::getFilteredDisplayObject(*bevelled, STROKE_FILTER, true);
        // Only a stage on the way; the outlined picture has been made from it by now and is the
        // one handed back.
        bevelled->dispose();
        return outlined;
    });
    m_bubblePicture = std::make_shared<runtime::Bitmap>(stroked, true, true);
    // Index 0 keeps the picture behind the content and the buttons, whatever was added before.
    m_spriteBubble->addChildAt(m_bubblePicture, 0);
}

runtime::SpritePtr AbstractModalDialog::createContent()
{
    return std::make_shared<runtime::Sprite>();
}

const std::vector<runtime::SpritePtr>& AbstractModalDialog::getButtonList() const
{
    return m_buttons;
}

void AbstractModalDialog::show() {}

void AbstractModalDialog::onButtonPress(runtime::MouseEvent& click)
{
    vozevozeruvu::SoundManager::getInstance().playSound(AssetLibrary::ClickOneSound);
    // currentTarget is the object the listener sits on, the button container, and not the picture
    // or label under the pointer. A failed cast gives null, which matches no button.
    const std::optional<QString> action = getButtonAction(dynamic_cast<runtime::DisplayObject*>(click.currentTarget()));
    if (!action) {
        qCWarning(lcModalDialog) << "a press on something that is not one of the dialog's buttons";
        return;
    }
    UIEvent selected(UIEvent::BUTTON_SELECT, false, false, *action);
    selected.params = QVariantMap();
    dispatchEvent(selected);
}

std::optional<QString> AbstractModalDialog::getButtonAction(const runtime::DisplayObject* button) const
{
    // Both sizes bound the loop, so an index is valid in either list. The third button, at index
    // 2, yields m_options[2].action; after shutdown() the button list is empty and nothing
    // matches.
    for (std::size_t i = 0; i < m_buttons.size() && i < m_options.size(); ++i) {
        if (m_buttons[i].get() == button)
            return m_options[i].action;
    }
    return std::nullopt;
}

// Each part is checked before it is released, so a repeated call, or one on a dialog that was not
// built, passes over what is missing. Children are detached while their parents still exist, which
// is why m_spriteBubble goes after the picture and the button row.
void AbstractModalDialog::shutdown()
{
    setFilters({});
    if (m_bubblePicture) {
        if (const auto& pixels = m_bubblePicture->bitmapData())
            pixels->dispose();
        if (m_spriteBubble)
            m_spriteBubble->removeChild(m_bubblePicture.get());
        m_bubblePicture.reset();
    }
    if (m_modalBlocker) {
        removeChild(m_modalBlocker.get());
        m_modalBlocker.reset();
    }
    m_buttonListeners.clear();
    for (const runtime::SpritePtr& button : m_buttons) {
        button->setFilters({});
        if (m_buttonContainer)
            m_buttonContainer->removeChild(button.get());
    }
    m_buttons.clear();
    if (m_buttonContainer) {
        if (m_spriteBubble)
            m_spriteBubble->removeChild(m_buttonContainer.get());
        m_buttonContainer.reset();
    }
    if (m_spriteBubble) {
        if (m_bubbleContainer)
            m_bubbleContainer->removeChild(m_spriteBubble.get());
        m_spriteBubble.reset();
    }
    // Ends any tween still moving the container, whose bubble has just been taken out.
    if (m_bubbleContainer)
        runtime::Tween::killTweensOf(m_bubbleContainer.get());
}

runtime::TextFieldPtr AbstractModalDialog::messageField(const QString& message, double size, const QString& font,
                                                       double width)
{
    auto field = vozevozeruvu::TextFactory::createTextField(
        vozevozeruvu::TextFactory::getHtmlText(message, size, 0xFFFFFF, false, false, font, QStringLiteral("center")));
    field->setMultiline(true);
    field->setWordWrap(true);
    // Width and wrapping are set before textHeight() is read, since the number of lines depends on
    // them. Text 44 high then gives a field 59 high.
    field->setWidth(width);
    field->setHeight(field->textHeight() + kMessageSlack);
    return field;
}

} // namespace flumora
