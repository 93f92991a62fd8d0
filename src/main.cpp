// Entry point: the application, the stage window and, once the game is loaded, the preloader.
#include "flumora/Application.h"
#include "flumora/Preloader.h"
#include "flumora/display/FontLibrary.h"
#include "flumora/ui/UIManager.h"
#include "runtime/Stage.h"
#include "runtime/StageWindow.h"
#include "runtime/UncaughtError.h"
#include "vozevozeruvu/bridge/TouchHostBridge.h"
#include <QApplication>
#include <QByteArray>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <SDL.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

bool startingUp = true;
QtMessageHandler previousHandler = nullptr;

// Without a usable display Qt gives up with a fatal message and aborts; say plainly what is
// wrong and leave with an ordinary failure instead.
void startupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg && startingUp) {
        std::fprintf(stderr, "flumora: cannot open a window: no usable display (%s)\n", qPrintable(message));
        std::fprintf(stderr, "flumora: run it in a desktop session, or set DISPLAY / WAYLAND_DISPLAY.\n");
        std::_Exit(2);
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

// The quit signals (SIGTERM from `kill` or a shutdown, SIGINT from Ctrl+C, SIGHUP when the
// terminal goes) end the game the way closing its window does: the progress is saved first. The
// handler may do nothing but write a byte; the event loop reads it and does the rest.
int quitSignalPipe[2] = {-1, -1};

extern "C" void onQuitSignal(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(quitSignalPipe[1], &byte, 1);
    errno = savedErrno;
}

bool installQuitSignals()
{
    if (::pipe2(quitSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::perror("flumora: no pipe for the quit signals");
        return false;
    }
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
    return true;
}

// A write past the file-size limit (ulimit -f) would end the game in the middle of a save; ignored,
// the write fails with EFBIG and the save fails as on a full disk: the store is kept, the player told.
void ignoreFileSizeSignal()
{
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGXFSZ, &action, nullptr);
}

bool displayLooksAvailable()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true; // the platform was chosen on purpose (offscreen, vnc ...)
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// An exception that escapes a handler of the window or of the frame loop is logged in one line
// and the event loop goes on.
class GameApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        bool handled = false;
        runtime::UncaughtError::guard("the event loop", [&] { handled = QApplication::notify(receiver, event); });
        return handled;
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (!displayLooksAvailable()) {
        std::fprintf(stderr, "flumora: cannot open a window: no display found (DISPLAY and WAYLAND_DISPLAY are unset).\n");
        std::fprintf(stderr, "flumora: run it in a desktop session, or set QT_QPA_PLATFORM to choose a platform.\n");
        return 2;
    }
    // The sound manager starts SDL's audio, whose start-up would take the quit signals for an
    // event queue this game never reads: the game handles them itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    ignoreFileSizeSignal();
    previousHandler = qInstallMessageHandler(startupMessageHandler);
    GameApplication app(argc, argv);
    startingUp = false;
    QApplication::setApplicationName(QStringLiteral("Flumora"));

    // The design stage is 800 × 600; the screen shows x −115 to 909 of it.
    const runtime::Rect screenRect(-115, 0, 1024, 600);
    auto stage = std::make_shared<runtime::Stage>(800, 600);
    stage->setVisibleRect(screenRect);
    stage->setFrameRate(30);

    runtime::StageWindow window(*stage, screenRect);
    window.setWindowTitle(QStringLiteral("Flumora"));

    flumora::FontLibrary::registerFonts();
    // The host bridge the application makes at start-up drives this window.
    flumora::Application::setBridgeFactory([&window](vozevozeruvu::HostBridgeTarget* target) {
        return std::make_shared<vozevozeruvu::TouchHostBridge>(flumora::Application::APP_ID, target, &window);
    });
    stage->addChild(std::make_shared<flumora::Preloader>(
        [] { return std::static_pointer_cast<runtime::DisplayObject>(std::make_shared<flumora::Application>()); }));

    // A quit signal takes the host's exit path: the window's close request saves the progress,
    // then the program ends whatever the answer.
    std::unique_ptr<QSocketNotifier> quitSignals;
    if (installQuitSignals()) {
        quitSignals = std::make_unique<QSocketNotifier>(quitSignalPipe[0], QSocketNotifier::Read);
        QObject::connect(quitSignals.get(), &QSocketNotifier::activated, &app, [&window] {
            char drained[16];
            while (::read(quitSignalPipe[0], drained, sizeof drained) > 0) {
            }
            window.close();
            QCoreApplication::quit();
        });
    }

    window.show();
    window.startFrameLoop();
    const int status = app.exec();
    window.stopFrameLoop();
    // The game goes while the services its screens call on their way out (the sound manager,
    // a function-local static) are still there: left to the static destructors, the screen
    // layers went after the mixer had closed.
    flumora::UIManager::reset();
    stage->removeChildren();
    return status;
}
