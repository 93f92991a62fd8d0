#include "display/QuestionPrompt.h"
#include "display/ui/QuestionModal.h"
#include "events/UIEvent.h"

namespace flumora {

QString QuestionPrompt::returnToMenuMessage(bool willSaveProgress)
{
    QString message = QStringLiteral("Return to main menu? \n \n");
    if (willSaveProgress)
        message += QStringLiteral(" Your progress up to the start of this level will be saved.");
    return message;
}

void QuestionPrompt::open(const QString& message, AbstractModalDialog::OptionList options, AnswerHandler onAnswer)
{
    m_modal = QuestionModal::create(message, std::move(options));
    m_host.addChild(m_modal);
    m_listenerId = m_modal->addEventListener(UIEvent::BUTTON_SELECT,
                                             [this, onAnswer = std::move(onAnswer)](runtime::Event& e) {
                                                 const QString action = static_cast<UIEvent&>(e).action;
                                                 // Closing drops this listener; keep the handler.
                                                 const AnswerHandler answer = onAnswer;
                                                 close();
                                                 if (answer)
                                                     answer(action);
                                             });
}

void QuestionPrompt::close()
{
    if (!m_modal)
        return;
    const std::shared_ptr<QuestionModal> modal = std::move(m_modal);
    modal->removeEventListener(m_listenerId);
    m_listenerId = 0;
    m_host.removeChild(modal.get());
    modal->shutdown();
}

} // namespace flumora
