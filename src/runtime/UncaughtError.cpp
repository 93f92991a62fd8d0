/*
 * Builds one line of text from an exception caught elsewhere and hands it to the handler held in a
 * function-local static, or to Qt's warning log when none is set.
 */
#include "runtime/UncaughtError.h"
#include <QDebug>

namespace runtime {

namespace {
UncaughtError::Handler& handler()
{
    static UncaughtError::Handler h;
    return h;
}
} // namespace

void UncaughtError::setHandler(Handler h)
{
    handler() = std::move(h);
}

void UncaughtError::report(const char* source, const QString& detail, const char* what) noexcept
{
    try {
        QString line = QStringLiteral("uncaught error in %1").arg(QString::fromUtf8(source));
        if (!detail.isEmpty())
            line += QStringLiteral(" \"%1\"").arg(detail);
        // Source "timer", detail "tick" and what "boom" give: uncaught error in timer "tick":
        // boom; going on.
        line += QStringLiteral(": ") +
                (what ? QString::fromUtf8(what) : QStringLiteral("an exception of unknown type")) +
                QStringLiteral("; going on");
        if (const Handler& h = handler()) {
            h(line);
            return;
        }
        qWarning().noquote() << "runtime:" << line;
    } catch (...) {
        // Reporting must never undo the rescue; a handler that throws loses its line.
    }
}

} // namespace runtime
