// The store file as a damaged disk, an older game or an attacker may have left it, with a whole
// save before it beside it. The real game starts on it: the store is opened and checked, the
// profiles and settings loaded, the title comes and takes its first-profile step, and the player
// leaves (the exit save). Then:
// - the game read either the store file whole or, when it is damaged, the save before it;
// - the progress it read is in the store after the exit save: every profile, and the current
//   one's results, awards and match counters (results beyond the campaign's end are cut);
// - the save before is replaced only by a store that loads whole, and the store the exit save
//   left loads whole at the next start and gives back what was saved.
// Anything else ends the run as a finding.
#include "FuzzSetup.h"
#include "flumora/Application.h"
#include "flumora/GameStateModel.h"
#include "flumora/Preloader.h"
#include "flumora/Profiles.h"
#include "flumora/SavedRecords.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/TitleScreen.h"
#include "flumora/display/ui/MouseCursor.h"
#include "flumora/level/xml/LevelValidator.h"
#include "runtime/Random.h"
#include "runtime/Stage.h"
#include "vozevozeruvu/savestate/SOSaveStateManagerImpl.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

using namespace flumora;
using vozevozeruvu::SOSaveStateManagerImpl;
using vozevozeruvu::StoreRecovery;

namespace {

const QString STORE_NAME = Application::APP_ID + Application::VERSION;

[[noreturn]] void finding(const char* what, const QByteArray& detail = {})
{
    std::fprintf(stderr, "store at start-up: %s\n%s\n", what, detail.constData());
    std::abort();
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        finding("cannot write a store file");
}

// The whole save before the one under test: Player 1 with three results, and Ann.
const QByteArray& saveBefore()
{
    static const QByteArray bytes = [] {
        QJsonArray results;
        for (int i = 0; i < 3; ++i)
            results.append(QJsonObject{{"score", 500 + i}, {"moves", 2}, {"time", 3000}, {"trophy", "GoldTrophy"}, {"pipes", 4}});
        QJsonObject player = QJsonObject::fromVariantMap(GameStateModel::getEmptyForm());
        player["levelMetrics"] = results;
        player["levelIndex"] = 3;
        const QJsonObject store{
            {"gameConfig", QJsonObject{{"musicVolume", 0.3}}},
            {"profiles", QJsonObject{{"activeProfile", "Player 1"},
                                     {"gameProfiles", QJsonObject{{"Player 1", player},
                                                                  {"Ann", QJsonObject::fromVariantMap(GameStateModel::getEmptyForm())}}}}}};
        return QJsonDocument(store).toJson(QJsonDocument::Indented);
    }();
    return bytes;
}

// The campaign the game plays here: the short daily collection, so that results past its end
// are common.
qsizetype campaignLength()
{
    static const qsizetype length = [] {
        const auto levels = LevelValidator::loadCollection(readAll(AssetLibrary::FallBackLotdLevels.path), QStringLiteral("campaign"));
        return levels ? levels->size() : qsizetype(0);
    }();
    return length;
}

// Whether a store file loads whole under the game's rules (opened in a folder of its own).
bool loadsWhole(const QByteArray& bytes)
{
    QTemporaryDir dir;
    writeAll(QDir(dir.path()).filePath(SOSaveStateManagerImpl::fileNameFor(STORE_NAME)), bytes);
    return SOSaveStateManagerImpl::create(STORE_NAME, dir.path(), nullptr, SavedRecords::rules())->recovery() ==
           StoreRecovery::None;
}

QJsonObject profilesOf(const QByteArray& store)
{
    return QJsonDocument::fromJson(store).object().value(SavedRecords::PROFILES_KEY).toObject();
}

// The results as the game keeps them: the five fields of each, or nothing.
QJsonArray results(const QJsonValue& metrics, qsizetype max)
{
    QJsonArray out;
    const QJsonArray in = metrics.toArray();
    for (qsizetype i = 0; i < in.size() && i < max; ++i) {
        if (!in[i].isObject()) {
            out.append(QJsonValue());
            continue;
        }
        QJsonObject kept;
        for (const char* key : {"score", "moves", "time", "pipes"})
            kept[key] = in[i].toObject().value(key).toDouble();
        kept["trophy"] = in[i].toObject().value("trophy");
        out.append(kept);
    }
    return out;
}

// What of a progress form is progress: the results (up to `max`), awards and match counters.
QJsonObject progressOf(const QJsonObject& form, qsizetype max)
{
    return QJsonObject{{"results", results(form.value("levelMetrics"), max)},
                       {"awards", form.value("awards")},
                       {"match", form.value("matchLevelIndex").toDouble()},
                       {"mirror", form.value("mirrorLevelIndex").toDouble()}};
}

// The profiles read (a store's "profiles" record) are all in the profiles saved, none with less.
void expectKept(const QJsonObject& read, const QJsonObject& saved, const QByteArray& savedFile)
{
    const QJsonObject readStates = read.value("gameProfiles").toObject();
    const QJsonObject savedStates = saved.value("gameProfiles").toObject();
    const QString active = read.value("activeProfile").toString();
    for (auto it = readStates.begin(); it != readStates.end(); ++it) {
        if (!savedStates.contains(it.key()))
            finding("a profile was lost", it.key().toUtf8() + "\n" + savedFile);
        // The profile in play has its results past the campaign cut; the others are stored as read.
        const qsizetype max = it.key() == active ? campaignLength() : std::numeric_limits<qsizetype>::max();
        if (progressOf(it.value().toObject(), max) != progressOf(savedStates.value(it.key()).toObject(), max))
            finding("a profile's progress changed", it.key().toUtf8() + "\n" + savedFile);
    }
    if (!readStates.isEmpty() && saved.value("activeProfile") != read.value("activeProfile"))
        finding("another profile is current", savedFile);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUpOnce();
    static QTemporaryDir folder;
    // Each input starts from a folder that holds only its store file and the save before it.
    QDir dir(folder.path());
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        dir.remove(name);
    const QString path = dir.filePath(SOSaveStateManagerImpl::fileNameFor(STORE_NAME));
    const QString previous = path + QStringLiteral(".previous");
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    writeAll(path, input);
    writeAll(previous, saveBefore());

    SOSaveStateManagerImpl::setStorageDirectory(folder.path());
    Application::setCampaignLevels(&AssetLibrary::FallBackLotdLevels);
    Application::resetForTests();
    runtime::Random::seed(1);
    {
        // Four frames a second: the title and its first-profile step come within some twenty.
        auto stage = std::make_shared<runtime::Stage>(800, 600);
        stage->setFrameRate(4);
        auto preloader = std::make_shared<Preloader>(
            [] { return std::static_pointer_cast<runtime::DisplayObject>(std::make_shared<Application>()); });
        stage->addChild(preloader);
        stage->runFrame();
        Application* app = Application::getInstance();
        if (!app)
            finding("the game did not start");
        for (int frame = 0; frame < 60 && !(app->titleScreen() && !app->titleScreen()->waitProfileLatched()); ++frame)
            stage->runFrame();
        if (!app->titleScreen() || app->titleScreen()->waitProfileLatched())
            finding("the title's first-profile step did not come");

        const StoreRecovery recovery = app->saveStateManager()->recovery();
        if (recovery == StoreRecovery::StartedEmpty || app->saveStateManager()->unreadable() != vozevozeruvu::StoreFault::None)
            finding("a whole save before it was not read");
        const bool restored = recovery == StoreRecovery::RestoredPrevious;
        if (restored == loadsWhole(input))
            finding(restored ? "a whole store was set aside" : "a store that does not load whole was taken", input);
        const QByteArray found = restored ? saveBefore() : input;
        if (!app->hasProfile())
            finding("no profile after the title's first-profile step");

        if (!app->NWRequestOSExit())
            finding("the exit was refused");
        const QByteArray saved = readAll(path);
        if (!loadsWhole(saved))
            finding("the exit save does not load whole", saved);
        expectKept(profilesOf(found), profilesOf(saved), saved);
        // The next start reads the profiles back as they were saved.
        {
            QTemporaryDir next;
            writeAll(QDir(next.path()).filePath(SOSaveStateManagerImpl::fileNameFor(STORE_NAME)), saved);
            Profiles again;
            SOSaveStateManagerImpl::create(STORE_NAME, next.path(), nullptr, SavedRecords::rules())
                ->loadState(SavedRecords::PROFILES_KEY, again);
            if (QJsonObject::fromVariantMap(again.toExternalForm()) != profilesOf(saved))
                finding("the profiles came back changed", saved);
        }
        const QByteArray before = readAll(previous);
        if (restored ? before != saveBefore() : !loadsWhole(before))
            finding("the save before was replaced by a store that did not load whole", before);

        preloader.reset();
        stage->removeChildren();
    }
    Application::resetForTests();
    MouseCursor::reset();
    vozevozeruvu::SoundManager::getInstance().stopMusic();
    vozevozeruvu::SoundManager::getInstance().stopAllSounds();
    return 0;
}
