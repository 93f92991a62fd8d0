/*
 * A display object whose bounds, hit test and painting all come from the one Graphics it owns.
 */
#pragma once
#include "runtime/DisplayObject.h"
#include "runtime/Graphics.h"

namespace runtime {

class Shape : public DisplayObject {
public:
    Graphics& graphics() { return m_graphics; }
    const Graphics& graphics() const { return m_graphics; }
    Rect contentBounds() const override { return m_graphics.bounds(); }
    bool hitTestContent(const Point& local) const override { return m_graphics.hitTest(local); }
    void renderContent(QPainter& painter, const RenderState& state) const override;
    // The matrix plays no part in the answer: the fills alone decide, whatever the placement.
    bool rowSensitive(const Matrix&) const override { return m_graphics.hasPatternFills(); }

private:
    Graphics m_graphics{this};
};
using ShapePtr = std::shared_ptr<Shape>;

} // namespace runtime
