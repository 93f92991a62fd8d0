#pragma once
#include "flumora/display/ui/AbstractModalDialog.h"
#include "flumora/display/ui/CheckboxControl.h"
#include "runtime/TextField.h"

namespace flumora {

// The offer made to a player who keeps failing a campaign level: turn off the clock (play on the
// easy difficulty), for this level only or for good. It only collects the answer: "buttonSelect"
// "yes" or "No"; the owner reads isLevelOnly() and applies it.
class InGameDifficultyModal : public AbstractModalDialog {
public:
    static inline const QString YES = QStringLiteral("yes");
    // With a capital N: owners test only for "yes".
    static inline const QString NO = QStringLiteral("No");

    static std::shared_ptr<InGameDifficultyModal> create();

    explicit InGameDifficultyModal(BuildKey key);

    runtime::SpritePtr createContent() override;
    void shutdown() override;

    // Whether "Only for this level" is ticked now.
    bool isLevelOnly() const;

    const runtime::TextFieldPtr& txtMessage() const { return m_txtMessage; }
    const runtime::TextFieldPtr& txtTitle() const { return m_txtTitle; }
    const CheckboxControlPtr& levelOnlyCheckbox() const { return m_levelOnlyCheckbox; }

private:
    runtime::TextFieldPtr m_txtMessage;
    runtime::TextFieldPtr m_txtTitle;
    CheckboxControlPtr m_levelOnlyCheckbox;
};

} // namespace flumora
