#pragma once
#include "vozevozeruvu/bridge/HostBridgeTarget.h"
#include "vozevozeruvu/bridge/NWBridge.h"
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>

namespace runtime {
class StageWindow;
}

namespace vozevozeruvu {

// The desktop shell over the runtime's stage window. Window focus, minimise, restore and close
// requests become callbacks on the target; the window closes only when NWRequestOSExit() agrees.
// The game catches Escape from the stage's keys itself, so the window's Escape is not forwarded.
class TouchHostBridge : public NWBridge {
public:
    // The window may come later (attachWindow); until then the window operations do nothing.
    TouchHostBridge(const QString& gameId, HostBridgeTarget* target, runtime::StageWindow* window = nullptr);
    ~TouchHostBridge() override;
    TouchHostBridge(const TouchHostBridge&) = delete;
    TouchHostBridge& operator=(const TouchHostBridge&) = delete;

    void attachWindow(runtime::StageWindow* window);
    runtime::StageWindow* window() const;
    const QString& gameId() const { return m_gameId; }
    HostBridgeTarget* target() const { return m_target; }
    void setTarget(HostBridgeTarget* target) { m_target = target; }

    bool catchEscape() const override { return true; }
    QString getLocalPlayState() const override { return m_playState; }
    void setPlayState(const QString& state) override;
    void log(const QString& line) override;

    bool isFullScreenAvailable(int width, int height, int bitsPerPixel) const override;
    void setFullScreenOn(int width, int height, int bitsPerPixel) override;
    void exitFullScreen() override;
    // On: letterboxed at the design aspect; off: stretched to the window.
    void setAspectCorrection(bool on) override;
    bool wasWideScreenAtStart() const override { return m_wideAtStart; }

    // Only http and https addresses with a host are opened; anything else is logged and refused.
    bool browseToUrl(const QString& address) override;
    // Ends the event loop.
    void exitApp() override;
    // Maximises the window; a full-screen window stays full screen.
    void maximizeApp() override;
    bool isWindows() const override;

    // Where approved addresses go (QDesktopServices::openUrl unless replaced, e.g. by tests).
    void setUrlOpener(std::function<bool(const QUrl&)> opener) { m_openUrl = std::move(opener); }
    static bool isOpenableUrl(const QUrl& url);

private:
    void connectWindow();
    void disconnectWindow();

    QString m_gameId;
    HostBridgeTarget* m_target;
    QPointer<runtime::StageWindow> m_window;
    QString m_playState;
    bool m_wideAtStart = false;
    std::function<bool(const QUrl&)> m_openUrl;
};

} // namespace vozevozeruvu
