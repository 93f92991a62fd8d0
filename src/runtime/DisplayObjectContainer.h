#pragma once
#include "runtime/DisplayObject.h"
#include <vector>

namespace runtime {

class DisplayObjectContainer : public DisplayObject {
public:
    DisplayObjectContainer();
    ~DisplayObjectContainer() override;

    // Adding a child that has a parent removes it from there first. Sends "added" (bubbling) and,
    // when this container is on the stage, "addedToStage" to the child and its subtree.
    DisplayObjectPtr addChild(DisplayObjectPtr child);
    DisplayObjectPtr addChildAt(DisplayObjectPtr child, int index);
    // Sends "removed" (bubbling) and "removedFromStage" before the child leaves. Removing an object
    // that is not a child does nothing and returns null.
    DisplayObjectPtr removeChild(const DisplayObject* child);
    DisplayObjectPtr removeChildAt(int index);
    void removeChildren(int beginIndex = 0, int endIndex = 0x7fffffff);
    DisplayObjectPtr getChildAt(int index) const;
    DisplayObjectPtr getChildByName(const QString& name) const;
    int getChildIndex(const DisplayObject* child) const; // −1 when not a child
    void setChildIndex(const DisplayObject* child, int index);
    void swapChildren(const DisplayObject* a, const DisplayObject* b);
    int numChildren() const { return static_cast<int>(m_children.size()); }
    bool contains(const DisplayObject* descendant) const; // true for itself too
    const std::vector<DisplayObjectPtr>& children() const { return m_children; }

    bool mouseChildren() const { return m_mouseChildren; }
    void setMouseChildren(bool v)
    {
        if (v != m_mouseChildren)
            m_mouseChildren = v, ++s_changeSerial;
    }

    void renderContent(QPainter& painter, const RenderState& state) const override;

protected:
    Rect localBounds() const override;
    void setParent(DisplayObjectContainer* p) override;
    // Lets go of every child without events (for tearing a whole tree down).
    void detachAllChildren();

private:
    std::vector<DisplayObjectPtr> m_children;
    bool m_mouseChildren = true;
};

} // namespace runtime
