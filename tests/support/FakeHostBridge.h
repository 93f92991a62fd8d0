#pragma once
#include "vozevozeruvu/bridge/HostBridgeTarget.h"
#include "vozevozeruvu/bridge/NWBridge.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace testsupport {

// A host bridge for tests: it answers as the test sets it up and records what the game asks of
// the host. Nothing reaches a real window, browser or process.
class FakeHostBridge : public vozevozeruvu::NWBridge {
public:
    bool catchEscape() const override { return escapeCaught; }
    QString getLocalPlayState() const override { return playState; }
    void setPlayState(const QString& state) override { playState = state; }
    void log(const QString& line) override { lines.append(line); }
    bool isFullScreenAvailable(int, int, int) const override { return fullScreenAvailable; }
    void setFullScreenOn(int, int, int) override { ++fullScreenOnCalls; }
    void exitFullScreen() override { ++exitFullScreenCalls; }
    void setAspectCorrection(bool on) override { aspectCorrections.append(on); }
    bool wasWideScreenAtStart() const override { return wideAtStart; }
    bool browseToUrl(const QString& address) override
    {
        opened.append(address);
        return linksOpen;
    }
    void exitApp() override { ++exitAppCalls; }
    void maximizeApp() override { ++maximizeAppCalls; }
    bool isWindows() const override { return windows; }

    // A bridge factory, as the application takes one at start-up, that hands out this bridge
    // while it lives.
    static std::function<std::shared_ptr<vozevozeruvu::NWBridge>(vozevozeruvu::HostBridgeTarget*)>
    factoryFor(const std::shared_ptr<FakeHostBridge>& bridge)
    {
        return [weak = std::weak_ptr<FakeHostBridge>(bridge)](vozevozeruvu::HostBridgeTarget*)
                   -> std::shared_ptr<vozevozeruvu::NWBridge> { return weak.lock(); };
    }

    // --- how the host answers ---
    bool escapeCaught = false;
    bool fullScreenAvailable = false;
    bool wideAtStart = false;
    bool windows = false;
    bool linksOpen = true;

    // --- what the game asked ---
    QString playState;
    QStringList lines;
    QStringList opened;
    QList<bool> aspectCorrections;
    int fullScreenOnCalls = 0;
    int exitFullScreenCalls = 0;
    int exitAppCalls = 0;
    int maximizeAppCalls = 0;
};

} // namespace testsupport
