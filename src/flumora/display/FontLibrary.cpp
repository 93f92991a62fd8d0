/*
 * Loads the embedded typefaces into Qt's font database and tells the text factory which real
 * family stands behind each alias. The work is done at most once per run, and its outcome is kept
 * for later calls. A display face that fails gives way to the plain sans, and a missing plain sans
 * to a fixed family name, so both aliases end up with a family whatever loads.
 */
#include "flumora/display/FontLibrary.h"
#include "vozevozeruvu/display/TextFactory.h"
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>
#include <QtDebug>

namespace flumora {

namespace {

// The embedded faces (Qt resources built from assets/fonts/).
constexpr const char* pricedownFace = ":/fonts/CherryBomb-Regular.otf";
constexpr const char* sansFaces[] = {":/fonts/LiberationSans-Regular.ttf", ":/fonts/LiberationSans-Bold.ttf"};
constexpr const char* deviceFaces[] = {":/fonts/DroidSans.ttf", ":/fonts/DroidSans-Bold.ttf"};

const QString fallbackSans = QStringLiteral("Liberation Sans");

// The family of one embedded face, or an empty string (logged) when it does not load.
QString loadFace(const char* path)
{
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(path));
    // addApplicationFont() answers a failure with -1, which is not asked for families; both kinds
    // of failure end in the same empty list.
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        qWarning("FontLibrary: could not load the embedded font %s", path);
        return {};
    }
    return families.first();
}

} // namespace

QString FontLibrary::deviceSans()
{
    return QStringLiteral("Droid Sans");
}

bool FontLibrary::registerFonts()
{
    static bool registered = false;
    static bool complete = false;
    if (registered)
        return complete;
    if (!QGuiApplication::instance()) {
        // Loading fonts needs the GUI application; try again once it exists.
        qWarning("FontLibrary: registerFonts called before the application was created");
        // `registered` is still false here, so a later call does the full work.
        return false;
    }
    registered = true;
    complete = true;

    QString sans;
    for (const char* path : sansFaces) {
        const QString family = loadFace(path);
        // One failure keeps the result false for good, but the loop goes on so that the remaining
        // face still loads.
        complete = complete && !family.isEmpty();
        // The first face that loads names the family; if the regular one fails, the bold one
        // stands in.
        if (sans.isEmpty())
            sans = family;
    }
    if (sans.isEmpty())
        sans = fallbackSans;

    QString display = loadFace(pricedownFace);
    if (display.isEmpty()) {
        complete = false;
        display = sans;
    }

    QString device;
    for (const char* path : deviceFaces) {
        const QString family = loadFace(path);
        complete = complete && !family.isEmpty();
        if (device.isEmpty())
            device = family;
    }
    // Only when neither device face loads is the device font redirected to the sans chosen above.
    if (device.isEmpty())
        vozevozeruvu::TextFactory::setDeviceFont(sans);

    vozevozeruvu::TextFactory::registerFont(QString(pricedown), display);
    vozevozeruvu::TextFactory::registerFont(QString(helvetica), sans);
    return complete;
}

} // namespace flumora
