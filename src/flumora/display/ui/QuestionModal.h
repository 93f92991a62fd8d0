#pragma once
#include "flumora/display/ui/AbstractModalDialog.h"
#include "runtime/TextField.h"

namespace flumora {

// A wrapped, centred message above the caller's buttons: every confirmation and notice.
class QuestionModal : public AbstractModalDialog {
public:
    // `message` is HTML for the text factory; "\n" breaks the line.
    static std::shared_ptr<QuestionModal> create(const QString& message, OptionList options);

    QuestionModal(BuildKey key, QString message, OptionList options);

    runtime::SpritePtr createContent() override;
    void shutdown() override;

    const QString& message() const { return m_message; }
    const runtime::TextFieldPtr& txtMessage() const { return m_txtMessage; }

private:
    QString m_message;
    runtime::TextFieldPtr m_txtMessage;
};

} // namespace flumora
