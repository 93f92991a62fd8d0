#pragma once
#include "display/ui/Counter.h"
#include "runtime/Sprite.h"
#include "runtime/TextField.h"
#include "runtime/Tween.h"
#include <QString>
#include <cstdint>

namespace flumora {

// A whole number in a text field. The field keeps the edge of its alignment as the number
// changes: right-aligned, every number ends where the placeholder "hi there" ended, so owners
// place the counter by its origin. With animation "disabled" (what every owner uses) setScore
// shows the value at once; with "enabled" it counts there with a strong ease-in.
// Make it with std::make_shared.
class ScoreCounter : public runtime::Sprite, public Counter {
public:
    static constexpr std::uint32_t DEFAULT_COLOR = 0xEAEAEA;
    static constexpr double DEFAULT_SIZE = 18;
    static inline const QString DEFAULT_ALIGN = QStringLiteral("right");
    static inline const QString ANIMATION_ENABLED = QStringLiteral("enabled");
    static inline const QString ANIMATION_DISABLED = QStringLiteral("disabled");

    // `align`: "left", "center" or "right". "enabled" uses the device font, anything else the
    // game's own face.
    explicit ScoreCounter(std::uint32_t color = DEFAULT_COLOR, double size = DEFAULT_SIZE,
                          const QString& align = DEFAULT_ALIGN, const QString& animation = ANIMATION_DISABLED);
    ~ScoreCounter() override;

    // The value shown; a count moves it.
    int score = 0;
    // The last value asked for.
    int goalScore() const { return m_goalScore; }

    void setScore(int value, double duration, double delay = 0) override;
    void shutdown() override;
    runtime::DisplayObjectPtr asDisplayObject() override { return sharedFromThis(); }

    bool isCounting() const;
    // The plain text shown ("" after shutdown).
    QString text() const;
    const runtime::TextFieldPtr& textField() const { return m_field; }
    const QString& animation() const { return m_animation; }

    // The auto-size that keeps the alignment's edge ("left", "center", "right"; anything else
    // is logged and keeps the left edge). The time counter uses the same rule.
    static runtime::TextField::AutoSize autoSizeFor(const QString& align);

private:
    void showValue(int value);
    void stopCount();

    std::uint32_t m_color;
    double m_size;
    QString m_align;
    QString m_animation;
    QString m_font;
    int m_goalScore = 0;
    runtime::TextFieldPtr m_field;
    runtime::TweenHandle m_count;
};
using ScoreCounterPtr = std::shared_ptr<ScoreCounter>;

} // namespace flumora
