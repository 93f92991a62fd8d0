#pragma once
#include "runtime/Filters.h"
#include "runtime/Sprite.h"
#include "runtime/TextField.h"
#include <QString>

namespace flumora {

// A right-aligned block of help text in a fixed 450 × 89 box, outlined and shadowed live.
// It starts with the text "hello". Make it with std::make_shared.
class TextButtonInfo : public runtime::Sprite {
public:
    static const runtime::GlowFilter STROKE_FILTER;       // house outline, blur 8 × 8
    static const runtime::DropShadowFilter SHADOW_FILTER; // house shadow
    static constexpr double TEXT_SIZE = 18;
    static constexpr double BOX_WIDTH = 450;
    static constexpr double BOX_HEIGHT = 89;

    TextButtonInfo();

    // Replaces the text, in the same style.
    void setText(const QString& text);

    const runtime::TextFieldPtr& txtInfo() const { return m_txtInfo; }

private:
    runtime::TextFieldPtr m_txtInfo;
};
using TextButtonInfoPtr = std::shared_ptr<TextButtonInfo>;

} // namespace flumora
