/*
 * Paints a shape by handing the painter to its graphics.
 */
#include "runtime/Shape.h"

namespace runtime {

void Shape::renderContent(QPainter& painter, const RenderState&) const { m_graphics.paint(painter); }

} // namespace runtime
