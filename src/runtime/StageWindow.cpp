/*
 * Shows a stage in a widget: wall time is turned into stage frames, Qt input into stage input, and
 * changed stage regions into paints. A wake-up ends in tick(), which runs the due frames, paints
 * their changes at once, offers the time left to spare work and arms the next wake-up. Input
 * handlers run the due frames before they pass their event on, so the stage hears it at the right
 * point of its clock, and then schedule again. Changes made outside both are picked up just before
 * the event loop sleeps. All drawing and pointer mapping go through viewport(), so the picture and
 * its hit points agree. startFrameLoop() has to be called before any frame runs.
 */
#include "runtime/StageWindow.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/SpareTime.h"
#include "runtime/Stage.h"
#include <QAbstractEventDispatcher>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPaintEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QTouchEvent>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <cmath>
#ifdef Q_OS_LINUX
#include <sys/timerfd.h>
#include <unistd.h>
#endif

namespace runtime {

namespace {

// Debug lines are off by default, since the threshold is warnings; a logging rule for
// runtime.frames turns on the frame timings.
Q_LOGGING_CATEGORY(lcFrames, "runtime.frames", QtWarningMsg)

// Qt's keys and the codes the runtime reports for them, where the two differ.
struct KeyCode {
    int key;
    std::uint32_t code;
};
constexpr KeyCode kKeyCodes[] = {
    {Qt::Key_Return, KeyboardEvent::ENTER},
    {Qt::Key_Enter, KeyboardEvent::ENTER},
    {Qt::Key_Escape, KeyboardEvent::ESCAPE},
    {Qt::Key_Space, KeyboardEvent::SPACE},
    {Qt::Key_Backspace, KeyboardEvent::BACKSPACE},
    {Qt::Key_Tab, 9},
    {Qt::Key_Left, KeyboardEvent::LEFT},
    {Qt::Key_Up, KeyboardEvent::UP},
    {Qt::Key_Right, KeyboardEvent::RIGHT},
    {Qt::Key_Down, KeyboardEvent::DOWN},
    {Qt::Key_Shift, 16},
    {Qt::Key_Control, 17},
    {Qt::Key_Alt, 18},
    {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},
    {Qt::Key_Home, 36},
    {Qt::Key_Insert, 45},
    {Qt::Key_Delete, 46},
};

// The table is searched first, then the ranges whose codes can be computed. F1 gives 112 and F15
// gives 126; a key found in neither reports 0.
std::uint32_t keyCodeFor(int key)
{
    for (const KeyCode& k : kKeyCodes)
        if (k.key == key)
            return k.code;
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return static_cast<std::uint32_t>(key); // the same codes as ASCII capitals and digits
    if (key >= Qt::Key_F1 && key <= Qt::Key_F15)
        return static_cast<std::uint32_t>(112 + (key - Qt::Key_F1));
    return 0;
}

KeyboardEvent keyboardEvent(const QString& type, const QKeyEvent& e)
{
    // The character code is the first UTF-16 unit of the text, or 0 for keys that produce none,
    // such as the arrows. The whole text travels in ke.text, so longer input is not cut there.
    KeyboardEvent ke(type, true, false, e.text().isEmpty() ? 0u : e.text().at(0).unicode(), keyCodeFor(e.key()));
    ke.text = e.text();
    ke.shiftKey = e.modifiers() & Qt::ShiftModifier;
    ke.ctrlKey = e.modifiers() & Qt::ControlModifier;
    ke.altKey = e.modifiers() & Qt::AltModifier;
    return ke;
}

} // namespace

StageWindow::StageWindow(Stage& stage, const Rect& screenRect, QWidget* parent)
    : QWidget(parent), m_stage(stage), m_screenRect(screenRect), m_loop(stage)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_AcceptTouchEvents);
    // Qt no longer clears the background before a paint, so paintEvent has to cover every pixel of
    // its region itself, letterbox bars included.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(static_cast<int>(std::lround(screenRect.width())), static_cast<int>(std::lround(screenRect.height())));
    m_timer.setTimerType(Qt::PreciseTimer);
    // Every wake-up is armed separately by scheduleNextFrame, because the time to the next one
    // varies with idle frames.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
