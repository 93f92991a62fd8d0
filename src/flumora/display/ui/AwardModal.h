#pragma once
#include "flumora/awards/AwardDef.h"
#include "flumora/display/ui/AbstractModalDialog.h"
#include "runtime/Bitmap.h"
#include "runtime/TextField.h"

namespace flumora {

// The notice that an award was earned: the award's picture beside "TROPHY EARNED:", the award's
// id in yellow and its notification line.
class AwardModal : public AbstractModalDialog {
public:
    static inline const runtime::DropShadowFilter TROPHY_SHADOW{4, 45, 0x000000, 0.8, 4, 4};

    static std::shared_ptr<AwardModal> create(const AwardDef& award, OptionList options);

    AwardModal(BuildKey key, const AwardDef& award, OptionList options);

    runtime::SpritePtr createContent() override;
    void shutdown() override;

    const QString& message() const { return m_message; }
    const runtime::TextFieldPtr& txtMessage() const { return m_txtMessage; }
    const runtime::BitmapPtr& icon() const { return m_icon; }

private:
    QString m_message;
    runtime::TextFieldPtr m_txtMessage;
    runtime::BitmapPtr m_icon;
};

} // namespace flumora
