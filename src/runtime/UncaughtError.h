#pragma once
#include <QString>
#include <exception>
#include <functional>

namespace runtime {

// Where the runtime calls into the program (listeners, timers, delayed calls, tween callbacks,
// movie-clip frame handlers), an exception that escapes the call is caught right there: one
// line goes to the handler and the runtime carries on as if the call had returned, so the rest
// of that dispatch, the rest of the frame and the frames after it run. Nothing the runtime keeps
// (listener lists, the frame's steps, a tween's or a timer's state) is left half-done.
class UncaughtError {
public:
    using Handler = std::function<void(const QString& line)>;

    // Where the lines go; without a handler they go to the warning log.
    static void setHandler(Handler handler);

    // Runs fn; an exception escaping it is reported as raised by `source` (and `detail`, when
    // given, such as an event type). True when fn returned normally.
    template <class F>
    static bool guard(const char* source, const QString& detail, F&& fn) noexcept
    {
        try {
            fn();
            return true;
        } catch (const std::exception& e) {
            report(source, detail, e.what());
        } catch (...) {
            report(source, detail, nullptr);
        }
        return false;
    }
    template <class F>
    static bool guard(const char* source, F&& fn) noexcept
    {
        return guard(source, QString(), std::forward<F>(fn));
    }

    // The one line for an exception raised by `source`; `what` may be null (not a std::exception).
    static void report(const char* source, const QString& detail, const char* what) noexcept;
};

} // namespace runtime