#ifdef Q_OS_LINUX
    // A timer's wake-up comes in whole milliseconds, late by up to two: frames on a 33.3 ms
    // beat would come 32 to 35 ms apart. A timer descriptor wakes within microseconds.
    m_wakeFd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_wakeFd >= 0) {
        m_wakeNotifier = new QSocketNotifier(m_wakeFd, QSocketNotifier::Read, this);
        connect(m_wakeNotifier, &QSocketNotifier::activated, this, [this] {
            std::uint64_t expirations = 0;
            // Reading resets the descriptor's readable state; without it the notifier would fire
            // again on every turn of the event loop.
            [[maybe_unused]] const auto got = ::read(m_wakeFd, &expirations, sizeof expirations);
            // Cleared before tick(), so that the scheduling at its end sees no wake-up pending and
            // arms a new one.
            m_wakeFdArmed = false;
            tick();
        });
    }
#endif
    m_resizeSettle.setSingleShot(true);
    connect(&m_resizeSettle, &QTimer::timeout, this, [this] { settleOutputScale(); });
    m_loop.afterFrame = [this] {
        qCDebug(lcFrames, "frame %llu at %.3f ms", static_cast<unsigned long long>(m_stage.frameCount()), wallMs());
    };
    m_loop.afterIdle = [this](long long passed) {
        qCDebug(lcFrames, "%lld idle frames passed by %.3f ms", passed, wallMs());
    };
}

StageWindow::~StageWindow()
{
    if (m_running)
        SpareTime::setHeldForWindow(false);
#ifdef Q_OS_LINUX
    // The notifier goes before its descriptor is closed, so it never watches a closed or reused
    // number. Deleting it here also takes it off the widget's list of children.
    delete m_wakeNotifier;
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
#endif
}

void StageWindow::setAspectCorrection(bool on)
{
    m_aspectCorrection = on;
    // The whole widget, not just the changed region: the letterbox bars appear or vanish, and they
    // lie outside the stage's target.
    update();
}

bool StageWindow::isFullScreenAvailable() const
{
    return QGuiApplication::primaryScreen() != nullptr;
}

void StageWindow::setFullScreen(bool on)
{
    if (on)
        showFullScreen();
    else
        showNormal();
}

bool StageWindow::isFullScreen() const
{
    // The qualified name reaches the base class; unqualified, this would call itself.
    return QWidget::isFullScreen();
}

bool StageWindow::screenWasWide() const
{
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return false;
    const QSize size = s->size();
    // Strictly wider than 4:3, in whole numbers: 1920x1080 gives 5760 > 4320, true, while 1024x768
    // gives 3072 > 3072, false.
    return size.height() > 0 && size.width() * 3 > size.height() * 4;
}

// The widget rectangle that the stage is drawn into. With aspect correction the smaller of the two
// scales is used, so the whole picture fits, centred: an 800x600 rectangle in a 1920x1080 widget
// gets scale 1.8 and lands at x 240, 1440 wide and 1080 high. Without it the picture is stretched
// over the widget.
QRectF StageWindow::viewport() const
{
    const QRectF area(0, 0, width(), height());
    if (!m_aspectCorrection || m_screenRect.width() <= 0 || m_screenRect.height() <= 0)
        return area;
    const double scale = std::min(area.width() / m_screenRect.width(), area.height() / m_screenRect.height());
    const double w = m_screenRect.width() * scale, h = m_screenRect.height() * scale;
    return QRectF((area.width() - w) / 2, (area.height() - h) / 2, w, h);
}

