/*
 * Builds events, copies them for another dispatch and formats them as text for logging or display.
 */
#include "runtime/Event.h"

namespace runtime {

Event::Event(QString type, bool bubbles, bool cancelable)
    : m_type(std::move(type)), m_bubbles(bubbles), m_cancelable(cancelable)
{
}

std::shared_ptr<Event> Event::clone() const
{
    // Only type and flags are passed on, so target, phase and stop marks start at their defaults.
    return std::make_shared<Event>(m_type, m_bubbles, m_cancelable);
}

QString Event::toString() const
{
    return formatToString(QStringLiteral("Event"));
}

QString Event::formatToString(const QString& className, const QString& extra) const
{
    QString s = QStringLiteral("[%1 type=\"%2\" bubbles=%3 cancelable=%4 eventPhase=%5")
                    .arg(className, m_type, m_bubbles ? QStringLiteral("true") : QStringLiteral("false"),
                         m_cancelable ? QStringLiteral("true") : QStringLiteral("false"))
                    .arg(static_cast<int>(m_phase));
    // Without extra text no stray space precedes the closing bracket.
    if (!extra.isEmpty())
        s += QLatin1Char(' ') + extra;
    s += QLatin1Char(']');
    return s;
}

} // namespace runtime
