/*
 * Links the game and a stage window in both directions: window callbacks are passed to the target,
 * and the game's requests go to the window or to Qt. attachWindow clears the callbacks on the old
 * window before it installs them on the new one. The lambdas capture this bridge, so the
 * destructor clears them too. The window is held by a QPointer, which turns null when the window
 * is destroyed; the target is a plain pointer, so it has to stay alive while it is set.
 */
#include "vozevozeruvu/bridge/TouchHostBridge.h"
#include "runtime/StageWindow.h"
#include "vozevozeruvu/bridge/HostBridgeTarget.h"
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>

Q_LOGGING_CATEGORY(lcHost, "vozevozeruvu.host")

namespace vozevozeruvu {

namespace {
bool screenIsWide(const QScreen* screen)
{
    if (!screen)
        return false;
    const QSize size = screen->size();
    // Wider than 4:3, compared by multiplying so that nothing is rounded: 1920 by 1080 gives 5760
    // > 4320, true; 1024 by 768 gives 3072 > 3072, false.
    return size.height() > 0 && size.width() * 3 > size.height() * 4;
}
} // namespace

TouchHostBridge::TouchHostBridge(const QString& gameId, HostBridgeTarget* target, runtime::StageWindow* window)
    : m_gameId(gameId), m_target(target)
{
    m_openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    // Measured once, here: a window attached later does not change the answer.
    m_wideAtStart = window ? window->screenWasWide() : screenIsWide(QGuiApplication::primaryScreen());
    attachWindow(window);
}

TouchHostBridge::~TouchHostBridge()
{
    disconnectWindow();
}

void TouchHostBridge::attachWindow(runtime::StageWindow* window)
{
    // Passing null detaches: the old window loses its callbacks and connectWindow then does
    // nothing.
    if (m_window == window)
        return;
    disconnectWindow();
    m_window = window;
    connectWindow();
}

runtime::StageWindow* TouchHostBridge::window() const
{
    return m_window.data();
}

void TouchHostBridge::connectWindow()
{
    if (!m_window)
        return;
    // The callbacks read m_target at call time, so the target may be set or replaced later.
    m_window->onActivated = [this](bool active) {
        if (m_target)
            m_target->NWSetActivated(active);
    };
    // With no target there is nobody to ask, so the close is allowed.
    m_window->onCloseRequest = [this]() { return m_target ? m_target->NWRequestOSExit() : true; };
    m_window->onMinimized = [this](bool minimized) {
        if (m_target)
            m_target->NWSetMinimized(minimized);
    };
    m_window->onRestored = [this]() {
        if (m_target)
            m_target->NWOnRestored();
    };
    // Escape reaches the game as a stage key (catchEscape() is true); forwarding the window's
    // Escape as well would handle one press twice.
    m_window->onEscape = nullptr;
}

void TouchHostBridge::disconnectWindow()
{
    if (!m_window)
        return;
    m_window->onActivated = nullptr;
    m_window->onCloseRequest = nullptr;
    m_window->onMinimized = nullptr;
    m_window->onRestored = nullptr;
}

void TouchHostBridge::setPlayState(const QString& state)
{
    m_playState = state;
    qCDebug(lcHost).noquote() << "play state:" << state;
}

void TouchHostBridge::log(const QString& line)
{
    qCInfo(lcHost).noquote() << line;
}

bool TouchHostBridge::isFullScreenAvailable(int width, int height, int bitsPerPixel) const
{
    if (!m_window || !m_window->isFullScreenAvailable())
        return false;
    const QScreen* screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    // Colour depth is not checked: desktop screens report 24 bits for what games call 32.
    const QSize size = screen->size();
    // The requested size is only a minimum and is not passed on to the window: 800 by 600 fits a
    // 1920 by 1080 screen, 2560 by 1440 does not.
    return size.width() >= width && size.height() >= height;
}

void TouchHostBridge::setFullScreenOn(int width, int height, int bitsPerPixel)
{
    if (!isFullScreenAvailable(width, height, bitsPerPixel)) {
        qCInfo(lcHost) << "full screen is not available";
        return;
    }
    // m_window cannot be null here, because isFullScreenAvailable returns false without a window.
    m_window->setFullScreen(true);
}

void TouchHostBridge::exitFullScreen()
{
    if (m_window && m_window->isFullScreen())
        m_window->setFullScreen(false);
}

void TouchHostBridge::setAspectCorrection(bool on)
{
    if (m_window)
        m_window->setAspectCorrection(on);
}

bool TouchHostBridge::isOpenableUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // A web scheme alone is not enough, an address without a host is refused too. Empty text also
    // fails, since an empty QUrl is not valid.
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

bool TouchHostBridge::browseToUrl(const QString& address)
{
    // Strict parsing makes a malformed address invalid, where the default tolerant mode would try
    // to repair it.
    const QUrl url(address, QUrl::StrictMode);
    if (!isOpenableUrl(url)) {
        qCWarning(lcHost).noquote() << "refused to open a link that is not an http or https address:"
                                    << url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
        return false;
    }
    if (!m_openUrl || !m_openUrl(url)) {
        qCWarning(lcHost).noquote() << "could not open" << url.toDisplayString(QUrl::RemoveUserInfo);
        return false;
    }
    return true;
}

void TouchHostBridge::exitApp()
{
    qCInfo(lcHost) << "exit requested by the game";
    // This only asks the event loop to end; control returns to the caller first, so code after the
    // call still runs.
    QCoreApplication::exit(0);
}

void TouchHostBridge::maximizeApp()
{
    if (!m_window || m_window->isFullScreen())
        return;
    m_window->showMaximized();
}

bool TouchHostBridge::isWindows() const
{
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

} // namespace vozevozeruvu
