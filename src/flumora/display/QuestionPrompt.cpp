/*
 * Words the return question and wraps question modals for the dialog base.
 */
#include "flumora/display/QuestionPrompt.h"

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
    // Qualified because this open() hides the base's, which takes a finished dialog instead of its
    // text and options.
    ChildDialog::open(QuestionModal::create(message, std::move(options)), std::move(onAnswer));
}

} // namespace flumora
