/*
 * Turns pointer drags along a track into a value between two limits. Pressing the nub marks it as
 * held and puts it under the pointer; moves heard on the stage then shift it, derive the value
 * from its x and dispatch a change event. The stage listeners last while the slider is on a stage,
 * its own listeners until shutdown.
 */
#include "flumora/display/ui/SliderControl.h"
#include "runtime/MouseEvent.h"
#include "runtime/Stage.h"
#include <QLoggingCategory>
#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcSlider, "flumora.controls")

namespace flumora {

namespace {
constexpr double kTrackWidth = 4;
constexpr std::uint32_t kTrackColor = 0x4283B3;
constexpr double kTrackY = 10;
constexpr double kNubHeight = 20;
constexpr double kNubCorner = 8;
constexpr double kNubOutline = 2;
constexpr std::uint32_t kNubColor = 0x7EADCF;
} // namespace

SliderControl::SliderControl(double min, double max, double value) : m_minValue(min), m_maxValue(max)
{
    // Written as a negation so that NaN limits fail too, since comparisons with NaN are false.
    // Equal limits would make setValue divide by zero.
    if (!(max > min)) {
        qCWarning(lcSlider) << "a slider from" << min << "to" << max << "- using 0 to 1";
        m_minValue = 0;
        m_maxValue = 1;
    }
    const double length = SLIDER_RECT.width();

    m_line = std::make_shared<runtime::Shape>();
    m_line->graphics().lineStyle(kTrackWidth, kTrackColor);
    m_line->graphics().moveTo(0, kTrackY);
    m_line->graphics().lineTo(length, kTrackY);
    addChild(m_line);

    // A tenth of the track wide, centred on its own origin.
    const double nubWidth = std::round(length / 10);
    m_nub = std::make_shared<runtime::Sprite>();
    m_nub->graphics().lineStyle(kNubOutline, 0xFFFFFF);
    m_nub->graphics().beginFill(kNubColor);
    m_nub->graphics().drawRoundRect(-nubWidth / 2, -kNubHeight / 2, nubWidth, kNubHeight, kNubCorner, kNubCorner);
    m_nub->graphics().endFill();
    m_nub->setY(m_nub->height() / 2);
    addChild(m_nub);
    setValue(value);

    m_own += listen(runtime::Event::ADDED_TO_STAGE, [this](runtime::Event& e) {
        if (e.target() == this)
            listenToStage();
    });
    m_own += listen(runtime::Event::REMOVED_FROM_STAGE, [this](runtime::Event& e) {
        if (e.target() == this)
            stopListeningToStage();
    });
    m_own += m_nub->listen(runtime::MouseEvent::MOUSE_DOWN, [this](runtime::Event&) {
        m_held = true;
        followPointer();
    });
}

SliderControl::~SliderControl() = default;

void SliderControl::setValue(double value)
{
    m_value = value;
    // Maps the value linearly onto the track: with limits 0 and 10, a value of 2.5 puts the nub at
    // 120 * 2.5 / 10 = 30.
    if (m_nub)
        m_nub->setX(SLIDER_RECT.width() * (value - m_minValue) / (m_maxValue - m_minValue));
}

void SliderControl::listenToStage()
{
    runtime::Stage* s = stage();
    // When this stage is already followed, returning here keeps the listeners and a hold in
    // progress.
    if (!s || s == m_stage)
        return;
    stopListeningToStage();
    m_stage = s;
    // In the capture phase, so a drag is followed whatever lies under the pointer.
    m_drag += s->listen(
        runtime::MouseEvent::MOUSE_MOVE,
        [this](runtime::Event&) {
            if (!m_held || !m_nub)
                return;
            followPointer();
            // The inverse of setValue: with limits 0 and 10, a nub at x 90 gives 10 * 90 / 120 + 0
            // = 7.5. followPointer has just clamped x to the track, which keeps the result between
            // the limits.
            m_value = (m_maxValue - m_minValue) * m_nub->x() / SLIDER_RECT.width() + m_minValue;
            runtime::Event change(runtime::Event::CHANGE, false);
            dispatchEvent(change);
        },
        true);
    // Heard on the stage, so a release ends the drag even when the pointer has left the nub.
    m_drag += s->listen(runtime::MouseEvent::MOUSE_UP, [this](runtime::Event&) { m_held = false; }, true);
}

void SliderControl::stopListeningToStage()
{
    // The stage may be gone already (a slider can outlive it): the subscriptions know.
    m_drag.clear();
    m_stage = nullptr;
    // Once the listeners are gone a release can't be heard, so the hold has to end here.
    m_held = false;
}

void SliderControl::followPointer()
{
    const runtime::Stage* s = stage();
    if (!s || !m_nub)
        return;
    // The pointer is read in stage coordinates and converted to the slider's own before clamping;
    // a local x of 150 becomes 120.
    const runtime::Point local = globalToLocal(runtime::Point(s->mouseX(), s->mouseY()));
    m_nub->setPosition(std::clamp(local.x(), 0.0, SLIDER_RECT.width()), kTrackY);
}

void SliderControl::shutdown()
{
    stopListeningToStage();
    m_own.clear();
    setFilters({});
    // The null checks allow a second call. From here on setValue only stores its number, as there
    // is no nub to move.
    if (m_nub) {
        removeChild(m_nub.get());
        m_nub.reset();
    }
    if (m_line) {
        removeChild(m_line.get());
        m_line.reset();
    }
}

} // namespace flumora
