/*
 * Builds, copies and prints the interface event, adding only the action to what the base holds.
 */
#include "flumora/events/UIEvent.h"

namespace flumora {

UIEvent::UIEvent(QString type, bool bubbles, bool cancelable, QString action)
    : runtime::Event(std::move(type), bubbles, cancelable), action(std::move(action))
{
}

std::shared_ptr<runtime::Event> UIEvent::clone() const
{
    return std::make_shared<UIEvent>(type(), bubbles(), cancelable(), action);
}

QString UIEvent::toString() const
{
    // The base's helper gets the class name and the extra field.
    return formatToString(QStringLiteral("UIEvent"), QStringLiteral("action=\"%1\"").arg(action));
}

} // namespace flumora
