#pragma once
#include "runtime/Sprite.h"
#include "runtime/TextField.h"
#include "runtime/Tween.h"
#include <QString>
#include <cstdint>
#include <functional>

namespace flumora {

// What the score and time counters share: a text field that keeps the edge of its alignment as
// its text changes, and a count toward a new value with a strong ease-in on the game clock.
class CountingText : public runtime::Sprite {
public:
    ~CountingText() override;

    bool isCounting() const;
    // The plain text shown ("" after shutdown).
    QString text() const;
    const runtime::TextFieldPtr& textField() const { return m_field; }

    // The auto-size that keeps the alignment's edge ("left", "center", "right"; anything else
    // is logged and keeps the left edge).
    static runtime::TextField::AutoSize autoSizeFor(const QString& align);

protected:
    CountingText(std::uint32_t color, double size, const QString& align, const QString& font);

    // Makes the field from the placeholder "hi there", whose alignment edge it keeps from then
    // on; the caller shows the first value and adds the field.
    void buildField(bool deviceFont);
    void showText(const QString& text);
    // Moves `value` to `goal` over `duration` seconds after `delay`, showing each step through
    // `format`. The tween belongs to this object, so killing its tweens ends the count.
    void countTo(int& value, int goal, double duration, double delay, std::function<QString(int)> format);
    void stopCount();
    // Ends any count, stops this object's tweens and removes the field.
    void dropField();

private:
    std::uint32_t m_color;
    double m_size;
    QString m_align;
    QString m_font;
    runtime::TextFieldPtr m_field;
    runtime::TweenHandle m_count;
};

} // namespace flumora
