#include "flumora/display/ui/DifficultyPrompt.h"

namespace flumora {

void DifficultyPrompt::open(bool oneButton, DifficultyHandler onAnswer)
{
    const auto question = DifficultyModal::create(oneButton);
    // The answer comes while the question sends it, so it is still there to be read; a shut-down
    // question keeps its radios and tells which one was active.
    std::weak_ptr<DifficultyModal> asked = question;
    ChildDialog::open(question, [asked, onAnswer = std::move(onAnswer)](const QString& action) {
        const auto answered = asked.lock();
        if (onAnswer)
            onAnswer(action, answered ? answered->getDifficulty() : QString());
    });
}

} // namespace flumora
