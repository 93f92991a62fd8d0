#pragma once
#include "display/ui/AbstractModalDialog.h"
#include "runtime/DisplayObjectContainer.h"
#include <functional>
#include <memory>

namespace flumora {

class QuestionModal;

// One confirmation question at a time over a screen: opens the modal on its host, and on the
// first answer closes it and hands the chosen action on. Owned by the screen it serves.
class QuestionPrompt {
public:
    using AnswerHandler = std::function<void(const QString& action)>;

    explicit QuestionPrompt(runtime::DisplayObjectContainer& host) : m_host(host) {}
    ~QuestionPrompt() = default;
    QuestionPrompt(const QuestionPrompt&) = delete;
    QuestionPrompt& operator=(const QuestionPrompt&) = delete;

    // "Return to main menu?", with the note that progress is saved when it will be.
    static QString returnToMenuMessage(bool willSaveProgress);

    void open(const QString& message, AbstractModalDialog::OptionList options, AnswerHandler onAnswer);
    // Removes and shuts down the open question, if any; its answer is not reported.
    void close();

    bool isOpen() const { return m_modal != nullptr; }
    const std::shared_ptr<QuestionModal>& modal() const { return m_modal; }

private:
    runtime::DisplayObjectContainer& m_host;
    std::shared_ptr<QuestionModal> m_modal;
    runtime::ListenerId m_listenerId = 0;
};

} // namespace flumora
