#pragma once
#include <QString>
#include <memory>

namespace vozevozeruvu {
class NWBridge;
}

namespace flumora {

// The game's one controller, as the rest of the game reaches it. For now it holds only the
// accessors the board needs: the frame rate the fills are timed against and the host bridge's
// diagnostic log. Start-up, the records and the screen flows join it later.
class Application {
public:
    // The stage frame rate read at start-up; 30 until then.
    static int coreFrameRate();
    static void setCoreFrameRate(int framesPerSecond);

    // The host bridge made at start-up; none until then.
    static vozevozeruvu::NWBridge* nw();
    static void setNw(std::shared_ptr<vozevozeruvu::NWBridge> bridge);

    // A diagnostic line to the host bridge's log, or to the debug log while no bridge is attached.
    static void log(const QString& line);
};

} // namespace flumora
