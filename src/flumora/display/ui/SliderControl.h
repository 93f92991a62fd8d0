#pragma once
#include "runtime/EventDispatcher.h"
#include "runtime/Geometry.h"
#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include <memory>

namespace runtime {
class Stage;
}

namespace flumora {

// A horizontal slider: a 120-pixel track and a nub the pointer drags along it. While the nub is
// held every pointer move on the stage moves it and sends a plain, not bubbling "change";
// setting the value in code sends nothing.
class SliderControl : public runtime::Sprite {
public:
    static inline const runtime::Rect SLIDER_RECT{0, 0, 120, 20};

    // `max` must be greater than `min`.
    SliderControl(double min, double max, double value);
    ~SliderControl() override;

    double value() const { return m_value; }
    // Stores the value and moves the nub to its place on the track; sends no event.
    void setValue(double value);
    double minValue() const { return m_minValue; }
    double maxValue() const { return m_maxValue; }
    bool isHeld() const { return m_held; }
    void shutdown();

    const runtime::ShapePtr& line() const { return m_line; }
    const runtime::SpritePtr& nub() const { return m_nub; }

private:
    void listenToStage();
    void stopListeningToStage();
    void followPointer();

    runtime::ShapePtr m_line;
    runtime::SpritePtr m_nub;
    double m_minValue;
    double m_maxValue;
    double m_value = 0;
    bool m_held = false;
    // The stage whose pointer moves are followed (compared only: it may go first).
    runtime::Stage* m_stage = nullptr;
    runtime::Subscriptions m_drag, m_own;
};
using SliderControlPtr = std::shared_ptr<SliderControl>;

} // namespace flumora
