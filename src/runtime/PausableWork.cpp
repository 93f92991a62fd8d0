#include "runtime/PausableWork.h"
#include "runtime/UncaughtError.h"
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <future>
#include <limits>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define RUNTIME_ASAN_FIBERS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RUNTIME_ASAN_FIBERS 1
#endif
#endif
#ifdef RUNTIME_ASAN_FIBERS
#include <sanitizer/common_interface_defs.h>
#endif

namespace runtime {

PausableWork::Fiber* PausableWork::s_current = nullptr;
int PausableWork::s_holdPauses = 0;

// The work runs on a stack of its own on the same thread: a switch from one stack to the other
// is the turn passing. Nothing else of the thread changes hands, so the work sees the program
// exactly as inline code would, and the switch costs no wait on the scheduler.
class PausableWork::Fiber {
public:
    static constexpr std::size_t kStackBytes = 4 << 20; // reserved; pages are taken as it grows

    explicit Fiber(PausableWork& owner) : m_owner(owner) {}
    ~Fiber()
    {
        finish();
        if (m_stack)
            ::munmap(m_stack, m_mapped);
    }
    Fiber(const Fiber&) = delete;
    Fiber& operator=(const Fiber&) = delete;

    PausableWork& owner() { return m_owner; }

    bool start(std::function<void()> work, double sliceMs)
    {
        if (m_underWay || s_current)
            return false;
        if (!m_stack && !mapStack()) {
            // Without a stack of its own, the work runs at once.
            UncaughtError::guard("work between frames", [&] { work(); });
            return true;
        }
        m_work = std::move(work);
        ::getcontext(&m_fiber);
        m_fiber.uc_stack.ss_sp = m_stackBottom;
        m_fiber.uc_stack.ss_size = m_stackSize;
        m_fiber.uc_link = nullptr;
        ::makecontext(&m_fiber, &Fiber::entry, 0);
        m_underWay = true;
        return turn(sliceMs);
    }

    bool resume(double sliceMs)
    {
        if (s_current)
            return false;
        return !m_underWay || turn(sliceMs);
    }
    void finish()
    {
        while (m_underWay && !s_current)
            turn(std::numeric_limits<double>::infinity());
    }
    bool underWay() const { return m_underWay; }

    // In this work's turn, where it may stop.
    static bool mayPause() { return s_current && s_holdPauses == 0; }

    void pause()
    {
        if (PausableWork::now() < m_sliceEnd)
            return;
        handBack();
    }

