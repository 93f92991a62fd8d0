#pragma once
#include "flumora/display/ui/Counter.h"
#include "flumora/display/ui/CountingText.h"
#include <QString>
#include <cstdint>

namespace flumora {

// A whole number in a text field. The field keeps the edge of its alignment as the number
// changes: right-aligned, every number ends where the placeholder "hi there" ended, so owners
// place the counter by its origin. With animation "disabled" (what every owner uses) setScore
// shows the value at once; with "enabled" it counts there with a strong ease-in.
// Make it with std::make_shared.
class ScoreCounter : public CountingText, public Counter {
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

    const QString& animation() const { return m_animation; }

private:
    void showValue(int value);

    QString m_animation;
    int m_goalScore = 0;
};
using ScoreCounterPtr = std::shared_ptr<ScoreCounter>;

} // namespace flumora
