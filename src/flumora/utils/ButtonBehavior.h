#pragma once
#include "runtime/DisplayObject.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Geometry.h"
#include "runtime/LifeToken.h"
#include <memory>
#include <optional>

namespace runtime {
class Stage;
}

namespace flumora {

// Makes a display object behave like a touch control. The pointer's own click, roll-over and
// roll-out on the target are swallowed (at priority 1000, above the target's listeners), so
// hovering with a mouse does nothing. Instead:
//   - a press on the target sends a made-up roll-over (the target shows its pressed look);
//   - a release anywhere within 40 pixels of the target's bounds sends a made-up click;
//   - every release after a press ends with a made-up roll-out, unless the click handlers
//     destroyed the behaviour.
// The made-up events bubble, have no position and are marked `synthetic`; isSynthetic() tells
// them apart from the pointer's own.
//
// The target is not owned: the owner destroys the behaviour before dropping the target (the
// destructor destroys it too).
class ButtonBehavior {
public:
    // How far the release area reaches beyond the target's bounds on each side.
    static constexpr runtime::Point PX_INFLATE{40, 40};
    // The pointer's own events on the target are caught at this priority.
    static constexpr int INTERCEPT_PRIORITY = 1000;

    // Starts listening at once if the target is on the stage, otherwise when it is first added.
    explicit ButtonBehavior(runtime::DisplayObject& target);
    ~ButtonBehavior();
    ButtonBehavior(const ButtonBehavior&) = delete;
    ButtonBehavior& operator=(const ButtonBehavior&) = delete;

    // Removes every listener it made and forgets the target and the stage. Safe to call from the
    // target's click handler and more than once.
    void destroy();

    // Whether the event was made by a button behaviour.
    static bool isSynthetic(const runtime::Event& event);

    bool isDestroyed() const { return m_destroyed; }
    // Listening on the stage (the target has been on the stage since construction or was added).
    bool isListening() const { return m_stage != nullptr; }
    bool isPressed() const { return m_pressPoint.has_value(); }
    // Where the current press went down (stage coordinates), if pressed.
    const std::optional<runtime::Point>& pressPoint() const { return m_pressPoint; }
    // The release area of the current press, in stage coordinates.
    const runtime::Rect& activeRect() const { return m_activeRect; }
    runtime::DisplayObject* target() const { return m_target; }

private:
    void startListening();
    void onPress(runtime::Event& e);
    void onRelease(runtime::Event& e);
    // The target, or null when it is gone.
    runtime::DisplayObject* liveTarget() const;
    runtime::Rect targetBoundsOnStage(const runtime::DisplayObject& target) const;
    void send(runtime::DisplayObject& target, const QString& type);

    runtime::DisplayObject* m_target = nullptr;
    std::weak_ptr<runtime::EventDispatcher> m_targetRef; // set when the target is owned by a shared_ptr
    bool m_targetShared = false;
    runtime::Stage* m_stage = nullptr;
    runtime::Subscription m_added;
    // Apart from the others: it may have to outlive the behaviour by one release.
    runtime::Subscription m_swallowClick;
    // The target's roll-over, roll-out and press, and the stage's release.
    runtime::Subscriptions m_listening;
    std::optional<runtime::Point> m_pressPoint;
    runtime::Rect m_activeRect;
    bool m_destroyed = false;
    bool m_inRelease = false;
    // Ended by destroy(); handlers hold a watch so they can tell, after sending an event, that
    // the behaviour (maybe already freed) must not be touched again.
    runtime::LifeToken m_life;
};

} // namespace flumora