    // In this work: until `done` is ready, waiting within each turn's time.
    void waitFor(std::future<void>& done)
    {
        using namespace std::chrono;
        for (;;) {
            const double left = std::clamp(m_sliceEnd - PausableWork::now(), 0.0, 1e6);
            if (done.wait_for(duration<double, std::milli>(left)) == std::future_status::ready)
                return;
            handBack();
        }
    }

private:
    bool mapStack()
    {
        const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        m_mapped = kStackBytes + page;
        void* p = ::mmap(nullptr, m_mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
        if (p == MAP_FAILED)
            return false;
        // A guard page below the stack: an overflow faults instead of writing over memory.
        ::mprotect(p, page, PROT_NONE);
        m_stack = p;
        m_stackBottom = static_cast<char*>(p) + page;
        m_stackSize = kStackBytes;
        return true;
    }

    // Gives the work its turn until it hands it back (paused or ended).
    bool turn(double sliceMs)
    {
        m_sliceEnd = PausableWork::now() + sliceMs;
        const int held = std::exchange(s_holdPauses, m_holdPauses);
        s_current = this;
#ifdef RUNTIME_ASAN_FIBERS
        void* fake = nullptr;
        __sanitizer_start_switch_fiber(&fake, m_stackBottom, m_stackSize);
#endif
        ::swapcontext(&m_caller, &m_fiber);
#ifdef RUNTIME_ASAN_FIBERS
        __sanitizer_finish_switch_fiber(fake, nullptr, nullptr);
#endif
        s_current = nullptr;
        m_holdPauses = std::exchange(s_holdPauses, held);
        if (m_ended) {
            m_ended = false;
            m_underWay = false;
        }
        return !m_underWay;
    }

    // In the work: back to the caller's stack, until the next turn.
    void handBack(bool ending = false)
    {
#ifdef RUNTIME_ASAN_FIBERS
        void* fake = nullptr;
        __sanitizer_start_switch_fiber(ending ? nullptr : &fake, m_callerBottom, m_callerSize);
#else
        (void)ending;
#endif
        ::swapcontext(&m_fiber, &m_caller);
#ifdef RUNTIME_ASAN_FIBERS
        __sanitizer_finish_switch_fiber(fake, &m_callerBottom, &m_callerSize);
#endif
    }

    static void entry()
    {
        Fiber& f = *s_current;
#ifdef RUNTIME_ASAN_FIBERS
        __sanitizer_finish_switch_fiber(nullptr, &f.m_callerBottom, &f.m_callerSize);
#endif
        {
            std::function<void()> work = std::move(f.m_work);
            f.m_work = nullptr;
            UncaughtError::guard("work between frames", [&] { work(); });
        } // what it held goes in its own turn
        f.m_ended = true;
        f.handBack(true);
        std::abort(); // an ended work is never given another turn
    }

    PausableWork& m_owner;
    ucontext_t m_caller{}, m_fiber{};
    void* m_stack = nullptr;
    std::size_t m_mapped = 0;
    void* m_stackBottom = nullptr;
    std::size_t m_stackSize = 0;
    const void* m_callerBottom = nullptr;
    std::size_t m_callerSize = 0;
    std::function<void()> m_work;
    double m_sliceEnd = 0;
    int m_holdPauses = 0; // its NoPause count while it waits for a turn
    bool m_ended = false;
    bool m_underWay = false;
};

namespace {

PausableWork::Clock& clock()
{
    // Never destroyed: a work left part-way is finished by a static destructor that reads it.
    static auto* c = new PausableWork::Clock;
    return *c;
}

} // namespace

void PausableWork::setClock(Clock c)
{
    clock() = std::move(c);
}

double PausableWork::now()
{
    if (const Clock& c = clock())
        return c();
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

PausableWork::PausableWork() : d(std::make_unique<Fiber>(*this)) {}

PausableWork::~PausableWork() = default;

bool PausableWork::start(std::function<void()> work, double sliceMs)
{
    return d->start(std::move(work), sliceMs);
}

bool PausableWork::resume(double sliceMs)
{
    return d->resume(sliceMs);
}

void PausableWork::finish()
{
    d->finish();
}

bool PausableWork::underWay() const
{
    return d->underWay();
}

PausableWork* PausableWork::current()
{
    return s_current ? &s_current->owner() : nullptr;
}

void PausableWork::pausePoint()
{
    if (Fiber::mayPause())
        s_current->pause();
}

PausableWork::NoPause::NoPause()
{
    ++s_holdPauses;
}

PausableWork::NoPause::~NoPause()
{
    --s_holdPauses;
}

void PausableWork::offload(const std::function<void()>& fn)
{
    if (!Fiber::mayPause()) {
        fn();
        return;
    }
    std::future<void> done = std::async(std::launch::async, [&fn] { fn(); });
    s_current->waitFor(done);
    done.get();
}

void PausableWork::paintInParts(QImage& image, const QRect& area, const std::function<void(QPainter&)>& paint)
{
    const QRect all = area.intersected(image.rect());
    if (all.isEmpty())
        return;
    // Smaller than a part, or outside the work: one paint.
    constexpr qint64 kFirstPart = 1 << 16; // pixels
    if (!Fiber::mayPause() || static_cast<qint64>(all.width()) * all.height() <= kFirstPart) {
        QPainter painter(&image);
        painter.setClipRect(all);
        paint(painter);
        return;
    }
    // Strips across the longer side, each sized by how long the last one took per pixel. Every
    // part goes through the whole paint (only its pixels are clipped), so they are never many.
    constexpr double kPartMs = 1.5;
    constexpr int kMostParts = 16;
    const bool wide = all.width() >= all.height();
    const int length = wide ? all.width() : all.height();
    const int across = wide ? all.height() : all.width();
    const int fewest = std::max((length + kMostParts - 1) / kMostParts, static_cast<int>((kFirstPart / 4) / across));
    int step = static_cast<int>(std::clamp<qint64>(kFirstPart / across, fewest, length));
    for (int at = 0; at < length;) {
        const int n = std::min(step, length - at);
        const QRect part = wide ? QRect(all.left() + at, all.top(), n, across) : QRect(all.left(), all.top() + at, across, n);
        const double began = now();
        {
            QPainter painter(&image);
            painter.setClipRect(part);
            paint(painter);
        }
        at += n;
        const double took = now() - began;
        if (took > 0)
            step = std::max(fewest, static_cast<int>(std::min<double>(4.0 * step, n * kPartMs / took)));
        pausePoint();
    }
}

} // namespace runtime
