#pragma once
#include "runtime/Filters.h"
#include "runtime/Sprite.h"
#include "runtime/TextField.h"
#include <QString>
#include <cstdint>

namespace flumora {

// The text link to the maker's web site (the address is a build setting). The label turns
// pale while the pointer is over it; a click sends UIEvent "buttonSelect" with the action
// "bnt" (not bubbling). Make it with std::make_shared.
class BntButton : public runtime::Sprite {
public:
    static const runtime::GlowFilter STROKE_FILTER;       // house outline, blur 8 × 8
    static const runtime::DropShadowFilter SHADOW_FILTER; // house shadow
    static constexpr std::uint32_t OFF_COLOR = 0xFFFF08;
    static constexpr std::uint32_t ON_COLOR = 0xC9D8E1;
    static constexpr double TEXT_SIZE = 18;
    static inline const QString ACTION = QStringLiteral("bnt");

    BntButton();

    const QString& label() const { return m_label; }
    const runtime::TextFieldPtr& txtLabel() const { return m_txtLabel; }

private:
    void render(std::uint32_t color);

    QString m_label;
    runtime::TextFieldPtr m_txtLabel;
};
using BntButtonPtr = std::shared_ptr<BntButton>;

} // namespace flumora
