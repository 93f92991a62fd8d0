#include "FuzzSetup.h"
#include "flumora/display/FontLibrary.h"
#include "runtime/Stage.h"
#include <QApplication>

namespace fuzz {

void setUpOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    // Kept to the very end: destroyed among the other statics at exit, it would outlive parts of Qt.
    static QApplication* app = new QApplication(argc, argv);
    Q_UNUSED(app);
    // A fatal message still ends the program after the handler.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    flumora::FontLibrary::registerFonts();
}

runtime::Stage& sharedStage()
{
    static runtime::Stage* stage = new runtime::Stage(800, 600);
    return *stage;
}

} // namespace fuzz
