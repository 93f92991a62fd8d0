#pragma once
#include <QString>

namespace vozevozeruvu {

// What the host bridge calls back on the game. The defaults do nothing and let the host exit.
class HostBridgeTarget {
public:
    virtual ~HostBridgeTarget() = default;
    // The app lost (false) or regained (true) the focus.
    virtual void NWSetActivated(bool active) {}
    // The host saw Escape.
    virtual void NWEscape() {}
    // The host is about to end the program; true lets it.
    virtual bool NWRequestOSExit() { return true; }
    virtual void NWOnRestored() {}
    virtual void NWSetMinimized(bool minimized) {}
    virtual void NWRequestMax() {}
    // A text from the host.
    virtual void NWRespond(const QString& text) {}
};

} // namespace vozevozeruvu
