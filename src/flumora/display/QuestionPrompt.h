#pragma once
#include "flumora/display/ChildDialog.h"
#include "flumora/display/ui/AbstractModalDialog.h"
#include "flumora/display/ui/QuestionModal.h"
#include <memory>

namespace flumora {

// One confirmation question at a time over a screen: opens the modal on its host, and on the
// first answer closes it and hands the chosen action on. Owned by the screen it serves.
class QuestionPrompt : public ChildDialog<QuestionModal> {
public:
    using ChildDialog::ChildDialog;

    // "Return to main menu?", with the note that progress is saved when it will be.
    static QString returnToMenuMessage(bool willSaveProgress);

    void open(const QString& message, AbstractModalDialog::OptionList options, AnswerHandler onAnswer);

    const std::shared_ptr<QuestionModal>& modal() const { return dialog(); }
};

} // namespace flumora
