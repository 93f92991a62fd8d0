#pragma once
#include "flumora/display/ui/AbstractModalDialog.h"
#include "runtime/TextField.h"

namespace runtime {
class KeyboardEvent;
class Stage;
} // namespace runtime

namespace flumora {

// Asks for a name. "Save" (or Enter in the input) reports "buttonSelect" "save" with params
// {name: the name trimmed}; an empty input is refused: it gets "Player 1" to accept or change,
// and blanks alone stay selected. "Cancel" (or Escape, with or without the button) reports
// "buttonSelect" "cancel" without params.
class EnterNameModal : public AbstractModalDialog {
public:
    static inline const runtime::TextFormat INPUT_FORMAT{QStringLiteral("neuropol"), 24, 0x000000, true};
    static constexpr int MAX_CHARS = 32;
    static inline const QString SAVE = QStringLiteral("save");
    static inline const QString CANCEL = QStringLiteral("cancel");
    static inline const QString DEFAULT_NAME = QStringLiteral("Player 1");

    static std::shared_ptr<EnterNameModal> create(const QString& prompt = QStringLiteral("Enter your name:"),
                                                  bool allowCancel = true);

    EnterNameModal(BuildKey key, QString prompt = QStringLiteral("Enter your name:"), bool allowCancel = true);
    ~EnterNameModal() override;

    runtime::SpritePtr createContent() override;
    void shutdown() override;

    // Gives the input the keyboard focus and selects all of its text.
    void selectText();

    const runtime::TextFieldPtr& txtYourName() const { return m_txtYourName; }
    const runtime::TextFieldPtr& msg() const { return m_msg; }

protected:
    void onButtonPress(runtime::MouseEvent& click) override;
    void finishConstruction() override;

private:
    void onKeyUp(runtime::KeyboardEvent& key);
    void act(const QString& action);

    QString m_prompt;
    runtime::TextFieldPtr m_txtYourName;
    runtime::TextFieldPtr m_msg;
    // The keys are heard on the stage while the dialog is on it (the stage may go first).
    runtime::Subscription m_keys, m_focus;
    runtime::Subscriptions m_stageWatch;
};

} // namespace flumora