// The inverse of the mapping used for painting. In the 1920x1080 example of viewport(), with the
// stage rectangle at 0, 0, widget point 960, 540 becomes 400, 300. Points on the bars are not
// clamped and fall outside the rectangle: widget x 0 gives about -133.
Point StageWindow::widgetToStage(const QPointF& p) const
{
    const QRectF vp = viewport();
    if (vp.width() <= 0 || vp.height() <= 0)
        return m_screenRect.topLeft();
    return Point(m_screenRect.x() + (p.x() - vp.x()) * m_screenRect.width() / vp.width(),
                 m_screenRect.y() + (p.y() - vp.y()) * m_screenRect.height() / vp.height());
}

double StageWindow::outputScaleForSize() const
{
    const QRectF vp = viewport();
    if (m_screenRect.width() <= 0 || m_screenRect.height() <= 0)
        return 1;
    // Stretched (no aspect correction), the finer of the two axes.
    return std::max(vp.width() / m_screenRect.width(), vp.height() / m_screenRect.height());
}

void StageWindow::settleOutputScale()
{
    // A direct call makes the pending one pointless.
    m_resizeSettle.stop();
    const double before = m_stage.outputScale();
    m_stage.setOutputScaleOverFrames(outputScaleForSize());
    // The stage may keep its scale, for instance when the request is beyond its cap; then there is
    // nothing new to show.
    if (m_stage.outputScale() != before)
        repaintChanged();
}

void StageWindow::resizeEvent(QResizeEvent* e)
{
    // A quarter second without another resize: the drag (or the switch to full screen) is over.
    constexpr int kSettleMs = 250;
    // Starting a running timer restarts it, so each resize pushes the settling back by the full
    // interval.
    m_resizeSettle.start(kSettleMs);
    QWidget::resizeEvent(e);
}

// The one time source for frames, wake-ups and logs. A clock set in m_wallClock replaces the real
// one; otherwise nanoseconds are turned into milliseconds with their fraction, which a 33.3 ms
// beat needs.
double StageWindow::wallMs() const
{
    if (m_wallClock)
        return m_wallClock();
    return static_cast<double>(m_clock.nsecsElapsed()) / 1e6;
}

void StageWindow::startFrameLoop()
{
    // The clock starts before it is read, as that reading is where the loop begins counting.
    m_clock.start();
    m_loop.start(wallMs());
    m_running = true;
    SpareTime::setHeldForWindow(true);
    // Connected once: a second start while the handle is still valid must not make beforeWaiting
    // run twice per sleep.
    if (auto* dispatcher = QAbstractEventDispatcher::instance(); dispatcher && !m_waiting)
        m_waiting = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { beforeWaiting(); });
    scheduleNextFrame();
}

void StageWindow::stopFrameLoop()
{
    // Cleared first, since scheduleNextFrame and runDueFrames do nothing once it is false.
    m_running = false;
    SpareTime::setHeldForWindow(false);
    disarmWake();
    disconnect(m_waiting);
    m_waiting = {};
}

void StageWindow::scheduleNextFrame()
{
    if (!m_running)
        return;
    const double wake = m_loop.nextWake();
    // This runs after every input and before every sleep, so a wake-up already armed for the same
    // moment is left alone.
    if (wakeArmed() && wake == m_wake)
        return;
    m_wake = wake;
    wakeAt(wake);
}

void StageWindow::wakeAt(double wakeMs)
{
    const double now = wallMs();
#ifdef Q_OS_LINUX
    if (m_wakeFd >= 0) {
        // A few microseconds over, so the wall clock reads the beat as reached.
        constexpr long long kOverNs = 20000;
        // A wake-up 33.333 ms away becomes 33,353,000 ns. One that is overdue is clamped to 0 and
        // still gets the 20,000 ns on top, which matters because an all-zero time would disarm the
        // descriptor instead of firing it.
        const long long ns = std::max(0LL, std::llround((wakeMs - now) * 1e6)) + kOverNs;
        itimerspec when{};
        when.it_value.tv_sec = static_cast<time_t>(ns / 1000000000LL);
        when.it_value.tv_nsec = static_cast<long>(ns % 1000000000LL);
        if (::timerfd_settime(m_wakeFd, 0, &when, nullptr) == 0) {
            m_wakeFdArmed = true;
            return;
        }
    }
#endif
    // Reached where there is no descriptor or arming it failed.
    m_timer.start(FramePacer::msUntil(wakeMs, now));
}

