#pragma once
#include "runtime/DisplayObjectContainer.h"
#include "runtime/Graphics.h"

namespace runtime {

class Sprite : public DisplayObjectContainer {
public:
    Graphics& graphics() { return m_graphics; }
    const Graphics& graphics() const { return m_graphics; }

    // With buttonMode and useHandCursor the pointer shows a pointing hand over the sprite.
    bool buttonMode() const { return m_buttonMode; }
    void setButtonMode(bool v) { m_buttonMode = v; }
    bool useHandCursor() const { return m_useHandCursor; }
    void setUseHandCursor(bool v) { m_useHandCursor = v; }
    // Another sprite whose shape stands in for this one's in hit tests (it may be invisible or off
    // the display list).
    const std::shared_ptr<Sprite>& hitArea() const { return m_hitArea; }
    void setHitArea(std::shared_ptr<Sprite> s)
    {
        if (s != m_hitArea)
            m_hitArea = std::move(s), ++s_changeSerial;
    }

    Rect contentBounds() const override { return m_graphics.bounds(); }
    bool hitTestContent(const Point& local) const override { return m_graphics.hitTest(local); }
    void renderContent(QPainter& painter, const RenderState& state) const override;
    bool rowSensitive(const Matrix&) const override { return m_graphics.hasPatternFills(); }

private:
    Graphics m_graphics{this};
    bool m_buttonMode = false;
    bool m_useHandCursor = true;
    std::shared_ptr<Sprite> m_hitArea;
};
using SpritePtr = std::shared_ptr<Sprite>;

} // namespace runtime
