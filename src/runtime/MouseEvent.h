#pragma once
#include "runtime/Event.h"

namespace runtime {

class DisplayObject;

class MouseEvent : public Event {
public:
    static inline const QString MOUSE_DOWN = QStringLiteral("mouseDown");
    static inline const QString MOUSE_UP = QStringLiteral("mouseUp");
    static inline const QString CLICK = QStringLiteral("click");
    static inline const QString MOUSE_MOVE = QStringLiteral("mouseMove");
    static inline const QString MOUSE_OVER = QStringLiteral("mouseOver"); // bubbles
    static inline const QString MOUSE_OUT = QStringLiteral("mouseOut");   // bubbles
    static inline const QString ROLL_OVER = QStringLiteral("rollOver");   // per object entered, no bubbling
    static inline const QString ROLL_OUT = QStringLiteral("rollOut");     // per object left, no bubbling

    explicit MouseEvent(QString type, bool bubbles = true, bool cancelable = false, double localX = 0, double localY = 0,
                        DisplayObject* relatedObject = nullptr, bool buttonDown = false);

    double localX = 0;
    double localY = 0;
    double stageX = 0;
    double stageY = 0;
    bool buttonDown = false;
    DisplayObject* relatedObject = nullptr;
    // Marks events made by code rather than by the pointer (a widget re-sending a click, say).
    bool synthetic = false;

    std::shared_ptr<Event> clone() const override;
    QString toString() const override;
};

} // namespace runtime
