#pragma once
#include "runtime/Bitmap.h"
#include "runtime/Filters.h"
#include "runtime/Sprite.h"
#include "runtime/TextField.h"
#include <QString>
#include <cstdint>

namespace flumora {

// A label on the wide oval button picture; the whole button glows while the pointer is over
// it. It has no click handling of its own: the owner listens for the click. Make it with
// std::make_shared and call shutdown() when done.
class OvalButton : public runtime::Sprite {
public:
    static constexpr std::uint32_t OFF_COLOR = 0xFFFFFF;
    static constexpr double TEXT_SIZE = 20;
    // The glow while the pointer is over the button (the HUD's button glow).
    static const runtime::GlowFilter OVER_GLOW;

    explicit OvalButton(const QString& label);

    // New text in the same style, centred again (3 pixels right of the picture's centre).
    void setLabel(const QString& text);
    // Removes the pointer listeners and both children and clears the filters.
    void shutdown();

    const QString& label() const { return m_label; }
    const runtime::BitmapPtr& bmpBack() const { return m_bmpBack; }
    const runtime::TextFieldPtr& txtLabel() const { return m_txtLabel; }

private:
    void render();
    void placeLabel();

    QString m_label;
    runtime::BitmapPtr m_bmpBack;
    runtime::TextFieldPtr m_txtLabel;
    runtime::Subscriptions m_pointer;
};
using OvalButtonPtr = std::shared_ptr<OvalButton>;

} // namespace flumora
