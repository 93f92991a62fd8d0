// The game program itself, run as a player's desktop runs it (offscreen here), and ended the
// way a system ends programs: by a signal.
#include "support/ApplicationHarness.h"
#include "flumora/AppContext.h"
#include "flumora/Config.h"
#include "flumora/display/TitleScreen.h"
#include "vozevozeruvu/savestate/SOSaveStateManagerImpl.h"
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QUdpSocket>
#include <QtEndian>
#include <cstring>
#include <functional>
#include <memory>
#include <sys/resource.h>

using namespace apptest;
using flumora::Application;

namespace {

// Touches reach the offscreen game through Qt's TUIO input (OSC bundles over loopback UDP), with
// positions as fractions of the window.
class TouchSender {
public:
    explicit TouchSender(quint16 port) : m_port(port) {}

    void tap(double fx, double fy)
    {
        const qint32 id = ++m_session;
        send({message("alive", {id}), set(id, float(fx), float(fy)), fseq()});
        send({message("alive", {}), fseq()});
    }

private:
    static QByteArray padded(QByteArray text)
    {
        text.append('\0');
        while (text.size() % 4)
            text.append('\0');
        return text;
    }
    static QByteArray int32(qint32 v)
    {
        QByteArray out(4, '\0');
        qToBigEndian(v, out.data());
        return out;
    }
    static QByteArray float32(float f)
    {
        quint32 bits;
        std::memcpy(&bits, &f, sizeof bits);
        return int32(qint32(bits));
    }
    static QByteArray message(const QByteArray& kind, const QList<qint32>& ints)
    {
        QByteArray types = ",s" + QByteArray(ints.size(), 'i');
        QByteArray args = padded(kind);
        for (qint32 v : ints)
            args += int32(v);
        return padded("/tuio/2Dcur") + padded(types) + args;
    }
    static QByteArray set(qint32 id, float x, float y)
    {
        return padded("/tuio/2Dcur") + padded(",sifffff") + padded("set") + int32(id) + float32(x) + float32(y) +
               float32(0) + float32(0) + float32(0);
    }
    QByteArray fseq() { return message("fseq", {++m_frame}); }
    void send(const QList<QByteArray>& messages)
    {
        QByteArray bundle = padded("#bundle") + int32(0) + int32(1); // time tag: at once
        for (const QByteArray& m : messages)
            bundle += int32(qint32(m.size())) + m;
        m_socket.writeDatagram(bundle, QHostAddress::LocalHost, m_port);
    }

    QUdpSocket m_socket;
    quint16 m_port;
    qint32 m_session = 0;
    qint32 m_frame = 0;
};

// Whatever fails in a test, no game is left running.
struct Reaper {
    QProcess& game;
    ~Reaper()
    {
        if (game.state() != QProcess::NotRunning) {
            game.kill();
            game.waitForFinished(10000);
        }
    }
};

quint16 freeUdpPort()
{
    QUdpSocket probe;
    if (!probe.bind(QHostAddress::LocalHost, 0))
        return 0;
    return probe.localPort();
}

} // namespace

class GameProcess : public ApplicationHarness {
protected:
    // Where on the screen, as fractions of it, the title's first menu row lies both before and
    // after "start game" is pressed ("start game", then "continue"), measured on the game itself.
    QPointF firstMenuRow()
    {
        storeProgressAt(1);
        launch();
        std::vector<runtime::Rect> rows;
        for (const QString& label : {QStringLiteral("start game"), QStringLiteral("continue")}) {
            flumora::TextButton* button = standingMenuButton(label);
            EXPECT_TRUE(button) << label.toStdString();
            if (!button)
                return {};
            EXPECT_EQ(button, app().titleScreen()->buttons().front().get()) << "the first row";
            rows.push_back(button->getBounds(&stage()));
            clickOn(*button);
        }
        shutdownRun();
        const runtime::Rect both = rows[0].intersected(rows[1]);
        const runtime::Rect screen = flumora::AppContext::screenRect();
        return QPointF((both.center().x() - screen.x()) / screen.width(), (both.center().y() - screen.y()) / screen.height());
    }
    // The store folder under `home`'s data folder (the application's, under XDG_DATA_HOME), with
    // settings for a window the size of the screen picture, so that touches map one to one.
    // Empty when it cannot be made.
    static QString windowedStore(const QTemporaryDir& home)
    {
        const QString storeDir = home.filePath("data/Flumora");
        flumora::Config windowed;
        windowed.fullscreenMode = false;
        if (!home.isValid() || !QDir().mkpath(storeDir) ||
            !writeStoredRecord(storeDir, "gameConfig", windowed.toExternalForm()))
            return {};
        return storeDir;
    }

