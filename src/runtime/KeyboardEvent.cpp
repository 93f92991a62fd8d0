/*
 * Builds, copies and prints key events.
 */
#include "runtime/KeyboardEvent.h"

namespace runtime {

KeyboardEvent::KeyboardEvent(QString type, bool bubbles, bool cancelable, std::uint32_t charCode, std::uint32_t keyCode)
    : Event(std::move(type), bubbles, cancelable), charCode(charCode), keyCode(keyCode)
{
}

// The constructor takes only the two codes, so text and modifier flags are copied by hand; a field
// added to the class must be added here too.
std::shared_ptr<Event> KeyboardEvent::clone() const
{
    auto e = std::make_shared<KeyboardEvent>(type(), bubbles(), cancelable(), charCode, keyCode);
    e->text = text;
    e->shiftKey = shiftKey;
    e->ctrlKey = ctrlKey;
    e->altKey = altKey;
    return e;
}

QString KeyboardEvent::toString() const
{
    return formatToString(QStringLiteral("KeyboardEvent"), QStringLiteral("charCode=%1 keyCode=%2").arg(charCode).arg(keyCode));
}

} // namespace runtime
