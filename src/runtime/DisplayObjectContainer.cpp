/*
 * Keeps an ordered list of children and runs the events that go with joining and leaving it.
 * Additions go through addChildAt and single removals through removeChild, while teardown drops
 * the whole list silently. Both paths call listeners midway, and a listener may change the same
 * tree, so parents and positions are looked up again after dispatching. An added child is linked
 * before its events go out; a removed one is unlinked after them.
 */
#include "runtime/DisplayObjectContainer.h"
#include "runtime/MovieClip.h"
#include "runtime/Stage.h"
#include <QDebug>
#include <algorithm>

namespace runtime {

namespace {

// Appends obj and then its descendants depth first, so a parent precedes its children: A holding B
// (which holds C) and D gives A, B, C, D. The shared pointers in out keep the nodes alive while
// listeners run.
void collectSubtree(const DisplayObjectPtr& obj, std::vector<DisplayObjectPtr>& out)
{
    out.push_back(obj);
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(obj.get()))
        for (const auto& child : c->children())
            collectSubtree(child, out);
}

// "addedToStage" for the object and its subtree, parents first. Movie clips start running with
// the stage's frames here.
void announceAddedToStage(const DisplayObjectPtr& obj, Stage* stage)
{
    std::vector<DisplayObjectPtr> nodes;
    // Gathered in full before any listener runs, because a listener that adds or removes children
    // would disturb a loop over children().
    collectSubtree(obj, nodes);
    for (const auto& n : nodes) {
        if (n->stage() != stage)
            continue; // a listener took it away again
        // Registered ahead of the event, so the stage already knows the clip when its own
        // listeners run.
        if (auto* clip = dynamic_cast<MovieClip*>(n.get()))
            stage->registerClip(clip);
        Event e(Event::ADDED_TO_STAGE);
        n->dispatchEvent(e);
    }
}

// Called while the object is still linked to its parent, so listeners can still reach the stage
// and their ancestors. Nodes that a listener has already taken off this stage are skipped.
void announceRemovedFromStage(const DisplayObjectPtr& obj, Stage* stage)
{
    std::vector<DisplayObjectPtr> nodes;
    collectSubtree(obj, nodes);
    for (const auto& n : nodes) {
        if (n->stage() != stage)
            continue;
        Event e(Event::REMOVED_FROM_STAGE);
        n->dispatchEvent(e);
        if (auto* clip = dynamic_cast<MovieClip*>(n.get()))
            stage->unregisterClip(clip);
    }
}

} // namespace

DisplayObjectContainer::DisplayObjectContainer() = default;

DisplayObjectContainer::~DisplayObjectContainer()
{
    detachAllChildren();
}

void DisplayObjectContainer::detachAllChildren()
{
    // The list is emptied first and the parent links are cleared before the references drop, so a
    // child destroyed here finds neither itself in the list nor a pointer to this container.
    auto children = std::move(m_children);
    m_children.clear();
    for (auto& c : children)
        c->m_parent = nullptr;
    // `children` lets go here; survivors held elsewhere simply have no parent now.
}

DisplayObjectPtr DisplayObjectContainer::addChild(DisplayObjectPtr child)
{
    // A child already in the list moves to the end without the list growing, so with three
    // children its target is 2, where a newcomer would get 3.
    if (child && child->parent() == this)
        return addChildAt(std::move(child), numChildren() - 1);
    return addChildAt(std::move(child), numChildren());
}

DisplayObjectPtr DisplayObjectContainer::addChildAt(DisplayObjectPtr child, int index)
{
    if (!child)
        return nullptr;
    if (child.get() == this || dynamic_cast<Stage*>(child.get())) {
        qWarning() << "runtime: an object cannot be added to itself, and the stage to nothing";
        return nullptr;
    }
    // Refusing an ancestor of this container keeps the tree free of cycles, which would make the
    // upward walk in contains() endless.
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(child.get()); c && c->contains(this)) {
        qWarning() << "runtime: an object cannot be added to its own descendant";
        return nullptr;
    }
    // Reordering inside the same parent sends no added or removed events.
    if (child->parent() == this) {
        setChildIndex(child.get(), index);
        return child;
    }
    child->removeFromParent();
    if (child->parent()) {
        // A removal listener put it somewhere else; take it from there without more events.
        auto& siblings = child->parent()->m_children;
        std::erase(siblings, child);
        child->setParent(nullptr);
    }
    // Checked only now because removal listeners may have changed this list's length. A bad index
    // is clamped, not refused: with three children, 7 becomes 3 and -1 becomes 0.
    if (index < 0 || index > numChildren()) {
        qWarning() << "runtime: child index" << index << "out of range 0 ..." << numChildren();
        index = std::clamp(index, 0, numChildren());
    }
    m_children.insert(m_children.begin() + index, child);
    child->setParent(this);
    // Not painted here before: only its new area counts.
    child->m_track.valid = false;
    child->markChanged();

    // The child is already linked here, so listeners see its new parent. One of them may move it
    // on, hence the parent test before anything is announced for the stage.
    Event added(Event::ADDED, true);
    child->dispatchEvent(added);
    if (child->parent() == this)
        if (Stage* st = stage())
            announceAddedToStage(child, st);
    return child;
}