bool StageWindow::wakeArmed() const
{
    return m_wakeFdArmed || m_timer.isActive();
}

void StageWindow::disarmWake()
{
    m_timer.stop();
#ifdef Q_OS_LINUX
    if (m_wakeFdArmed) {
        // A zero time disarms a timer descriptor.
        const itimerspec off{};
        ::timerfd_settime(m_wakeFd, 0, &off, nullptr);
        m_wakeFdArmed = false;
    }
#endif
}

// Brings the stage up to the present and tells whether at least one frame ran. It paints nothing
// itself; callers do that.
bool StageWindow::runDueFrames()
{
    if (!m_running || m_loop.catchUp(wallMs()) == 0)
        return false;
    // A frame can move a button under a still pointer, so the cursor is checked here too, and set
    // only when its shape differs.
    if (const Qt::CursorShape shape = m_stage.cursorShape(); cursor().shape() != shape)
        setCursor(shape);
    return true;
}

void StageWindow::tick()
{
    // The frame's paint follows it at once, in the same turn of the event loop.
    if (runDueFrames()) {
        repaintChanged(true);
        // Work that no frame waits for takes the time left before the next one.
        m_loop.spareTime(wallMs());
    }
    scheduleNextFrame();
}

// Runs each time the event loop is about to block. It catches changes made by code that is neither
// a frame nor input; comparing the serial keeps the usual case, no change, cheap.
void StageWindow::beforeWaiting()
{
    if (!m_running)
        return;
    if (DisplayObject::changeSerial() != m_seenChanges)
        repaintChanged();
    scheduleNextFrame();
}

void StageWindow::repaintChanged(bool now)
{
    m_seenChanges = DisplayObject::changeSerial();
    // Asking also resets the tracking, so the region has to be handed on to a paint: a region
    // dropped here would not be reported again.
    const QRegion changed = m_stage.takeChangedRegion(m_screenRect, viewport());
    if (changed.isEmpty())
        return;
    // repaint() paints before it returns, as a frame wants; update() lets Qt merge several
    // requests into one later paint.
    if (now)
        repaint(changed);
    else
        update(changed);
}

void StageWindow::paintEvent(QPaintEvent* e)
{
    const QRectF vp = viewport();
    // Input since the last frame may have changed more than this paint covers: that gets a
    // paint of its own, and the tracking is current for this one.
    const QRegion region = e->region();
    m_seenChanges = DisplayObject::changeSerial();
    const QRegion changed = m_stage.takeChangedRegion(m_screenRect, vp);
    // If the paint covers the top half while changes reach into the bottom half, the bottom part
    // is queued here. The call above has already marked it as taken, so it would otherwise stay
    // stale.
    if (const QRegion more = changed - region; !more.isEmpty())
        update(more);
    QPainter painter(this);
    painter.setClipRegion(region);
    if (vp != QRectF(rect()))
        painter.fillRect(rect(), Qt::black); // the letterbox bars
    m_stage.render(painter, m_screenRect, vp, region);
}

// Shared by press and release. Other buttons are dropped before any frame runs; the stage method
// moves the pointer to the point itself, so no separate move is sent.
void StageWindow::leftButton(QMouseEvent* e, void (Stage::*toStage)(const Point&))
{
    if (e->button() != Qt::LeftButton)
        return;
    runDueFrames();
    (m_stage.*toStage)(widgetToStage(e->position()));
    setCursor(m_stage.cursorShape());
    repaintChanged();
    scheduleNextFrame();
}

