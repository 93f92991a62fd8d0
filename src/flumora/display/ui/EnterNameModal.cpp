/*
 * Shows a prompt above a one-line input and brings buttons and keys together in act(), which
 * reports a cancel, refuses an empty name or reports the trimmed one. The input gets the focus
 * when the dialog reaches the stage, and the stage's key listener lives from then until the dialog
 * leaves it or is shut down. Focus also acts as a gate: keys count only while the input has it,
 * and act() takes it away before reporting anything.
 */
#include "flumora/display/ui/EnterNameModal.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/FontLibrary.h"
#include "flumora/display/ui/ModalRowMetrics.h"
#include "flumora/events/UIEvent.h"
#include "runtime/FocusEvent.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/Stage.h"
#include "vozevozeruvu/display/TextFactory.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include <QVariantMap>
#include <algorithm>
#include <cmath>

namespace flumora {

namespace {
constexpr double kPromptSize = 22;
constexpr double kInputGap = 22;
constexpr double kInputHeight = 20;

// Leaving out Cancel removes only the button: onKeyUp() does not look at the options, so Escape
// still cancels.
AbstractModalDialog::OptionList optionsFor(bool allowCancel)
{
    AbstractModalDialog::OptionList options{{QStringLiteral("Save"), EnterNameModal::SAVE}};
    if (allowCancel)
        options.push_back({QStringLiteral("Cancel"), EnterNameModal::CANCEL});
    return options;
}
} // namespace

std::shared_ptr<EnterNameModal> EnterNameModal::create(const QString& prompt, bool allowCancel)
{
    return make<EnterNameModal>(prompt, allowCancel);
}

EnterNameModal::EnterNameModal(BuildKey key, QString prompt, bool allowCancel)
    : AbstractModalDialog(key, optionsFor(allowCancel)), m_prompt(std::move(prompt))
{
}

EnterNameModal::~EnterNameModal() = default;

runtime::SpritePtr EnterNameModal::createContent()
{
    auto container = std::make_shared<runtime::Sprite>();
    m_msg = vozevozeruvu::TextFactory::createTextField(vozevozeruvu::TextFactory::getHtmlText(
        m_prompt, kPromptSize, 0xFFFFFF, true, false, QString(FontLibrary::neuropol)));
    m_msg->setPosition(0, 0);
    container->addChild(m_msg);

    // The input's face is named "neuropol"; the game's neuropol face stands in for it.
    runtime::TextFormat format = INPUT_FORMAT;
    format.font = vozevozeruvu::TextFactory::resolveFont(QString(FontLibrary::neuropol));
    m_txtYourName = std::make_shared<runtime::TextField>();
    m_txtYourName->setType(runtime::TextField::Type::Input);
    m_txtYourName->setDefaultTextFormat(format);
    m_txtYourName->setMultiline(false);
    m_txtYourName->setWordWrap(false);
    m_txtYourName->setAutoSize(runtime::TextField::AutoSize::None);
    // Takes the prompt's width, so the prompt has to be built first; with auto-size off, typing
    // does not change it.
    m_txtYourName->setWidth(m_msg->width());
    // Tall enough for one line of the input's type (20 px would cut 24-point letters off).
    m_txtYourName->setText(QStringLiteral("Ag"));
    // Measured from the sample text, so this must come before the text is emptied. A text height
    // of 28.4 gives 29 + 4 = 33; one of 16 or less leaves the minimum of 20.
    m_txtYourName->setHeight(std::max(kInputHeight, std::ceil(m_txtYourName->textHeight()) + 4));
    m_txtYourName->setText(QString());
    m_txtYourName->setSelectable(true);
    m_txtYourName->setMaxChars(MAX_CHARS);
    m_txtYourName->setBorder(true);
    m_txtYourName->setBackground(true);
    m_txtYourName->setBackgroundColor(0xFFFFFF);
    m_txtYourName->setPosition(0, m_msg->height() + kInputGap);
    // Two buttons are wider than a short prompt: widen the content to hold them and centre the
    // prompt and the input over them.
    const double rowWidth = ModalRowMetrics::rowWidth(options());
    // A row of 300 over a prompt of 200 gives an inset of 50, and one inset serves both fields
    // because they are equally wide. A prompt wider than the row would give a negative value,
    // which is held at 0 so that nothing moves.
    const double inset = std::max(0.0, (rowWidth - m_msg->width()) / 2);
    if (inset > 0) {
        // Moving the fields alone would end the content at 250 in that example; the strip makes it
        // span the full 300, so the fields sit in its middle.
        ModalRowMetrics::reserveWidth(*container, rowWidth);
        m_msg->setX(inset);
        m_txtYourName->setX(inset);
    }
    // Whenever the input takes the focus its selection is cleared.
    m_focus = m_txtYourName->listen(runtime::FocusEvent::FOCUS_IN, [this](runtime::Event& e) {
        if (e.target() == m_txtYourName.get())
            m_txtYourName->setSelection(m_txtYourName->caretIndex(), m_txtYourName->caretIndex());
    });
    container->addChild(m_txtYourName);
    return container;
}

void EnterNameModal::finishConstruction()
{
    // Focus and keys belong to the stage, which the dialog can reach only once it has been added,
    // so both wait for this event.
    m_stageWatch += listen(runtime::Event::ADDED_TO_STAGE, [this](runtime::Event& e) {
        if (e.target() != this)
            return;
        runtime::Stage* s = stage();
        if (!s || !m_txtYourName)
            return;
        s->setFocus(m_txtYourName.get());
        // Assigning replaces an earlier subscription, so a dialog that is put on the stage again
        // does not hear each key twice.
        m_keys = s->listen<runtime::KeyboardEvent>(
            runtime::KeyboardEvent::KEY_UP, [this](runtime::KeyboardEvent& key) { onKeyUp(key); }, true);
    });
    m_stageWatch += listen(runtime::Event::REMOVED_FROM_STAGE, [this](runtime::Event& e) {
        if (e.target() == this)
            m_keys.reset();
    });
}

void EnterNameModal::onKeyUp(runtime::KeyboardEvent& key)
{
    const runtime::Stage* s = stage();
    // Once act() has moved the focus to the dialog, a further Enter stops here and cannot report
    // the name again.
    if (!s || !m_txtYourName || s->focus() != m_txtYourName.get())
        return;
    // The window reports the main and the keypad Enter keys alike.
    if (key.keyCode == runtime::KeyboardEvent::ENTER)
        act(SAVE);
    else if (key.keyCode == runtime::KeyboardEvent::ESCAPE)
        act(CANCEL);
}

void EnterNameModal::onButtonPress(runtime::MouseEvent& click)
{
    // A press for which no action is found is ignored.
    if (const std::optional<QString> action =
            getButtonAction(dynamic_cast<runtime::DisplayObject*>(click.currentTarget())))
        act(*action);
}

void EnterNameModal::act(const QString& action)
{
    // Takes the focus from the input first, which also closes the gate in onKeyUp(). A refused
    // name gets it back through selectText().
    if (runtime::Stage* s = stage())
        s->setFocus(this);
    // Handled before the name is looked at, so an empty input never stands in the way of
    // cancelling.
    if (action == CANCEL) {
        UIEvent cancelled(UIEvent::BUTTON_SELECT, false, false, CANCEL);
        dispatchEvent(cancelled);
        return;
    }
    if (!m_txtYourName)
        return;
    const QString typed = m_txtYourName->text();
    // "  Ann " is reported as "Ann". Three blanks trim to nothing but are not empty as typed, so
    // they stay in the field, while a truly empty field gets the default.
    const QString name = typed.trimmed();
    if (name.isEmpty()) {
        // Offer the default name; blanks alone stay, selected, for the player to replace.
        if (typed.isEmpty())
            m_txtYourName->setText(DEFAULT_NAME);
        // The default is only offered: it takes another Save or Enter to report it.
        selectText();
        return;
    }
    vozevozeruvu::SoundManager::getInstance().playSound(AssetLibrary::ClickOneSound);
    UIEvent selected(UIEvent::BUTTON_SELECT, false, false, action);
    selected.params = QVariantMap{{QStringLiteral("name"), name}};
    dispatchEvent(selected);
}

void EnterNameModal::selectText()
{
    if (!m_txtYourName)
        return;
    // Focus comes before the selection because the FOCUS_IN listener clears whatever is selected
    // at that moment.
    if (runtime::Stage* s = stage())
        s->setFocus(m_txtYourName.get());
    m_txtYourName->setSelection(0, int(m_txtYourName->text().size()));
}

void EnterNameModal::shutdown()
{
    m_focus.reset();
    // No keys count once the dialog is released, even if its owner has not removed it yet.
    m_keys.reset();
    AbstractModalDialog::shutdown();
}

} // namespace flumora
