#pragma once
#include <QString>

namespace vozevozeruvu {

// The game's link to the shell that runs it: play state, full screen, links, exit, diagnostics.
// Callbacks go to a HostBridgeTarget.
class NWBridge {
public:
    virtual ~NWBridge() = default;

    // True when the game handles the Escape key itself.
    virtual bool catchEscape() const = 0;
    virtual QString getLocalPlayState() const = 0;
    virtual void setPlayState(const QString& state) = 0;
    // A diagnostic line; never shown to the player.
    virtual void log(const QString& line) = 0;

    virtual bool isFullScreenAvailable(int width, int height, int bitsPerPixel) const = 0;
    virtual void setFullScreenOn(int width, int height, int bitsPerPixel) = 0;
    virtual void exitFullScreen() = 0;
    virtual void setAspectCorrection(bool on) = 0;
    virtual bool wasWideScreenAtStart() const = 0;

    // Opens the address outside the game; false when it was refused.
    virtual bool browseToUrl(const QString& address) = 0;
    virtual void exitApp() = 0;
    virtual void maximizeApp() = 0;
    virtual bool isWindows() const = 0;
};

} // namespace vozevozeruvu