void StageWindow::mousePressEvent(QMouseEvent* e)
{
    leftButton(e, &Stage::pointerDown);
}

void StageWindow::mouseReleaseEvent(QMouseEvent* e)
{
    leftButton(e, &Stage::pointerUp);
}

void StageWindow::mouseMoveEvent(QMouseEvent* e)
{
    // No repaint is asked for here: while the loop runs, beforeWaiting finds what hovering
    // changed, so a burst of moves can share one paint.
    runDueFrames();
    m_stage.pointerMove(widgetToStage(e->position()));
    setCursor(m_stage.cursorShape());
    scheduleNextFrame();
}

void StageWindow::leaveEvent(QEvent*)
{
    runDueFrames();
    m_stage.pointerLeave();
    scheduleNextFrame();
}

bool StageWindow::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        // One finger is the pointer; further fingers are ignored.
        auto* te = static_cast<QTouchEvent*>(e);
        const auto& points = te->points();
        if (points.isEmpty()) {
            e->accept();
            return true;
        }
        const QEventPoint& p = points.first();
        const Point at = widgetToStage(p.position());
        runDueFrames();
        if (e->type() == QEvent::TouchBegin) {
            // Moving first lets the hover reach the object before the press does, as it would with
            // a mouse.
            m_stage.pointerMove(at);
            m_stage.pointerDown(at);
        } else if (e->type() == QEvent::TouchUpdate) {
            m_stage.pointerMove(at);
        } else {
            m_stage.pointerUp(at);
            // A lifted finger hovers over nothing, unlike a released mouse button.
            m_stage.pointerLeave();
        }
        repaintChanged();
        scheduleNextFrame();
        e->accept();
        // Accepting the touch and skipping the base class keeps Qt from sending mouse events for
        // the same finger, which would press twice.
        return true;
    }
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate: {
        const bool active = e->type() == QEvent::WindowActivate;
        runDueFrames();
        Event ev(active ? Event::ACTIVATE : Event::DEACTIVATE);
        m_stage.dispatchEvent(ev);
        if (onActivated)
            onActivated(active);
        // Back in front the frame rate rises again: the next frame need not wait out the slow beat.
        scheduleNextFrame();
        break;
    }
    default:
        break;
    }
    return QWidget::event(e);
}

void StageWindow::keyPressEvent(QKeyEvent* e)
{
    KeyboardEvent ke = keyboardEvent(KeyboardEvent::KEY_DOWN, *e);
    runDueFrames();
    m_stage.keyDown(ke);
    // Called after the stage has heard the key, whatever its listeners did with it. A held key
    // repeats, but the callback runs only for the first press.
    if (e->key() == Qt::Key_Escape && !e->isAutoRepeat() && onEscape)
        onEscape();
    repaintChanged();
    scheduleNextFrame();
}

void StageWindow::keyReleaseEvent(QKeyEvent* e)
{
    KeyboardEvent ke = keyboardEvent(KeyboardEvent::KEY_UP, *e);
    runDueFrames();
    m_stage.keyUp(ke);
    repaintChanged();
    scheduleNextFrame();
}

void StageWindow::closeEvent(QCloseEvent* e)
{
    runDueFrames();
    // Without a handler the window closes; a handler that returns false keeps it open.
    if (onCloseRequest && !onCloseRequest()) {
        e->ignore();
        return;
    }
    e->accept();
}

void StageWindow::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::WindowStateChange) {
        const bool minimized = windowState() & Qt::WindowMinimized;
        // State changes also arrive for maximizing and full screen; only a real switch into or out
        // of the minimized state gets through.
        if (minimized != m_wasMinimized) {
            runDueFrames();
            // Stored before the callbacks, so that a state change they cause is compared with the
            // new value.
            m_wasMinimized = minimized;
            if (onMinimized)
                onMinimized(minimized);
            if (!minimized && onRestored)
                onRestored();
        }
    }
    QWidget::changeEvent(e);
}

} // namespace runtime