DisplayObjectPtr DisplayObjectContainer::removeChild(const DisplayObject* child)
{
    const int index = getChildIndex(child);
    if (index < 0)
        return nullptr;
    // An own reference, since listeners may drop the one in the list.
    DisplayObjectPtr hold = m_children[static_cast<std::size_t>(index)];

    Event removed(Event::REMOVED, true);
    hold->dispatchEvent(removed);
    Stage* st = stage();
    if (st && hold->parent() == this)
        announceRemovedFromStage(hold, st);

    // Listeners may have shifted the siblings, so the index found at the start can no longer be
    // used for erasing.
    const int now = getChildIndex(hold.get());
    if (now < 0)
        return hold; // a listener already took it away
    // What it painted there needs painting over.
    if (hold->m_track.valid && stage()) {
        m_track.gone.push_back(hold->m_track.painted);
        m_track.childDirty = true;
        flagAncestors();
    }
    hold->m_track.valid = false;
    ++s_changeSerial;
    m_children.erase(m_children.begin() + now);
    hold->setParent(nullptr);
    // Code of the dropped object may still be running further up the stack.
    if (Stage* keeper = st ? st : Stage::current())
        keeper->deferRelease(hold);
    return hold;
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index)
{
    if (index < 0 || index >= numChildren())
        return nullptr;
    auto child = m_children[static_cast<std::size_t>(index)];
    return removeChild(child.get());
}

void DisplayObjectContainer::removeChildren(int beginIndex, int endIndex)
{
    const int last = std::min(endIndex, numChildren() - 1);
    if (beginIndex < 0 || beginIndex > last)
        return;
    // Works from a copy because each removal shifts the indexes. With five children, a begin of 1
    // and the default end, last is 4 and four children go; one that a listener removed meanwhile
    // is passed over by removeChild.
    std::vector<DisplayObjectPtr> doomed(m_children.begin() + beginIndex, m_children.begin() + last + 1);
    for (const auto& c : doomed)
        removeChild(c.get());
}

DisplayObjectPtr DisplayObjectContainer::getChildAt(int index) const
{
    if (index < 0 || index >= numChildren())
        return nullptr;
    return m_children[static_cast<std::size_t>(index)];
}

DisplayObjectPtr DisplayObjectContainer::getChildByName(const QString& name) const
{
    // Looks at direct children only; with duplicate names the lowest index wins.
    for (const auto& c : m_children)
        if (c->name() == name)
            return c;
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const
{
    if (!child)
        return -1;
    for (std::size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i].get() == child)
            return static_cast<int>(i);
    return -1;
}

void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index)
{
    const int from = getChildIndex(child);
    if (from < 0)
        return;
    // The found child guarantees a non-empty list, so the upper bound is at least 0.
    const int to = std::clamp(index, 0, numChildren() - 1);
    if (from == to)
        return;
    auto hold = m_children[static_cast<std::size_t>(from)];
    // The index is the final position, counted after the erase: moving A from 0 to 2 in A, B, C, D
    // leaves B, C, D and then gives B, C, A, D.
    m_children.erase(m_children.begin() + from);
    m_children.insert(m_children.begin() + to, hold);
    hold->markChanged(); // it now covers, or is covered by, its neighbours

}

void DisplayObjectContainer::swapChildren(const DisplayObject* a, const DisplayObject* b)
{
    const int ia = getChildIndex(a), ib = getChildIndex(b);
    if (ia < 0 || ib < 0)
        return;
    if (ia == ib)
        return;
    std::swap(m_children[static_cast<std::size_t>(ia)], m_children[static_cast<std::size_t>(ib)]);
    m_children[static_cast<std::size_t>(ia)]->markChanged();
    m_children[static_cast<std::size_t>(ib)]->markChanged();
}

bool DisplayObjectContainer::contains(const DisplayObject* descendant) const
{
    // Climbs parent links instead of searching the subtree, so the cost follows depth; null gives
    // false.
    for (const DisplayObject* p = descendant; p; p = p->parent())
        if (p == this)
            return true;
    return false;
}

Rect DisplayObjectContainer::localBounds() const
{
    return subtreeBounds(*this, Matrix());
}

void DisplayObjectContainer::setParent(DisplayObjectContainer* p)
{
    DisplayObject::setParent(p);
}

} // namespace runtime
