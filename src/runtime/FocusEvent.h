/*
 * Adds to the base event two focus type names and a raw pointer to a related object, which is not
 * owned and may be null.
 */
#pragma once
#include "runtime/Event.h"

namespace runtime {

class DisplayObject;

class FocusEvent : public Event {
public:
    static inline const QString FOCUS_IN = QStringLiteral("focusIn");
    static inline const QString FOCUS_OUT = QStringLiteral("focusOut");

    explicit FocusEvent(QString type, bool bubbles = true, bool cancelable = false, DisplayObject* relatedObject = nullptr);
    DisplayObject* relatedObject = nullptr;
    std::shared_ptr<Event> clone() const override;
};

} // namespace runtime
