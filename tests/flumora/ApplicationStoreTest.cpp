// The store as a player meets it through the game: saves that parse but are damaged, saves that
// cannot be read or written, results beyond the campaign, and stores left by earlier builds.
#include "support/ApplicationHarness.h"
#include "flumora/ProgressKeeper.h"
#include "flumora/SavedRecords.h"
#include "support/Screenshot.h"
#include "vozevozeruvu/savestate/SOSaveStateManagerImpl.h"
#include "vozevozeruvu/savestate/StoreFileLayer.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>
#include <fcntl.h>
#include <functional>

using namespace apptest;
using flumora::Application;

namespace {

const QString kStoreName = Application::APP_ID + Application::VERSION;

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QJsonObject result(int score, const char* trophy = "SilverTrophy")
{
    return QJsonObject{{"score", score}, {"moves", 2}, {"time", 3000}, {"trophy", trophy}, {"pipes", 3}};
}

// A progress form as the game writes it, at `index` with that many results.
QJsonObject progressAt(int results)
{
    QJsonArray metrics;
    for (int i = 0; i < results; ++i)
        metrics.append(result(500));
    return QJsonObject{{"awards", QJsonArray{false, false, false, false}},
                       {"difficultyLevel", "mediumCampaign"},
                       {"hintsLeft", 9},
                       {"levelIndex", results},
                       {"levelMetrics", metrics},
                       {"levelsHinted", QJsonArray{}},
                       {"matchLevelIndex", -1},
                       {"mirrorLevelIndex", -1},
                       {"score", 500 * results}};
}

// A whole store: the settings and Player 1 at `results` results.
QJsonObject storeAt(int results)
{
    return QJsonObject{{"gameConfig", QJsonObject{{"musicVolume", 0.3}, {"soundVolume", 1}, {"isMuted", false}}},
                       {"profiles", QJsonObject{{"activeProfile", "Player 1"},
                                                {"gameProfiles", QJsonObject{{"Player 1", progressAt(results)}}}}}};
}

QByteArray bytesOf(const QJsonObject& store)
{
    return QJsonDocument(store).toJson(QJsonDocument::Indented);
}

// The store with one change made to Player 1's progress.
QJsonObject withProgress(int results, const std::function<void(QJsonObject&)>& change)
{
    QJsonObject store = storeAt(results);
    QJsonObject profiles = store["profiles"].toObject();
    QJsonObject states = profiles["gameProfiles"].toObject();
    QJsonObject progress = states["Player 1"].toObject();
    change(progress);
    states["Player 1"] = progress;
    profiles["gameProfiles"] = states;
    store["profiles"] = profiles;
    return store;
}

// The store with one change made to the first result of Player 1.
QJsonObject withFirstResult(const std::function<void(QJsonObject&)>& change)
{
    return withProgress(55, [&](QJsonObject& progress) {
        QJsonArray metrics = progress["levelMetrics"].toArray();
        QJsonObject first = metrics[0].toObject();
        change(first);
        metrics[0] = first;
        progress["levelMetrics"] = metrics;
    });
}

QJsonObject withProfiles(const QJsonValue& profiles)
{
    QJsonObject store = storeAt(55);
    store["profiles"] = profiles;
    return store;
}

// Files beside the store other than the store and the save before it.
QStringList asideFiles(const QString& dir)
{
    QStringList names = QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    names.removeAll(kStoreName + ".json");
    names.removeAll(kStoreName + ".json.previous");
    names.removeAll("levels.xml");
    return names;
}

// A disk under the game's store that fails one kind of call on the files whose names end so.
class FaultyDisk : public vozevozeruvu::StoreFileLayer {
public:
    enum class Call { None, OpenToRead, OpenToWrite, Write, Rename };
    Call call = Call::None;
    int error = 0;
    QString victim;

    int open(const QString& path, int flags, int mode) override
    {
        const bool writing = (flags & O_ACCMODE) != O_RDONLY;
        if (hits(path) && ((call == Call::OpenToRead && !writing) || (call == Call::OpenToWrite && writing)))
            return fail();
        const int fd = StoreFileLayer::open(path, flags, mode);
        m_paths[fd] = path;
        return fd;
    }
    qint64 write(int fd, const char* data, qint64 size) override
    {
        return call == Call::Write && hits(m_paths[fd]) ? fail() : StoreFileLayer::write(fd, data, size);
    }
    int rename(const QString& from, const QString& to) override
    {
        return call == Call::Rename && hits(from) ? fail() : StoreFileLayer::rename(from, to);
    }

private:
    bool hits(const QString& path) const { return call != Call::None && path.endsWith(victim); }
    int fail() const
    {
        errno = error;
        return -1;
    }
    std::map<int, QString> m_paths;
};

} // namespace

