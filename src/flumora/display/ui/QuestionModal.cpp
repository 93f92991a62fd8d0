#include "display/ui/QuestionModal.h"
#include "display/FontLibrary.h"
#include "vozevozeruvu/display/TextFactory.h"

namespace flumora {

namespace {
constexpr double kMessageWidth = 370;
constexpr double kMessageSlack = 15;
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
    const QString html = vozevozeruvu::TextFactory::getHtmlText(m_message, 30, 0xFFFFFF, false, false,
                                                                QString(FontLibrary::helvetica), QStringLiteral("center"));
    m_txtMessage = vozevozeruvu::TextFactory::createTextField(html);
    m_txtMessage->setMultiline(true);
    m_txtMessage->setWordWrap(true);
    m_txtMessage->setWidth(kMessageWidth);
    m_txtMessage->setHeight(m_txtMessage->textHeight() + kMessageSlack);
    m_txtMessage->setPosition(0, 0);
    container->addChild(m_txtMessage);
    return container;
}

void QuestionModal::shutdown()
{
    if (m_txtMessage) {
        m_txtMessage->removeFromParent();
        m_txtMessage.reset();
    }
    AbstractModalDialog::shutdown();
}

} // namespace flumora
