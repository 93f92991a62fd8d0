#pragma once
#include "runtime/FrameLoop.h"
#include "runtime/Geometry.h"
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace runtime {

class Stage;

// The desktop window that shows a stage. It shows `screenRect` of stage space (for the game:
// x −115 to 909, y 0 to 600), letterboxed in the window when aspect correction is on, stretched
// when it is off. It turns mouse and single-finger touch into stage pointer input and keys into
// keyboard events, runs the stage's frames from wall time, and reports focus, minimise/restore and
// close requests. It repaints only what changed: after each frame (and each input) it asks the
// stage which area changed and paints that, and nothing at all when nothing did. It runs no
// frame that would do nothing (FrameLoop): a still screen sleeps until its next timer or tween is
// due, until input comes or until something outside the frames gives the stage work; input
// brings the clock up to the beat first. Each frame's time is logged to the category
// "runtime.frames" (debug level, off unless enabled).
class StageWindow : public QWidget {
    Q_OBJECT
public:
    StageWindow(Stage& stage, const Rect& screenRect, QWidget* parent = nullptr);
    ~StageWindow() override;

    Stage& stage() { return m_stage; }
    const Rect& screenRect() const { return m_screenRect; }
    void setAspectCorrection(bool on);
    bool aspectCorrection() const { return m_aspectCorrection; }
    bool isFullScreenAvailable() const;
    void setFullScreen(bool on);
    bool isFullScreen() const;
    bool screenWasWide() const; // the screen's aspect is wider than 4:3

    // Where the stage is drawn in the widget, and the mapping widget → stage.
    QRectF viewport() const;
    Point widgetToStage(const QPointF& p) const;

    std::function<void(bool)> onActivated;    // focus gained (true) / lost (false)
    std::function<bool()> onCloseRequest;     // answer false to keep the window open
    std::function<void(bool)> onMinimized;    // minimised (true) / not
    std::function<void()> onRestored;
    std::function<void()> onEscape;           // Escape pressed (also sent to the stage as a key)

    // Runs frames from wall time at the stage's frame rate, each on its beat (see FrameLoop).
    void startFrameLoop();
    void stopFrameLoop();
    // Asks for a paint of whatever changed on the stage since the last one; `now` paints it at
    // once instead of in a later turn of the event loop.
    void repaintChanged(bool now = false);
    // Where the frame loop reads wall time, in milliseconds (tests give it a clock of their own).
    void setWallClock(std::function<double()> clock) { m_wallClock = std::move(clock); }

    // The stage's output scale that the window's size asks for: how many pixels a stage unit
    // covers in the viewport. A resize hands it to the stage once the size has settled (a drag
    // resizes many times; every picture with a recipe is made again at each new scale).
    double outputScaleForSize() const;
    bool isResizeSettling() const { return m_resizeSettle.isActive(); }
    // Hands the scale to the stage now (what the settling resize does when it ends).
    void settleOutputScale();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
    bool event(QEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void changeEvent(QEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    // A left-button press or release goes to the stage (pointerDown or pointerUp) at its point.
    void leftButton(QMouseEvent* e, void (Stage::*toStage)(const Point&));
    void tick();
    // Brings the stage's clock up to the beat (frames due run, idle ones pass); before input.
    bool runDueFrames(); // whether frames ran
    void scheduleNextFrame();
    // Wakes the loop at that wall time: to the microsecond where the system allows (a Linux
    // timer descriptor), else on a whole-millisecond timer (never early).
    void wakeAt(double wakeMs);
    bool wakeArmed() const;
    void disarmWake();
    // The event loop is about to wait: work that came from outside the frames and input
    // (a network answer, say) gets its paint and its frame.
    void beforeWaiting();
    double wallMs() const;
    Stage& m_stage;
    Rect m_screenRect;
    bool m_aspectCorrection = true;
    QTimer m_timer;
    int m_wakeFd = -1;                  // the precise wake, when there is one
    QSocketNotifier* m_wakeNotifier = nullptr;
    bool m_wakeFdArmed = false;
    QTimer m_resizeSettle;
    QElapsedTimer m_clock;
    std::function<double()> m_wallClock;
    FrameLoop m_loop;
    double m_wake = 0;                // wall time the timer is set for
    std::uint64_t m_seenChanges = 0;  // the tree's change serial at the last changed-area query
    QMetaObject::Connection m_waiting;
    bool m_running = false;
    bool m_wasMinimized = false;
};

} // namespace runtime
