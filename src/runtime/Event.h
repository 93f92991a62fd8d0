#pragma once
#include <QString>
#include <memory>

namespace runtime {

class EventDispatcher;

// A platform event. Subclasses override clone() so that a re-dispatch carries their own fields.
class Event {
public:
    enum class Phase { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };

    // Standard types
    static inline const QString ADDED = QStringLiteral("added");
    static inline const QString ADDED_TO_STAGE = QStringLiteral("addedToStage");
    static inline const QString REMOVED = QStringLiteral("removed");
    static inline const QString REMOVED_FROM_STAGE = QStringLiteral("removedFromStage");
    static inline const QString ENTER_FRAME = QStringLiteral("enterFrame");
    static inline const QString COMPLETE = QStringLiteral("complete");
    static inline const QString CHANGE = QStringLiteral("change");
    static inline const QString ACTIVATE = QStringLiteral("activate");
    static inline const QString DEACTIVATE = QStringLiteral("deactivate");
    static inline const QString RESIZE = QStringLiteral("resize");
    static inline const QString CLOSE = QStringLiteral("close");

    explicit Event(QString type, bool bubbles = false, bool cancelable = false);
    virtual ~Event() = default;

    const QString& type() const { return m_type; }
    bool bubbles() const { return m_bubbles; }
    bool cancelable() const { return m_cancelable; }
    Phase eventPhase() const { return m_phase; }
    // The object the event was dispatched on, and the one whose listener runs now.
    EventDispatcher* target() const { return m_target; }
    EventDispatcher* currentTarget() const { return m_currentTarget; }

    void stopPropagation() { m_stopped = true; }
    void stopImmediatePropagation() { m_stopped = m_stoppedImmediate = true; }
    void preventDefault() { if (m_cancelable) m_defaultPrevented = true; }
    bool isDefaultPrevented() const { return m_defaultPrevented; }
    bool isPropagationStopped() const { return m_stopped; }
    bool isImmediatePropagationStopped() const { return m_stoppedImmediate; }

    // A fresh copy with the same type and flags (and the subclass's own copied fields); dispatch state is reset.
    virtual std::shared_ptr<Event> clone() const;
    virtual QString toString() const;

protected:
    QString formatToString(const QString& className, const QString& extra = {}) const;

private:
    friend class EventDispatcher;
    friend class DisplayObject;
    QString m_type;
    bool m_bubbles;
    bool m_cancelable;
    Phase m_phase = Phase::None;
    EventDispatcher* m_target = nullptr;
    EventDispatcher* m_currentTarget = nullptr;
    bool m_stopped = false;
    bool m_stoppedImmediate = false;
    bool m_defaultPrevented = false;
    bool m_dispatching = false;
};

} // namespace runtime
