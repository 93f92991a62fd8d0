#pragma once
#include <QRect>
#include <functional>
#include <memory>

class QImage;
class QPainter;

namespace runtime {

// A piece of work that can stop part-way and go on later, so that a long one (a large picture
// made again at a new scale) is spread over several frames instead of holding one up. The work
// runs on a stack of its own, on the thread that gives it its turns: a turn runs the work until
// its time is up, then the caller goes on where it was. It is a coroutine: nothing runs alongside
// anything else, so the work needs no locking and sees the program's state as inline code would.
//
// The work stops at pause points (pausePoint()), which the runtime's long pixel loops call
// between rows, once the time it was given is up. Between two of its turns the program goes on
// as usual: the work must only touch what it made itself or what stays as it is meanwhile (a
// picture's recipe, which makes a new picture from values it holds), and it must not stop while
// it holds state of the program half-changed (NoPause).
//
// Each PausableWork runs one work at a time; several can be under way, each in its own turns.
// A turn is given from outside every work: a work does not start or resume another.
class PausableWork {
public:
    PausableWork();
    // A work left part-way is run on to its end (what it holds goes with it).
    ~PausableWork();
    PausableWork(const PausableWork&) = delete;
    PausableWork& operator=(const PausableWork&) = delete;

    // Starts `work` and runs it until it ends or `sliceMs` have gone by (at least up to its first
    // pause point). Returns true when it has ended. While a work of this one is under way, or from
    // within any work, this refuses (false) and starts nothing.
    bool start(std::function<void()> work, double sliceMs);
    // Runs the work under way for another `sliceMs`. True when it has ended (or none was under
    // way); from within any work, nothing (false).
    bool resume(double sliceMs);
    // Runs the work under way on to its end (from within any work: nothing).
    void finish();
    bool underWay() const;

    // Milliseconds on a steady clock; tests give a clock of their own, which the work may move on
    // (a pause point reads it).
    using Clock = std::function<double()>;
    static void setClock(Clock clock); // none: the steady clock
    static double now();

    // The work whose turn it is, or none (the caller's own code).
    static PausableWork* current();
    static bool inWork() { return current() != nullptr; }
    // In a work's own code: hands the turn back when its time is up. Anywhere else: nothing.
    static void pausePoint();
    // No pause point stops the work while one of these lives (code that keeps shared state
    // changed for its duration, such as drawing a display object).
    class NoPause {
    public:
        NoPause();
        ~NoPause();
        NoPause(const NoPause&) = delete;
        NoPause& operator=(const NoPause&) = delete;
    };

    // Runs `fn`: in a work, on a thread of its own while the frames go on, the work waiting for it
    // in its turns (each within its time); elsewhere at once. For work that cannot pause
    // (rasterising a drawing): `fn` must touch only what it was given and what nobody else touches
    // meanwhile (reentrant code on objects of its own), since it runs alongside the program. An
    // exception it throws comes out of offload.
    static void offload(const std::function<void()>& fn);

    // Paints `area` of `image` with `paint`, which gets a painter on the image clipped to where it
    // may paint. In a work, a large area is painted in parts (strips across its longer side, sized
    // to a millisecond or two each) with a pause point after each; elsewhere at once. For paints
    // whose cost follows the pixels painted (a picture resampled), not the shapes drawn: each
    // part goes through the whole paint.
    static void paintInParts(QImage& image, const QRect& area, const std::function<void(QPainter&)>& paint);

private:
    class Fiber;
    std::unique_ptr<Fiber> d;
    static Fiber* s_current; // the work whose turn it is
    static int s_holdPauses; // NoPause alive in it
};

} // namespace runtime
