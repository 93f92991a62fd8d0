#include "runtime/Sprite.h"

namespace runtime {

// Own drawing first, then the children over it.
void Sprite::renderContent(QPainter& painter, const RenderState& state) const
{
    m_graphics.paint(painter);
    DisplayObjectContainer::renderContent(painter, state);
}

} // namespace runtime
