#include "flumora/utils/ButtonBehavior.h"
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

} // namespace

ButtonBehavior::ButtonBehavior(runtime::DisplayObject& target) : m_target(&target)
{
    if (target.stage()) {
        startListening();
        return;
    }
    m_added = target.listen(runtime::Event::ADDED_TO_STAGE, [this](runtime::Event& e) {
        if (e.target() != m_target)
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
    m_added.reset();
    m_targetRef = target->weak_from_this();
    m_targetShared = !m_targetRef.expired();
    m_stage = target->stage();

    // The pointer's own events never get past this listener.
    auto swallow = [](runtime::Event& e) {
        if (isSynthetic(e))
            return;
        e.preventDefault();
        e.stopImmediatePropagation();
    };
    m_swallowClick = target->listen(runtime::MouseEvent::CLICK, swallow, false, INTERCEPT_PRIORITY);
    m_listening += target->listen(runtime::MouseEvent::ROLL_OVER, swallow, false, INTERCEPT_PRIORITY);
    m_listening += target->listen(runtime::MouseEvent::ROLL_OUT, swallow, false, INTERCEPT_PRIORITY);
    // Held by the behaviour: none of these is heard once it is destroyed.
    m_listening += target->listen(runtime::MouseEvent::MOUSE_DOWN, [this](runtime::Event& e) { onPress(e); });
    m_listening += m_stage->listen(runtime::MouseEvent::MOUSE_UP, [this](runtime::Event& e) { onRelease(e); }, true);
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
    const runtime::LifeToken::Watch life = m_life.watch();
    auto hold = target->weak_from_this().lock();

    // Same rule as a rectangle's contains(): left and top edges in, right and bottom out.
    const runtime::Rect& r = m_activeRect;
    if (at.x() >= r.left() && at.x() < r.right() && at.y() >= r.top() && at.y() < r.bottom()) {
        m_pressPoint.reset();
        m_inRelease = true;
        send(*target, runtime::MouseEvent::CLICK);
        if (!life.alive())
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
    m_life.end();
    m_added.reset();
    m_listening.clear();
    if (m_inRelease && m_targetShared && m_stage && liveTarget()) {
        // Destroyed by a click handler during a release on the target: the pointer's own click
        // follows this release, and would reach the owner's click listener unswallowed. The
        // stage lets go of the swallowing listener once the release is over.
        m_stage->deferRelease(std::make_shared<runtime::Subscription>(std::move(m_swallowClick)));
    }
    m_swallowClick.reset();
    m_target = nullptr;
    m_targetRef.reset();
    m_stage = nullptr;
    m_pressPoint.reset();
}

} // namespace flumora