    // Starts the real game with its home and data folder in `home` (see windowedStore), its touches
    // coming from `port`, its logging as `rules` say; with a file-size limit (ulimit -f) of that
    // many bytes when one is given.
    void startGame(QProcess& game, const QTemporaryDir& home, quint16 port,
                   const QString& rules = {}, rlim_t fileSizeLimit = 0)
    {
        if (fileSizeLimit > 0)
            game.setChildProcessModifier([fileSizeLimit] {
                rlimit limit{};
                getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = fileSizeLimit;
                setrlimit(RLIMIT_FSIZE, &limit);
            });
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_DATA_HOME", home.filePath("data"));
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("XDG_CACHE_HOME", home.filePath("cache"));
        env.insert("XDG_RUNTIME_DIR", home.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("SDL_AUDIODRIVER", "dummy");
        env.insert("QT_QPA_GENERIC_PLUGINS", QString("tuiotouch:udp=%1").arg(port));
        env.insert("QT_TUIOTOUCH_DELIVER_WITHOUT_FOCUS", "1");
        if (!rules.isEmpty())
            env.insert("QT_LOGGING_RULES", rules);
        game.setProcessEnvironment(env);
        game.setProcessChannelMode(QProcess::MergedChannels);
        game.start(QStringLiteral(FLUMORA_GAME_BINARY), {});
    }

    // Taps the first menu row until the game has said `marker`; what it said so far goes to `said`.
    static bool tapUntil(QProcess& game, quint16 port, QPointF row, const QByteArray& marker, QByteArray& said)
    {
        TouchSender touch(port);
        for (int tries = 0; tries < 200 && !said.contains(marker) && game.state() == QProcess::Running; ++tries) {
            touch.tap(row.x(), row.y());
            game.waitForReadyRead(300);
            said += game.readAll();
        }
        return said.contains(marker);
    }

    // Sends SIGTERM and waits for the game to end of itself.
    static bool terminateAndWait(QProcess& game, QByteArray& said)
    {
        game.terminate();
        const bool ended = game.waitForFinished(10000);
        said += game.readAll();
        return ended;
    }

    // What every case does with the game: start it, tap the first menu row until it has said
    // `marker`, run `beforeSignal`, send SIGTERM and expect the game to end of itself with
    // status 0. What it said comes back in `said`.
    void playThenTerminate(const QTemporaryDir& home, QPointF row, const QByteArray& marker, QByteArray& said,
                           const std::function<void()>& beforeSignal = {}, const QString& rules = {},
                           rlim_t fileSizeLimit = 0)
    {
        const quint16 port = freeUdpPort();
        ASSERT_NE(port, 0);
        QProcess game;
        startGame(game, home, port, rules, fileSizeLimit);
        ASSERT_TRUE(game.waitForStarted(10000));
        const Reaper reaper{game};
        ASSERT_TRUE(tapUntil(game, port, row, marker, said)) << said.toStdString();
        if (beforeSignal)
            beforeSignal();
        ASSERT_TRUE(terminateAndWait(game, said)) << "still running 10 s after SIGTERM\n" << said.toStdString();
        EXPECT_EQ(game.exitStatus(), QProcess::NormalExit) << said.toStdString();
        EXPECT_EQ(game.exitCode(), 0) << said.toStdString();
    }
};

TEST_F(GameProcess, SigtermInTheMiddleOfALevelStoresTheProgressAndEndsTheGame)
{
    const QPointF row = firstMenuRow();
    ASSERT_FALSE(row.isNull());
    QTemporaryDir home;
    const QString storeDir = windowedStore(home);
    ASSERT_FALSE(storeDir.isEmpty());
    QVariantMap progress = flumora::GameStateModel::getEmptyForm();
    progress["levelMetrics"] = QVariantList{QVariantMap{{"score", 900}, {"moves", 2}, {"time", 3000}, {"trophy", "GoldTrophy"}, {"pipes", 5}}};
    progress["levelIndex"] = 1;
    ASSERT_TRUE(writeStoredRecord(
        storeDir, "profiles", {{"gameProfiles", QVariantMap{{"Player 1", progress}}}, {"activeProfile", "Player 1"}}));
    auto store = vozevozeruvu::SOSaveStateManagerImpl::create(Application::APP_ID + Application::VERSION, storeDir);

    // Tap the first menu row until the level has started: "start game", then "continue". The
    // first level start shows the banner ad, which the game reports. What the store holds from
    // then on is what the signal's exit path writes.
    QByteArray said;
    playThenTerminate(home, row, "AdMob.showAd(", said, [&] { EXPECT_TRUE(QFile::remove(store->filePath())); });
    ASSERT_FALSE(HasFatalFailure());

    const auto profiles = vozevozeruvu::SOSaveStateManagerImpl::create(Application::APP_ID + Application::VERSION, storeDir)
                              ->storedForm("profiles");
    ASSERT_TRUE(profiles) << "the exit path stored the progress\n" << said.toStdString();
    const QVariantMap stored = profiles->value("gameProfiles").toMap().value("Player 1").toMap();
    EXPECT_EQ(stored.value("levelIndex").toInt(), 1) << "the level in play";
    EXPECT_EQ(stored.value("levelMetrics").toList().size(), 1) << "the unfinished level is not a result";
}

// A new player's story: its page and narration are up when the signal comes, and the way out
// takes them down while the sound they stop is still there.
TEST_F(GameProcess, SigtermDuringTheStoryEndsTheGameCleanly)
{
    const QPointF row = firstMenuRow();
    ASSERT_FALSE(row.isNull());
    QTemporaryDir home;
    ASSERT_FALSE(windowedStore(home).isEmpty());

    // "start game", "new game", the first difficulty: the story's first page tells its part.
    QByteArray said;
    playThenTerminate(home, row, "narration", said, {}, QStringLiteral("vozevozeruvu.sound.debug=true"));
}

// Under a file-size limit smaller than the store, the exit save's write fails as on a full disk:
// the game ends normally, the store is the one it found, and no new file is left beside it. The
// limit's signal once killed the game in the middle of the save.
TEST_F(GameProcess, ASaveUnderAFileSizeLimitFailsLikeAFullDiskAndTheGameEndsNormally)
{
    const QPointF row = firstMenuRow();
    ASSERT_FALSE(row.isNull());
    QTemporaryDir home;
    const QString storeDir = windowedStore(home);
    ASSERT_FALSE(storeDir.isEmpty());
    // Player 1 one level in, and the other profiles of a family that plays: some 125 KB.
    QVariantMap states;
    QVariantList full;
    for (int i = 0; i < 100; ++i)
        full.append(QVariantMap{{"score", 900}, {"moves", 2}, {"time", 3000}, {"trophy", "GoldTrophy"}, {"pipes", 5}});
    for (const char* name : {"Ann", "Ben", "Cleo", "Dan", "Eve"}) {
        QVariantMap done = flumora::GameStateModel::getEmptyForm();
        done["levelMetrics"] = full;
        done["levelIndex"] = 100;
        states[name] = done;
    }
    QVariantMap progress = flumora::GameStateModel::getEmptyForm();
    progress["levelMetrics"] = QVariantList{full.first()};
    progress["levelIndex"] = 1;
    states["Player 1"] = progress;
    ASSERT_TRUE(writeStoredRecord(storeDir, "profiles", {{"gameProfiles", states}, {"activeProfile", "Player 1"}}));
    auto store = vozevozeruvu::SOSaveStateManagerImpl::create(Application::APP_ID + Application::VERSION, storeDir);
    const QByteArray before = [&] {
        QFile f(store->filePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_GT(before.size(), 100 * 1024);
    const QStringList filesBefore = QDir(storeDir).entryList(QDir::Files);

    QByteArray said;
    playThenTerminate(home, row, "AdMob.showAd(", said, {}, {}, 16 * 1024);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(said.contains("File too large")) << "the failed save is logged\n" << said.toStdString();

    QFile after(store->filePath());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before) << "the store is the one the game found";
    EXPECT_EQ(QDir(storeDir).entryList(QDir::Files).join(' ').toStdString(), filesBefore.join(' ').toStdString())
        << "no new file is left beside it";
}
