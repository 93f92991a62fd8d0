/*
 * Builds, copies and prints mouse events, which carry a local and a stage position.
 */
#include "runtime/MouseEvent.h"

namespace runtime {

MouseEvent::MouseEvent(QString type, bool bubbles, bool cancelable, double localX, double localY,
                       DisplayObject* relatedObject, bool buttonDown)
    : Event(std::move(type), bubbles, cancelable), localX(localX), localY(localY), buttonDown(buttonDown),
      relatedObject(relatedObject)
{
}

// Stage position and the synthetic mark are not constructor arguments and must be copied
// separately, or the copy would show 0,0 and pass for a pointer event. relatedObject is copied as
// a plain pointer, so both events refer to the same object and neither owns it.
std::shared_ptr<Event> MouseEvent::clone() const
{
    auto e = std::make_shared<MouseEvent>(type(), bubbles(), cancelable(), localX, localY, relatedObject, buttonDown);
    e->stageX = stageX;
    e->stageY = stageY;
    e->synthetic = synthetic;
    return e;
}

QString MouseEvent::toString() const
{
    return formatToString(QStringLiteral("MouseEvent"), QStringLiteral("localX=%1 localY=%2 stageX=%3 stageY=%4 buttonDown=%5")
                                                            .arg(localX)
                                                            .arg(localY)
                                                            .arg(stageX)
                                                            .arg(stageY)
                                                            .arg(buttonDown ? QStringLiteral("true") : QStringLiteral("false")));
}

} // namespace runtime
