/*
 * Supplies the content of a modal dialog: one message field inside a plain sprite, while the
 * options are handed on to AbstractModalDialog.
 */
#include "flumora/display/ui/QuestionModal.h"
#include "flumora/display/FontLibrary.h"

namespace flumora {

namespace {
constexpr double kMessageWidth = 370;
} // namespace

std::shared_ptr<QuestionModal> QuestionModal::create(const QString& message, OptionList options)
{
    return make<QuestionModal>(message, std::move(options));
}

QuestionModal::QuestionModal(BuildKey key, QString message, OptionList options)
    : AbstractModalDialog(key, std::move(options)), m_message(std::move(message))
{
}

runtime::SpritePtr QuestionModal::createContent()
{
    auto container = std::make_shared<runtime::Sprite>();
    m_txtMessage = messageField(m_message, 30, QString(FontLibrary::helvetica), kMessageWidth);
    container->addChild(m_txtMessage);
    return container;
}

void QuestionModal::shutdown()
{
    // The field exists only once createContent has run, so a dialog shut down before that, or a
    // second time, goes straight to the base class.
    if (m_txtMessage) {
        m_txtMessage->removeFromParent();
        m_txtMessage.reset();
    }
    AbstractModalDialog::shutdown();
}

} // namespace flumora
