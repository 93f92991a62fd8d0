#include "flumora/Application.h"
#include "vozevozeruvu/bridge/NWBridge.h"
#include <QLoggingCategory>

namespace flumora {

namespace {
Q_LOGGING_CATEGORY(lcApplication, "flumora.application")

int s_coreFrameRate = 30;
std::shared_ptr<vozevozeruvu::NWBridge> s_nw;
} // namespace

int Application::coreFrameRate()
{
    return s_coreFrameRate;
}

void Application::setCoreFrameRate(int framesPerSecond)
{
    // A rate of 0 or less would make every fill step infinite; keep the last sound value.
    if (framesPerSecond <= 0) {
        qCWarning(lcApplication) << "ignoring frame rate" << framesPerSecond;
        return;
    }
    s_coreFrameRate = framesPerSecond;
}

vozevozeruvu::NWBridge* Application::nw()
{
    return s_nw.get();
}

void Application::setNw(std::shared_ptr<vozevozeruvu::NWBridge> bridge)
{
    s_nw = std::move(bridge);
}

void Application::log(const QString& line)
{
    if (s_nw)
        s_nw->log(line);
    else
        qCInfo(lcApplication).noquote() << line;
}

} // namespace flumora
