/*
 * Drives a TouchHostBridge from both sides and records what comes through. Window events must
 * travel through the bridge to a recording target, whose answer to an exit request decides whether
 * the window closes. Calls made on the bridge itself are checked for stored play state, for
 * behaviour without a window and for which addresses reach the opener.
 */
#include "runtime/Stage.h"
#include "runtime/StageWindow.h"
#include "vozevozeruvu/bridge/TouchHostBridge.h"
#include <QApplication>
#include <gtest/gtest.h>

using namespace vozevozeruvu;

namespace {
// Stands in for the game: it counts or lists each call so that tests can check number and order.
// Exit is refused until a test sets allowExit.
class RecordingTarget : public HostBridgeTarget {
public:
    bool allowExit = false;
    int exitRequests = 0;
    std::vector<bool> activations;
    std::vector<bool> minimized;
    int restores = 0;
    int escapes = 0;
    bool NWRequestOSExit() override
    {
        ++exitRequests;
        return allowExit;
    }
    void NWSetActivated(bool active) override { activations.push_back(active); }
    void NWSetMinimized(bool m) override { minimized.push_back(m); }
    void NWOnRestored() override { ++restores; }
    void NWEscape() override { ++escapes; }
};

const runtime::Rect kScreen(-115, 0, 1024, 600);
} // namespace

TEST(TouchHostBridge, ARefusedCloseRequestKeepsTheWindowOpen)
{
    auto stage = std::make_shared<runtime::Stage>();
    runtime::StageWindow window(*stage, kScreen);
    RecordingTarget target;
    // The bridge is declared last and so destroyed first, while the target and window it points to
    // still exist.
    TouchHostBridge bridge(QStringLiteral("flumora"), &target, &window);
    window.show();
    QApplication::processEvents();

    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(target.exitRequests, 1);

    target.allowExit = true;
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
    // The second close asks again instead of reusing the first refusal, hence two requests in
    // total.
    EXPECT_EQ(target.exitRequests, 2);
}

TEST(TouchHostBridge, WindowStateChangesReachTheTarget)
{
    auto stage = std::make_shared<runtime::Stage>();
    runtime::StageWindow window(*stage, kScreen);
    RecordingTarget target;
    TouchHostBridge bridge(QStringLiteral("flumora"), &target, &window);
    QEvent deactivate(QEvent::WindowDeactivate), activate(QEvent::WindowActivate);
    // sendEvent delivers synchronously to the window, so the activation order does not depend on
    // the desktop's real focus.
    QCoreApplication::sendEvent(&window, &deactivate);
    QCoreApplication::sendEvent(&window, &activate);
    window.setWindowState(Qt::WindowMinimized);
    QApplication::processEvents();
    window.setWindowState(Qt::WindowNoState);
    QApplication::processEvents();
    EXPECT_EQ(target.activations, (std::vector<bool>{false, true}));
    EXPECT_EQ(target.minimized, (std::vector<bool>{true, false}));
    // Leaving the minimized state produces two calls: NWSetMinimized(false) and a single
    // NWOnRestored.
    EXPECT_EQ(target.restores, 1);
    EXPECT_FALSE(window.onEscape) << "the game catches Escape from the stage; the window must not report it again";

    // Once the bridge is gone the window no longer calls into it.
    {
        RecordingTarget other;
        TouchHostBridge temporary(QStringLiteral("flumora"), &other, nullptr);
        // Attaching puts the temporary bridge's callbacks on a window that already had a bridge.
        // They must be empty after the scope ends, because the temporary and its target no longer
        // exist by then.
        temporary.attachWindow(&window);
    }
    EXPECT_FALSE(window.onActivated);
}

TEST(TouchHostBridge, PlayStateEscapeAndPlatform)
{
    RecordingTarget target;
    TouchHostBridge bridge(QStringLiteral("flumora"), &target);
    EXPECT_TRUE(bridge.catchEscape());
    bridge.setPlayState(QStringLiteral("playing"));
    EXPECT_EQ(bridge.getLocalPlayState(), QStringLiteral("playing"));
    bridge.setPlayState(QStringLiteral("after"));
    EXPECT_EQ(bridge.getLocalPlayState(), QStringLiteral("after"));
    EXPECT_FALSE(bridge.isWindows());
    // Without a window there is no full screen, and the window calls are harmless.
    EXPECT_FALSE(bridge.isFullScreenAvailable(800, 600, 32));
    bridge.setFullScreenOn(800, 600, 32);
    bridge.exitFullScreen();
    bridge.maximizeApp();
    bridge.setAspectCorrection(false);
}

TEST(TouchHostBridge, OnlyHttpAndHttpsAddressesAreOpened)
{
    RecordingTarget target;
    TouchHostBridge bridge(QStringLiteral("flumora"), &target);
    QList<QUrl> opened;
    // The replacement opener notes the address and reports success, so no browser starts and a
    // false result below has to come from the bridge's own check.
    bridge.setUrlOpener([&](const QUrl& u) {
        opened << u;
        return true;
    });
    const struct {
        const char* address;
        bool opens;
    } cases[] = {
        {"https://example.org/flumora", true},
        {"http://example.org/levels?day=1", true},
        {"HTTPS://EXAMPLE.ORG/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/x", false},
        {"mailto:someone@example.org", false},
        {"example.org/no-scheme", false},
        {"http:///no-host", false},
        {"", false},
    };
    for (const auto& c : cases) {
        // The list is shared by the cases, so it is emptied first; otherwise an earlier accepted
        // address would be counted again.
        opened.clear();
        EXPECT_EQ(bridge.browseToUrl(QString::fromUtf8(c.address)), c.opens) << c.address;
        EXPECT_EQ(opened.size(), c.opens ? 1 : 0) << c.address;
    }
}
