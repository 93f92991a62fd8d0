/*
 * Builds, copies and prints the tutorial event; the text form shows type, flags and phase but not
 * the message.
 */
#include "flumora/events/TutorialEvent.h"
#include <utility>

namespace flumora {

TutorialEvent::TutorialEvent(QString type, bool bubbles, bool cancelable)
    : runtime::Event(std::move(type), bubbles, cancelable)
{
}

std::shared_ptr<runtime::Event> TutorialEvent::clone() const
{
    auto copy = std::make_shared<TutorialEvent>(type(), bubbles(), cancelable());
    // The constructor takes no message, so it is set on the copy afterwards; without this a
    // re-sent step would be empty.
    copy->tutorialMessage = tutorialMessage;
    return copy;
}

QString TutorialEvent::toString() const
{
    return QStringLiteral("[TutorialEvent type=\"%1\" bubbles=%2 cancelable=%3 eventPhase=%4]")
        .arg(type(), bubbles() ? QStringLiteral("true") : QStringLiteral("false"),
             cancelable() ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(int(eventPhase()));
}

} // namespace flumora
