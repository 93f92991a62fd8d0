#include "runtime/StageWindow.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/Stage.h"
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTouchEvent>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <cmath>

namespace runtime {

namespace {

std::uint32_t keyCodeFor(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyboardEvent::ENTER;
    case Qt::Key_Escape:
        return KeyboardEvent::ESCAPE;
    case Qt::Key_Space:
        return KeyboardEvent::SPACE;
    case Qt::Key_Backspace:
        return KeyboardEvent::BACKSPACE;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Left:
        return KeyboardEvent::LEFT;
    case Qt::Key_Up:
        return KeyboardEvent::UP;
    case Qt::Key_Right:
        return KeyboardEvent::RIGHT;
    case Qt::Key_Down:
        return KeyboardEvent::DOWN;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    default:
        break;
    }
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return static_cast<std::uint32_t>(key); // the same codes as ASCII capitals and digits
    if (key >= Qt::Key_F1 && key <= Qt::Key_F15)
        return static_cast<std::uint32_t>(112 + (key - Qt::Key_F1));
    return 0;
}

} // namespace

StageWindow::StageWindow(Stage& stage, const Rect& screenRect, QWidget* parent)
    : QWidget(parent), m_stage(stage), m_screenRect(screenRect)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(static_cast<int>(std::lround(screenRect.width())), static_cast<int>(std::lround(screenRect.height())));
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
}

StageWindow::~StageWindow() = default;

void StageWindow::setAspectCorrection(bool on)
{
    m_aspectCorrection = on;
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
    return QWidget::isFullScreen();
}

bool StageWindow::screenWasWide() const
{
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return false;
    const QSize size = s->size();
    return size.height() > 0 && size.width() * 3 > size.height() * 4;
}

QRectF StageWindow::viewport() const
{
    const QRectF area(0, 0, width(), height());
    if (!m_aspectCorrection || m_screenRect.width() <= 0 || m_screenRect.height() <= 0)
        return area;
    const double scale = std::min(area.width() / m_screenRect.width(), area.height() / m_screenRect.height());
    const double w = m_screenRect.width() * scale, h = m_screenRect.height() * scale;
    return QRectF((area.width() - w) / 2, (area.height() - h) / 2, w, h);
}

Point StageWindow::widgetToStage(const QPointF& p) const
{
    const QRectF vp = viewport();
    if (vp.width() <= 0 || vp.height() <= 0)
        return m_screenRect.topLeft();
    return Point(m_screenRect.x() + (p.x() - vp.x()) * m_screenRect.width() / vp.width(),
                 m_screenRect.y() + (p.y() - vp.y()) * m_screenRect.height() / vp.height());
}

void StageWindow::startFrameLoop()
{
    m_clock.start();
    m_lastMs = 0;
    m_timer.start(std::clamp(static_cast<int>(m_stage.frameInterval() / 2), 1, 100));
}

void StageWindow::stopFrameLoop()
{
    m_timer.stop();
}

void StageWindow::tick()
{
    const double nowMs = static_cast<double>(m_clock.nsecsElapsed()) / 1e6;
    const double elapsed = nowMs - m_lastMs;
    m_lastMs = nowMs;
    const auto before = m_stage.frameCount();
    m_stage.advanceWallClock(elapsed);
    // The frame rate may have changed (it drops to 1 while the window is in the background).
    const int interval = std::clamp(static_cast<int>(m_stage.frameInterval() / 2), 1, 100);
    if (m_timer.interval() != interval)
        m_timer.setInterval(interval);
    if (m_stage.frameCount() != before) {
        const QCursor shape(m_stage.cursorShape());
        if (cursor().shape() != shape.shape())
            setCursor(shape);
        update();
    }
}

void StageWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QRectF vp = viewport();
    painter.setClipRect(vp);
    m_stage.render(painter, m_screenRect, vp);
}

void StageWindow::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    m_stage.pointerDown(widgetToStage(e->position()));
    setCursor(m_stage.cursorShape());
    update();
}

void StageWindow::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    m_stage.pointerUp(widgetToStage(e->position()));
    setCursor(m_stage.cursorShape());
    update();
}

void StageWindow::mouseMoveEvent(QMouseEvent* e)
{
    m_stage.pointerMove(widgetToStage(e->position()));
    setCursor(m_stage.cursorShape());
}

void StageWindow::leaveEvent(QEvent*)
{
    m_stage.pointerLeave();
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
        if (e->type() == QEvent::TouchBegin) {
            m_stage.pointerMove(at);
            m_stage.pointerDown(at);
        } else if (e->type() == QEvent::TouchUpdate) {
            m_stage.pointerMove(at);
        } else {
            m_stage.pointerUp(at);
            m_stage.pointerLeave();
        }
        update();
        e->accept();
        return true;
    }
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate: {
        const bool active = e->type() == QEvent::WindowActivate;
        Event ev(active ? Event::ACTIVATE : Event::DEACTIVATE);
        m_stage.dispatchEvent(ev);
        if (onActivated)
            onActivated(active);
        break;
    }
    default:
        break;
    }
    return QWidget::event(e);
}

void StageWindow::keyPressEvent(QKeyEvent* e)
{
    KeyboardEvent ke(KeyboardEvent::KEY_DOWN, true, false, e->text().isEmpty() ? 0u : e->text().at(0).unicode(),
                     keyCodeFor(e->key()));
    ke.text = e->text();
    ke.shiftKey = e->modifiers() & Qt::ShiftModifier;
    ke.ctrlKey = e->modifiers() & Qt::ControlModifier;
    ke.altKey = e->modifiers() & Qt::AltModifier;
    m_stage.keyDown(ke);
    if (e->key() == Qt::Key_Escape && !e->isAutoRepeat() && onEscape)
        onEscape();
    update();
}

void StageWindow::keyReleaseEvent(QKeyEvent* e)
{
    KeyboardEvent ke(KeyboardEvent::KEY_UP, true, false, e->text().isEmpty() ? 0u : e->text().at(0).unicode(),
                     keyCodeFor(e->key()));
    ke.text = e->text();
    ke.shiftKey = e->modifiers() & Qt::ShiftModifier;
    ke.ctrlKey = e->modifiers() & Qt::ControlModifier;
    ke.altKey = e->modifiers() & Qt::AltModifier;
    m_stage.keyUp(ke);
    update();
}

void StageWindow::closeEvent(QCloseEvent* e)
{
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
        if (minimized != m_wasMinimized) {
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