class ApplicationStore : public ApplicationHarness {
protected:
    void SetUp() override
    {
        ApplicationHarness::SetUp();
        useLevels(turnOneLevels(6, 100));
    }
    void TearDown() override
    {
        ApplicationHarness::TearDown();
        vozevozeruvu::SOSaveStateManagerImpl::setFileLayer(nullptr);
    }
    QString storePath() const { return QDir(storeDir()).filePath(kStoreName + ".json"); }
    QString previousPath() const { return storePath() + ".previous"; }
    // Up to the title, past its first-profile step (a first launch makes Player 1 there).
    void launchToTitle()
    {
        launch();
        ASSERT_TRUE(advanceUntil([&] { return app().titleScreen() && !app().titleScreen()->waitProfileLatched(); }));
        advance(500);
    }
    QString status() const { return app().txtStatus()->visible() ? app().txtStatus()->text() : QString(); }
    qsizetype storedResults() const { return storedProgress().value("levelMetrics").toList().size(); }
};

namespace {

struct DamagedStoreCase {
    const char* name;
    QJsonObject store;
    friend void PrintTo(const DamagedStoreCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<DamagedStoreCase> damagedStores()
{
    QJsonObject second = storeAt(55);
    {
        QJsonObject profiles = second["profiles"].toObject();
        QJsonObject states = profiles["gameProfiles"].toObject();
        QJsonObject ann = progressAt(2);
        ann["awards"] = QJsonArray{true};
        states["Ann"] = ann;
        profiles["gameProfiles"] = states;
        second["profiles"] = profiles;
    }
    QJsonObject padded = storeAt(55);
    padded["gameData"] = QString(flumora::SavedRecords::MAX_STORE_BYTES, QLatin1Char('x'));
    const auto withConfig = [](const QJsonValue& config) {
        QJsonObject s = storeAt(55);
        s["gameConfig"] = config;
        return s;
    };
    return {
        {"the active profile has no progress", withProfiles(QJsonObject{{"activeProfile", "Nobody"},
                                                                         {"gameProfiles", QJsonObject{{"Player 1", progressAt(55)}}}})},
        {"no active profile", withProfiles(QJsonObject{{"gameProfiles", QJsonObject{{"Player 1", progressAt(55)}}}})},
        {"\"profiles\" is not a record", withProfiles(5)},
        {"\"profiles\" without profiles", withProfiles(QJsonObject{{"activeProfile", "Player 1"}})},
        {"the profiles are not a record", withProfiles(QJsonObject{{"activeProfile", "Player 1"}, {"gameProfiles", "all"}})},
        {"no profile at all", withProfiles(QJsonObject{{"activeProfile", "Player 1"}, {"gameProfiles", QJsonObject{}}})},
        {"a profile that is not a progress record",
         withProfiles(QJsonObject{{"activeProfile", "Player 1"}, {"gameProfiles", QJsonObject{{"Player 1", 55}}}})},
        {"no results list", withProgress(55, [](QJsonObject& p) { p.remove("levelMetrics"); })},
        {"the results are not a list", withProgress(55, [](QJsonObject& p) { p["levelMetrics"] = "lots"; })},
        {"no level index", withProgress(55, [](QJsonObject& p) { p.remove("levelIndex"); })},
        {"a negative level index", withProgress(55, [](QJsonObject& p) { p["levelIndex"] = -1; })},
        {"a level index with a fraction", withProgress(55, [](QJsonObject& p) { p["levelIndex"] = 2.5; })},
        {"a match index below -1", withProgress(55, [](QJsonObject& p) { p["matchLevelIndex"] = -5; })},
        {"a negative total score", withProgress(55, [](QJsonObject& p) { p["score"] = -100; })},
        {"a score that is text", withProgress(55, [](QJsonObject& p) { p["score"] = "27500"; })},
        {"three award flags", withProgress(55, [](QJsonObject& p) { p["awards"] = QJsonArray{true, false, false}; })},
        {"awards that are not flags", withProgress(55, [](QJsonObject& p) { p["awards"] = QJsonArray{1, 0, 0, 0}; })},
        {"an unknown difficulty", withProgress(55, [](QJsonObject& p) { p["difficultyLevel"] = "impossibleCampaign"; })},
        {"a negative hint budget", withProgress(55, [](QJsonObject& p) { p["hintsLeft"] = -3; })},
        {"a result with a negative score", withFirstResult([](QJsonObject& r) { r["score"] = -900; })},
        {"a result with negative moves", withFirstResult([](QJsonObject& r) { r["moves"] = -1; })},
        {"a result with a negative time", withFirstResult([](QJsonObject& r) { r["time"] = -3000; })},
        {"a result without pipes", withFirstResult([](QJsonObject& r) { r.remove("pipes"); })},
        {"a result with an unknown trophy", withFirstResult([](QJsonObject& r) { r["trophy"] = "DiamondTrophy"; })},
        {"a result that is not a record", withProgress(55, [](QJsonObject& p) {
             QJsonArray metrics = p["levelMetrics"].toArray();
             metrics[3] = 500;
             p["levelMetrics"] = metrics;
         })},
        {"another profile is damaged", second},
        {"settings that are not a record", withConfig(5)},
        {"a volume out of range", withConfig(QJsonObject{{"musicVolume", 5}})},
        {"a flag that is text", withConfig(QJsonObject{{"isMuted", "no"}})},
        {"far larger than any store the game writes", padded},
    };
}

} // namespace

class ParsingDamagedStore : public ApplicationStore, public ::testing::WithParamInterface<DamagedStoreCase> {};

// A store that still reads as JSON but that the game could never have written is damaged, as a
// store cut short is: it is set aside whole, the save before it plays, the title says so, and the
// save before it is replaced only by a store that loaded whole. Once, the title's first profile
// was stored empty over the player's and both files ended with nothing.
TEST_P(ParsingDamagedStore, GivesBackTheSaveBeforeItThroughStartTitleAndExit)
{
    const QByteArray good = bytesOf(storeAt(3));
    const QByteArray damaged = bytesOf(GetParam().store);
    ASSERT_TRUE(writeAll(previousPath(), good));
    ASSERT_TRUE(writeAll(storePath(), damaged));

    launchToTitle();
    EXPECT_EQ(app().campaignStateModel()->getLevelMetrics().size(), 3) << "the save before it plays";
    EXPECT_EQ(app().campaignStateModel()->levelIndex(), 3u);
    EXPECT_DOUBLE_EQ(Application::getConfig()->musicVolume, 0.3);
    EXPECT_EQ(status(), "The last save was damaged: the save before it is restored.");
    const QStringList aside = asideFiles(storeDir());
    ASSERT_EQ(aside.size(), 1) << "the damaged store is set aside";
    EXPECT_EQ(readAll(QDir(storeDir()).filePath(aside.first())), damaged) << "kept whole";

    // The player leaves: the next start finds the progress, and the save before is still the good one.
    app().NWRequestOSExit();
    EXPECT_EQ(storedResults(), 3);
    EXPECT_EQ(readAll(previousPath()), good) << "the save before is replaced only by a store that loaded whole";
    const auto nextStart = vozevozeruvu::SOSaveStateManagerImpl::create(kStoreName, storeDir(), nullptr,
                                                                        flumora::SavedRecords::rules());
    EXPECT_EQ(nextStart->recovery(), vozevozeruvu::StoreRecovery::None);
    const QByteArray exitSave = readAll(storePath());
    ASSERT_TRUE(app().saveGame());
    EXPECT_EQ(readAll(previousPath()), exitSave) << "a store that loaded whole becomes the save before";
}

INSTANTIATE_TEST_SUITE_P(Stores, ParsingDamagedStore, ::testing::ValuesIn(damagedStores()));

// Nothing may replace a stored profile with empty progress, whoever asks for the first profile.
TEST_F(ApplicationStore, TheFirstProfileNeverReplacesAStoredOne)
{
    ASSERT_TRUE(writeAll(storePath(), bytesOf(storeAt(4))));
    launchToTitle();
    app().createProfile();
    EXPECT_EQ(app().getProfileId(), "Player 1");
    EXPECT_EQ(app().campaignStateModel()->getLevelMetrics().size(), 4);
    EXPECT_EQ(storedResults(), 4);
    EXPECT_TRUE(app().titleScreen()->hasSaveGame()) << "the title offers to continue";
}

// Results past the campaign's last level belong to no level: they are cut, with a line in the
// log, and the save holds the campaign's results only.
TEST_F(ApplicationStore, ResultsBeyondTheCampaignAreCut)
{
    ASSERT_TRUE(writeAll(storePath(), bytesOf(withProgress(9, [](QJsonObject& p) { p["levelIndex"] = 2; }))));
    LogCapture log;
    launchToTitle();
    EXPECT_TRUE(log.has("the progress holds 9 results for a collection of 6 levels; the 3 beyond it are dropped"))
        << log.lines().join('\n').toStdString();
    EXPECT_EQ(app().campaignStateModel()->getLevelMetrics().size(), 6);
    EXPECT_EQ(app().campaignStateModel()->levelIndex(), 2u);
    EXPECT_EQ(status(), "") << "nothing the player played is lost";
    app().NWRequestOSExit();
    EXPECT_EQ(storedResults(), 6);
}

// The store file exactly as earlier builds of the game wrote it: the same name, indented JSON,
// a level without a result as null, a profile made in the profiles dialog in the form of a new
// profile. It loads as it always did, says nothing, and becomes the save before the next one.
TEST_F(ApplicationStore, AStoreWrittenByAnEarlierBuildLoadsAsBefore)
{
    const QByteArray earlier = R"({
    "gameConfig": {
        "aspectCorrection": true,
        "colorBlindMode": true,
        "enhancedGraphics": true,
        "fullscreenMode": true,
        "hardwareAccelerated": true,
        "isMuted": false,
        "musicVolume": 0.25,
        "soundVolume": 0.8
    },
    "profiles": {
        "activeProfile": "Player 1",
        "gameProfiles": {
            "Player 1": {
                "awards": [
                    false,
                    false,
                    false,
                    false
                ],
                "difficultyLevel": "easyCampaign",
                "hintsLeft": 15,
                "levelIndex": 3,
                "levelMetrics": [
                    {
                        "moves": 2,
                        "pipes": 5,
                        "score": 900,
                        "time": 3000,
                        "trophy": "GoldTrophy"
                    },
                    null,
                    {
                        "moves": 0,
                        "pipes": 0,
                        "score": 0,
                        "time": 0,
                        "trophy": "NoTrophy"
                    },
                    {
                        "moves": 7,
                        "pipes": 9,
                        "score": 450,
                        "time": 20500,
                        "trophy": "BronzeTrophy"
                    }
                ],
                "levelsHinted": [
                ],
                "matchLevelIndex": -1,
                "mirrorLevelIndex": -1,
                "score": 1350
            },
            "Zoë": {
                "awards": [
                    false,
                    false,
                    false,
                    false
                ],
                "difficultyLevel": "mediumCampaign",
                "hintsLeft": 9,
                "levelIndex": 0,
                "levelMetrics": [
                ],
                "levelsHinted": [
                ],
                "matchLevelIndex": -1,
                "mirrorLevelIndex": -1,
                "savableDifficulty": "mediumCampaign",
                "score": 0
            }
        }
    }
}
)";
    ASSERT_TRUE(writeAll(storePath(), earlier));
    launchToTitle();
    EXPECT_EQ(status(), "");
    EXPECT_EQ(app().saveStateManager()->recovery(), vozevozeruvu::StoreRecovery::None);
    const auto& campaign = *app().campaignStateModel();
    EXPECT_EQ(campaign.levelIndex(), 3u);
    EXPECT_EQ(campaign.difficultyLevel, "easyCampaign");
    ASSERT_EQ(campaign.getLevelMetrics().size(), 4);
    EXPECT_FALSE(campaign.getLevelMetrics()[1].isValid()) << "the level without a result";
    EXPECT_EQ(campaign.getLevelMetrics()[3].toMap().value("trophy").toString(), "BronzeTrophy");
    EXPECT_EQ(campaign.score(), 1350);
    EXPECT_EQ(app().getProfileList(), (QStringList{"Player 1", "Zoë"}));
    EXPECT_DOUBLE_EQ(Application::getConfig()->musicVolume, 0.25);
    EXPECT_TRUE(Application::getConfig()->colorBlindMode);
    EXPECT_TRUE(app().titleScreen()->hasSaveGame());

