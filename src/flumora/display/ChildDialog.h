#pragma once
#include "flumora/events/UIEvent.h"
#include "runtime/DisplayObjectContainer.h"
#include <functional>
#include <memory>

namespace flumora {

// One dialog at a time as the child of the screen that opens it: on its first "buttonSelect" it
// is removed, shut down and no longer heard, and then the chosen action is handed on. Owned by
// the screen it serves; `Dialog` is a dialog class with shutdown().
template <class Dialog>
class ChildDialog {
public:
    using AnswerHandler = std::function<void(const QString& action)>;

    explicit ChildDialog(runtime::DisplayObjectContainer& host) : m_host(host) {}
    ~ChildDialog() = default;
    ChildDialog(const ChildDialog&) = delete;
    ChildDialog& operator=(const ChildDialog&) = delete;

    // Shows the dialog over the host; one already open is closed first, unanswered.
    void open(std::shared_ptr<Dialog> dialog, AnswerHandler onAnswer = {})
    {
        close();
        if (!dialog)
            return;
        m_dialog = std::move(dialog);
        m_host.addChild(m_dialog);
        m_answer = m_dialog->listen(UIEvent::BUTTON_SELECT, [this, onAnswer = std::move(onAnswer)](runtime::Event& e) {
            const QString action = static_cast<UIEvent&>(e).action;
            // Closing drops this listener; keep the handler.
            const AnswerHandler answer = onAnswer;
            close();
            if (answer)
                answer(action);
        });
    }

    // Removes and shuts down the open dialog, if any; its answer is not reported.
    void close()
    {
        if (!m_dialog)
            return;
        const std::shared_ptr<Dialog> dialog = std::move(m_dialog);
        m_dialog.reset();
        m_answer.reset();
        m_host.removeChild(dialog.get());
        dialog->shutdown();
    }

    bool isOpen() const { return m_dialog != nullptr; }
    const std::shared_ptr<Dialog>& dialog() const { return m_dialog; }

private:
    runtime::DisplayObjectContainer& m_host;
    std::shared_ptr<Dialog> m_dialog;
    runtime::Subscription m_answer;
};

} // namespace flumora
