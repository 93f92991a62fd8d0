// The store file as a damaged disk or an older game may have left it: the settings and profiles
// are loaded from it (each profile's progress through the progress model, as the game does),
// stored again, and read back by a new store on the same folder, as the next start would. What
// was stored must come back as it was; anything else ends the run as a finding.
#include "FuzzSetup.h"
#include "flumora/Config.h"
#include "flumora/GameStateModel.h"
#include "flumora/Profiles.h"
#include "vozevozeruvu/savestate/SOSaveStateManagerImpl.h"
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace flumora;
using vozevozeruvu::SOSaveStateManagerImpl;

namespace {

const QString STORE_NAME = QStringLiteral("flumora1.3.000");

[[noreturn]] void finding(const char* what)
{
    std::fprintf(stderr, "store round trip: %s\n", what);
    std::abort();
}

// Ends the run, showing both forms, when the form read back is not the one stored. Forms are
// compared as the store writes them: an empty value and a null one are the same there.
void expectSame(const QVariantMap& stored, const QVariantMap& readBack, const char* what)
{
    const QJsonObject written = QJsonObject::fromVariantMap(stored);
    const QJsonObject read = QJsonObject::fromVariantMap(readBack);
    if (read == written)
        return;
    std::fprintf(stderr, "stored:\n%s\nread back:\n%s\n", QJsonDocument(written).toJson().constData(),
                 QJsonDocument(read).toJson().constData());
    finding(what);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUpOnce();
    static QTemporaryDir folder;
    // Each input starts from a folder that holds only its store file.
    QDir dir(folder.path());
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        dir.remove(name);
    {
        QFile file(dir.filePath(SOSaveStateManagerImpl::fileNameFor(STORE_NAME)));
        if (!file.open(QIODevice::WriteOnly))
            finding("cannot write the store file");
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }

    auto store = SOSaveStateManagerImpl::create(STORE_NAME, folder.path());
    Config config;
    Profiles profiles;
    store->loadState(QStringLiteral("gameConfig"), config);
    store->loadState(QStringLiteral("profiles"), profiles);
    for (const QString& name : profiles.getIds()) {
        GameStateModel progress;
        progress.loadExternalForm(profiles.getGameState(name));
        profiles.setGameState(name, progress.toExternalForm());
    }
    // A store that refuses to write (a file it could neither read nor set aside) keeps what it has.
    if (!store->saveState(config, QStringLiteral("gameConfig")) || !store->saveState(profiles, QStringLiteral("profiles")))
        return 0;

    auto nextStart = SOSaveStateManagerImpl::create(STORE_NAME, folder.path());
    Config configAgain;
    Profiles profilesAgain;
    if (!nextStart->loadState(QStringLiteral("gameConfig"), configAgain) ||
        !nextStart->loadState(QStringLiteral("profiles"), profilesAgain))
        finding("a stored record did not come back");
    expectSame(config.toExternalForm(), configAgain.toExternalForm(), "the settings came back changed");
    expectSame(profiles.toExternalForm(), profilesAgain.toExternalForm(), "the profiles came back changed");
    return 0;
}
