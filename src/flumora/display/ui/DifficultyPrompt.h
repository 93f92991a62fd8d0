#pragma once
#include "flumora/display/ChildDialog.h"
#include "flumora/display/ui/DifficultyModal.h"
#include <QString>
#include <functional>
#include <memory>

namespace flumora {

// The difficulty question a dialog asks over itself (the options dialog with its single "Ok", the
// trophy room with "play" and "back"): on the answer the question is taken off, shut down and no
// longer heard, and the asker is told the action and the difficulty that was chosen.
class DifficultyPrompt : public ChildDialog<DifficultyModal> {
public:
    using DifficultyHandler = std::function<void(const QString& action, const QString& difficulty)>;
    using ChildDialog::ChildDialog;

    // Adds the question above everything in the host.
    void open(bool oneButton, DifficultyHandler onAnswer);

    const std::shared_ptr<DifficultyModal>& modal() const { return dialog(); }
};

} // namespace flumora