    app().NWRequestOSExit();
    EXPECT_EQ(readAll(previousPath()), earlier) << "kept whole as the save before";
    const auto profiles = stored("profiles");
    ASSERT_TRUE(profiles);
    EXPECT_EQ(profiles->value("gameProfiles").toMap().value("Zoë"),
              QJsonDocument::fromJson(earlier).object()["profiles"].toObject()["gameProfiles"].toObject()["Zoë"].toVariant())
        << "the other profile as it was";
    EXPECT_EQ(storedProgress().value("levelMetrics").toList().size(), 4);
}

// A save that fails is told on the status line, in words the player can act on; the store keeps
// the last save whole, and the game plays on. A save that cannot be read is not called damaged.
TEST_F(ApplicationStore, AFailedSaveIsToldOnTheTitleAndAnUnreadableStoreIsNotCalledDamaged)
{
    using Call = FaultyDisk::Call;
    struct Case {
        const char* name;
        bool folderInItsPlace; // a folder stands where the store file goes
        Call call;
        int error;
        const char* victim;
        const char* atTitle;   // on the title, before the first save
        const char* afterSave; // on the status line after the save
    };
    const Case cases[] = {
        {"the disk is full", false, Call::Write, ENOSPC, ".json.new", "",
         "Your progress could not be saved: the disk is full."},
        {"the file-size limit is reached", false, Call::Write, EFBIG, ".json.new", "",
         "Your progress could not be saved: the disk is full."},
        {"no permission to make the new file", false, Call::OpenToWrite, EACCES, ".json.new", "",
         "Your progress could not be saved: the game may not write its save."},
        {"an immutable store file", false, Call::Rename, EPERM, ".json.new", "",
         "Your progress could not be saved: the game may not write its save."},
        {"no permission to read the store", false, Call::OpenToRead, EACCES, ".json",
         "The saved game cannot be read: the game may not open it.",
         "Your progress could not be saved: the game may not write its save."},
        {"a folder in the store's place", true, Call::None, 0, "",
         "The saved game cannot be read: it is not a file.", "Your progress could not be saved: its save is not a file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        removeStore();
        QDir(storePath()).removeRecursively();
        // A first launch: the title's first profile is the first save.
        if (c.folderInItsPlace)
            ASSERT_TRUE(QDir().mkpath(storePath()));
        else
            ASSERT_TRUE(writeAll(storePath(), bytesOf(QJsonObject{{"gameConfig", QJsonObject{{"musicVolume", 0.3}}}})));
        const QByteArray before = readAll(storePath());
        auto disk = std::make_shared<FaultyDisk>();
        disk->call = c.call;
        disk->error = c.error;
        disk->victim = c.victim;
        vozevozeruvu::SOSaveStateManagerImpl::setFileLayer(disk);

        launch();
        ASSERT_TRUE(advanceUntil([&] { return app().titleScreen() != nullptr; }));
        advance(200);
        EXPECT_EQ(status(), c.atTitle);
        ASSERT_TRUE(advanceUntil([&] { return !app().titleScreen()->waitProfileLatched(); }));
        EXPECT_EQ(status(), c.afterSave) << "the first profile could not be stored";
        EXPECT_EQ(app().txtStatus()->parent(), app().staticUiLayer().get());
        advance(1000);
        if (c.folderInItsPlace)
            testsupport::Screenshot::save(stage(), "app_store_not_saved");

        // Play goes on; every later save says so too, and the store is what it was.
        EXPECT_FALSE(app().saveConfig());
        EXPECT_EQ(status(), QString(c.afterSave).replace("progress", "settings"));
        startNewGame(); // stores the new campaign
        EXPECT_EQ(status(), c.afterSave);
        ASSERT_TRUE(waitForLevelStart());
        EXPECT_EQ(readAll(storePath()), before);
        EXPECT_EQ(QFileInfo(storePath()).isDir(), c.folderInItsPlace);
        EXPECT_TRUE(asideFiles(storeDir()).isEmpty()) << asideFiles(storeDir()).join(' ').toStdString();
        shutdownRun();
        vozevozeruvu::SOSaveStateManagerImpl::setFileLayer(nullptr);
    }
}

// A store that cannot be read, with the save before it beside it: the older save plays, the
// title says why, and nothing is written over either.
TEST_F(ApplicationStore, AnUnreadableStoreWithASaveBeforeItShowsThatSave)
{
    ASSERT_TRUE(writeAll(previousPath(), bytesOf(storeAt(3))));
    ASSERT_TRUE(QDir().mkpath(storePath()));
    launchToTitle();
    EXPECT_EQ(status(), "The saved game cannot be read (it is not a file): the save before it is shown.");
    EXPECT_EQ(app().campaignStateModel()->getLevelMetrics().size(), 3);
    EXPECT_FALSE(app().saveGame());
    EXPECT_EQ(status(), "Your progress could not be saved: its save is not a file.");
    EXPECT_TRUE(QFileInfo(storePath()).isDir());
    EXPECT_EQ(readAll(previousPath()), bytesOf(storeAt(3)));
}
