#include "utils/ButtonBehavior.h"
#include "runtime/MouseEvent.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"

namespace flumora {

namespace {

// The behaviour's own pointer events: a click, roll-over or roll-out that bubbles and carries no
// position. The class itself is the mark; `synthetic` is set as well for other readers.
class MouseEventInternal : public runtime::MouseEvent {
public:
    explicit MouseEventInternal(const QString& type) : runtime::MouseEvent(type, true, false)
    {
        synthetic = true;
    }
    std::shared_ptr<runtime::Event> clone() const override
    {
        auto e = std::make_shared<MouseEventInternal>(type());
        e->relatedObject = relatedObject;
        e->buttonDown = buttonDown;
        return e;
    }
    QString toString() const override { return formatToString(QStringLiteral("MouseEventInternal")); }
};

// Removes one listener from an object when freed: lets the pointer's own click of the release
// that is being handled still be swallowed after the behaviour is gone.
struct LateRemoval {
    std::weak_ptr<runtime::EventDispatcher> target;
    runtime::ListenerId id = 0;
    ~LateRemoval()
    {
        if (auto t = target.lock())
            t->removeEventListener(id);
    }
};

} // namespace

ButtonBehavior::ButtonBehavior(runtime::DisplayObject& target) : m_target(&target)
{
    if (target.stage()) {
        startListening();
        return;
    }
    m_addedId = target.addEventListener(runtime::Event::ADDED_TO_STAGE, [this, alive = m_alive](runtime::Event& e) {
        if (!*alive || e.target() != m_target)
            return;
        startListening();
    });
}

ButtonBehavior::~ButtonBehavior()
{
    destroy();
}

bool ButtonBehavior::isSynthetic(const runtime::Event& event)
{
    return dynamic_cast<const MouseEventInternal*>(&event) != nullptr;
}

void ButtonBehavior::startListening()
{
    runtime::DisplayObject* target = m_target;
    if (!target || m_stage)
        return;
    if (m_addedId) {
        target->removeEventListener(m_addedId);
        m_addedId = 0;
    }
    m_targetRef = target->weak_from_this();
    m_targetShared = !m_targetRef.expired();
    m_stage = target->stage();
    m_stageRef = m_stage->weak_from_this();
    m_stageShared = !m_stageRef.expired();

    // The pointer's own events never get past this listener.
    auto swallow = [](runtime::Event& e) {
        if (isSynthetic(e))
            return;
        e.preventDefault();
        e.stopImmediatePropagation();
    };
    m_clickId = target->addEventListener(runtime::MouseEvent::CLICK, swallow, false, INTERCEPT_PRIORITY);
    m_overId = target->addEventListener(runtime::MouseEvent::ROLL_OVER, swallow, false, INTERCEPT_PRIORITY);
    m_outId = target->addEventListener(runtime::MouseEvent::ROLL_OUT, swallow, false, INTERCEPT_PRIORITY);
    m_downId = target->addEventListener(runtime::MouseEvent::MOUSE_DOWN, [this, alive = m_alive](runtime::Event& e) {
        if (*alive)
            onPress(e);
    });
    m_upId = m_stage->addEventListener(
        runtime::MouseEvent::MOUSE_UP,
        [this, alive = m_alive](runtime::Event& e) {
            if (*alive)
                onRelease(e);
        },
        true);
}

runtime::DisplayObject* ButtonBehavior::liveTarget() const
{
    if (!m_target || (m_targetShared && m_targetRef.expired()))
        return nullptr;
    return m_target;
}

runtime::Rect ButtonBehavior::targetBoundsOnStage(const runtime::DisplayObject& target) const
{
    // A sprite is pressable where its hit area is, so the release area grows from that.
    if (auto* sprite = dynamic_cast<const runtime::Sprite*>(&target); sprite && sprite->hitArea()) {
        const runtime::Sprite& area = *sprite->hitArea();
        if (area.parent())
            return area.getBounds(m_stage);
        // Off the display list the hit area sits in the sprite's own space.
        const runtime::Matrix toStage = area.localMatrix() * target.concatenatedMatrix();
        return toStage.mapRect(area.getBounds(&area));
    }
    return target.getBounds(m_stage);
}

void ButtonBehavior::send(runtime::DisplayObject& target, const QString& type)
{
    MouseEventInternal e(type);
    target.dispatchEvent(e);
}

void ButtonBehavior::onPress(runtime::Event& e)
{
    runtime::DisplayObject* target = liveTarget();
    if (!target || !m_stage)
        return;
    auto* me = dynamic_cast<runtime::MouseEvent*>(&e);
    m_pressPoint = me ? runtime::Point(me->stageX, me->stageY) : runtime::Point(m_stage->mouseX(), m_stage->mouseY());
    m_activeRect = targetBoundsOnStage(*target).adjusted(-PX_INFLATE.x(), -PX_INFLATE.y(), PX_INFLATE.x(), PX_INFLATE.y());
    auto hold = target->weak_from_this().lock();
    send(*target, runtime::MouseEvent::ROLL_OVER);
}

void ButtonBehavior::onRelease(runtime::Event& e)
{
    runtime::DisplayObject* target = liveTarget();
    if (!m_pressPoint || !target)
        return;
    auto* me = dynamic_cast<runtime::MouseEvent*>(&e);
    const runtime::Point at = me ? runtime::Point(me->stageX, me->stageY) : runtime::Point(m_stage->mouseX(), m_stage->mouseY());
    // Both the behaviour and the target may be shut down by the handlers below.
    const std::shared_ptr<bool> alive = m_alive;
    auto hold = target->weak_from_this().lock();

    // Same rule as a rectangle's contains(): left and top edges in, right and bottom out.
    const runtime::Rect& r = m_activeRect;
    if (at.x() >= r.left() && at.x() < r.right() && at.y() >= r.top() && at.y() < r.bottom()) {
        m_pressPoint.reset();
        m_inRelease = true;
        send(*target, runtime::MouseEvent::CLICK);
        if (!*alive)
            return;
        m_inRelease = false;
    }
    m_pressPoint.reset();
    send(*target, runtime::MouseEvent::ROLL_OUT);
}

void ButtonBehavior::destroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    *m_alive = false;
    if (runtime::DisplayObject* target = liveTarget()) {
        if (m_addedId)
            target->removeEventListener(m_addedId);
        target->removeEventListener(m_overId);
        target->removeEventListener(m_outId);
        target->removeEventListener(m_downId);
        if (m_inRelease && m_targetShared && m_stage) {
            // Destroyed by a click handler during a release on the target: the pointer's own click
            // follows this release, and would reach the owner's click listener unswallowed.
            auto late = std::make_shared<LateRemoval>();
            late->target = m_targetRef;
            late->id = m_clickId;
            m_stage->deferRelease(late);
        } else {
            target->removeEventListener(m_clickId);
        }
    }
    if (m_stage && m_upId && (!m_stageShared || !m_stageRef.expired()) &&
        (m_stageShared || runtime::Stage::current() == m_stage))
        m_stage->removeEventListener(m_upId);
    m_addedId = m_clickId = m_overId = m_outId = m_downId = m_upId = 0;
    m_target = nullptr;
    m_targetRef.reset();
    m_stage = nullptr;
    m_stageRef.reset();
    m_pressPoint.reset();
}

} // namespace flumora
