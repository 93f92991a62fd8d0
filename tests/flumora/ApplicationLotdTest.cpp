// Levels of the day: the request to a level server of the test's own on 127.0.0.1, its answer,
// time-out and errors with the embedded fallback, and a run that stores nothing.
#include "support/ApplicationHarness.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/entities/TutorialBubble.h"
#include "flumora/display/ui/TutorialMessage.h"
#include "flumora/level/xml/LevelValidator.h"
#include "runtime/BitmapData.h"
#include "runtime/PictureLimit.h"
#include "support/LevelEncodings.h"
#include <QCoreApplication>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

using namespace apptest;
using flumora::Application;
using testsupport::declaring;
using testsupport::inEbcdic;

namespace {

// A level server that answers every request the way the test tells it to.
class FakeLevelServer {
public:
    // Stream: an answer of `streamBytes`, written as fast as the connection takes it, with its
    // length announced when `announceLength` says so; `streamed` counts what the connection took.
    enum class Mode { Answer, Hold, Drop, Stream };

    FakeLevelServer()
    {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                accept(socket);
        });
    }
    QString address() const
    {
        return QStringLiteral("http://127.0.0.1:%1/ws/game/bnt.flumora/levels/").arg(m_server.serverPort());
    }
    // Sends the answer to every request that was held.
    void answerHeld()
    {
        for (QTcpSocket* socket : std::exchange(m_held, {}))
            answer(socket);
    }

    Mode mode = Mode::Answer;
    qint64 streamBytes = 0;
    bool announceLength = false;
    qint64 streamed = 0;
    int status = 200;
    QByteArray body;
    QList<QByteArray> requests;

private:
    void accept(QTcpSocket* socket)
    {
        auto* buffer = new QByteArray;
        QObject::connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            if (!buffer->contains("\r\n\r\n"))
                return;
            requests.append(*buffer);
            buffer->clear();
            if (mode == Mode::Drop)
                socket->abort();
            else if (mode == Mode::Hold)
                m_held.append(socket);
            else if (mode == Mode::Stream)
                stream(socket);
            else
                answer(socket);
        });
    }
    void stream(QTcpSocket* socket)
    {
        QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\n";
        if (announceLength)
            head += "Content-Length: " + QByteArray::number(streamBytes) + "\r\n";
        socket->write(head + "\r\n");
        auto* left = new qint64(streamBytes);
        QObject::connect(socket, &QObject::destroyed, [left] { delete left; });
        const auto more = [socket, left] {
            static const QByteArray piece = QByteArray("<a/>").repeated(64 * 1024);
            while (*left > 0 && socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < piece.size()) {
                const qint64 n = std::min<qint64>(*left, piece.size());
                socket->write(piece.constData(), n);
                *left -= n;
            }
            if (*left == 0)
                socket->disconnectFromHost();
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this, more](qint64 n) {
            streamed += n;
            more();
        });
        more();
    }
    void answer(QTcpSocket* socket)
    {
        socket->write(QStringLiteral("HTTP/1.1 %1 Whatever\r\nContent-Type: text/xml\r\nContent-Length: %2\r\n"
                                     "Connection: close\r\n\r\n")
                          .arg(status)
                          .arg(body.size())
                          .toLatin1() +
                      body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QList<QTcpSocket*> m_held;
};

// Two daily levels, told apart from the campaign's and the fallback's by their titles.
QByteArray dailyLevels()
{
    return turnOneLevels(2, 100).replace("<title>Level ", "<title>Daily ").toUtf8();
}

QList<flumora::LevelDef> fallbackLevels()
{
    QFile file(flumora::AssetLibrary::FallBackLotdLevels.path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return flumora::LevelValidator::loadCollection(file.readAll(), "fallback").value_or(QList<flumora::LevelDef>());
}

// The daily levels with one thing of the first level's changed (its first occurrence).
QByteArray dailyLevelsWith(const QByteArray& from, const QByteArray& to)
{
    QByteArray text = dailyLevels();
    const qsizetype at = text.indexOf(from);
    EXPECT_GE(at, 0) << from.constData();
    return text.replace(at, from.size(), to);
}

} // namespace

class ApplicationLotd : public ApplicationHarness {
protected:
    void SetUp() override
    {
        ApplicationHarness::SetUp();
        useLevels(turnOneLevels(3, 100));
        Application::setRemoteLevelAddress(server.address());
        server.body = dailyLevels();
    }
    void TearDown() override
    {
        ApplicationHarness::TearDown();
        Application::setRemoteLevelAddress(QString());
    }
    // From the title to the request (the title hides first).
    void startRun()
    {
        titleAction("playLotd");
        ASSERT_TRUE(advanceUntil([&] { return app().isLoadingLevels() || app().levelModel(); }));
    }
    // Lets the network run without moving the game's clock, so the time-out cannot interfere.
    bool pumpNetwork(const std::function<bool()>& done, int rounds = 500000)
    {
        for (int i = 0; i < rounds && !done(); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        return done();
    }
    QString status() const { return app().txtStatus()->text(); }
    int fallbackLogLines() const
    {
        int count = 0;
        for (const QString& line : bridge().lines)
            count += line.startsWith("levels of the day:");
        return count;
    }

    FakeLevelServer server;
};

TEST_F(ApplicationLotd, ADownloadedRunPlaysToTheEndAndStoresNothing)
{
    storeRecord("profiles", QVariantMap{{"gameProfiles", QVariantMap{{"Player 1", flumora::GameStateModel::getEmptyForm()}}},
                                        {"activeProfile", "Player 1"}});
    launch();
    ASSERT_TRUE(advanceUntil([&] { return app().titleScreen() != nullptr; }));
    const QVariantMap before = app().campaignStateModel()->toExternalForm();
    startRun();
    EXPECT_EQ(status(), "Connecting to level server...");
    ASSERT_TRUE(pumpNetwork([&] { return !app().isLoadingLevels(); }));

    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_TRUE(server.requests[0].startsWith("GET /ws/game/bnt.flumora/levels/ HTTP/1.1\r\n")) << server.requests[0].constData();
    EXPECT_EQ(status(), "...loaded!");
    EXPECT_EQ(fallbackLogLines(), 0);
    EXPECT_TRUE(app().isPlayingLotd());
    EXPECT_FALSE(app().willSaveProgress());
    ASSERT_TRUE(waitForLevelStart());
    EXPECT_EQ(app().levelModel()->title, "Daily 1");
    EXPECT_EQ(app().lotdStateModel()->difficultyLevel, "mediumCampaign");

    ASSERT_TRUE(pressPause());
    EXPECT_FALSE(app().pauseMenu()->difficultyAllowed());
    clickOn(*app().pauseMenu()->btnResume());

    ASSERT_TRUE(winAndChoose("GoldTrophy", 900, "play next level"));
    ASSERT_TRUE(waitForLevelStart());
    EXPECT_EQ(app().levelModel()->title, "Daily 2");
    ASSERT_TRUE(winAndChoose("GoldTrophy", 900, "play next level"));
    ASSERT_TRUE(advanceUntil([&] { return app().titleScreen() != nullptr; }));
    EXPECT_EQ(status(), "Check back soon for new levels of the day!");
    EXPECT_FALSE(app().isPlayingLotd());
    EXPECT_EQ(storedProgress(), before) << "the run left the stored campaign as it was";
    EXPECT_EQ(app().getLevelCollection().value(0).title, "Level 1") << "the campaign is read again";
}

TEST_F(ApplicationLotd, WithoutAUsableAnswerTheFallbackLevelsArePlayed)
{
    const QList<flumora::LevelDef> fallback = fallbackLevels();
    ASSERT_FALSE(fallback.isEmpty());
    struct Case {
        const char* name;
        FakeLevelServer::Mode mode;
        int httpStatus;
        QByteArray body;
        QString address; // empty: the fake server's
        QString expectedStatus;
        bool downloaded;
    };
    const Case cases[] = {
        {"the connection drops", FakeLevelServer::Mode::Drop, 200, dailyLevels(), {},
         "Couldn't contact the level server:ioError:  Loading cached levels.", false},
        {"an answer that is not XML", FakeLevelServer::Mode::Answer, 200, "<html>oops", {},
         "Connection error.  Check firewall.  Loading cached levels.", false},
        {"XML without a playable level", FakeLevelServer::Mode::Answer, 200, "<response><game/></response>", {},
         "Connection error.  Check firewall.  Loading cached levels.", false},
        {"an address the game does not fetch from", FakeLevelServer::Mode::Answer, 200, dailyLevels(),
         "file:///etc/passwd", "Connection error.  Check firewall.  Loading cached levels.", false},
        {"an error status is judged by the levels it carries", FakeLevelServer::Mode::Answer, 500, dailyLevels(), {},
         "...loaded!", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.mode = c.mode;
        server.status = c.httpStatus;
        server.body = c.body;
        Application::setRemoteLevelAddress(c.address.isEmpty() ? server.address() : c.address);
        launch();
        bridge().lines.clear();
        startRun();
        ASSERT_TRUE(pumpNetwork([&] { return !app().isLoadingLevels(); }));
        EXPECT_EQ(status(), c.expectedStatus);
        EXPECT_EQ(fallbackLogLines(), c.downloaded ? 0 : 1) << "one line for the log";
        ASSERT_TRUE(waitForLevelStart());
        EXPECT_EQ(app().levelModel()->title, c.downloaded ? QString("Daily 1") : fallback[0].title);
        EXPECT_EQ(app().getLevelCollection().size(), c.downloaded ? 2 : fallback.size());
        shutdownRun();
    }
}

TEST_F(ApplicationLotd, AServerThatAnswersTooLateIsNotHeard)
{
    server.mode = FakeLevelServer::Mode::Hold;
    launch();
    startRun();
    ASSERT_TRUE(pumpNetwork([&] { return !server.requests.isEmpty(); }));
    advance(5900);
    EXPECT_TRUE(app().isLoadingLevels()) << "still waiting before 6 s";
    advance(200);
    EXPECT_FALSE(app().isLoadingLevels());
    EXPECT_EQ(status(), "Couldn't contact the level server (timeout).  Loading cached levels.");
    ASSERT_TRUE(waitForLevelStart());
    const auto fallbackLevel = app().levelModel();

    server.answerHeld();
    pumpNetwork([] { return false; }, 20000);
    advance(1000);
    EXPECT_EQ(app().levelModel(), fallbackLevel) << "the late answer changes nothing";
    EXPECT_EQ(app().levelModel()->title, fallbackLevels().value(0).title);
    EXPECT_EQ(status(), "Couldn't contact the level server (timeout).  Loading cached levels.");
}

TEST_F(ApplicationLotd, ProgressIsShownAsAPercentage)
{
    launch();
    ASSERT_TRUE(advanceUntil([&] { return app().titleScreen() != nullptr; }));
    struct Case {
        qint64 loaded, total;
        const char* expected;
    } const cases[] = {
        {500, 1000, "Loading levels...50%"},
        {1000, 1000, "Loading levels...100%"},
        {5 * 20000, 0, "Loading levels...5%"},
        {5 * 20000 + 19999, -1, "Loading levels...5%"},
        {86 * 20000, 0, "Loading levels...86%"},
        {200 * 20000, 0, "Loading levels...86%"},
    };
    for (const auto& c : cases) {
        app().onLevelsProgress(c.loaded, c.total);
        EXPECT_EQ(status(), c.expected) << c.loaded << " of " << c.total;
        EXPECT_EQ(app().txtStatus()->alpha(), 1);
    }
}

// An answer larger than a level file can be is refused as soon as it passes the limit, or at once
// when its length says so: it was once taken whole into memory (100 MB and more) first.
TEST_F(ApplicationLotd, AnAnswerPastTheSizeLimitIsRefusedAsSoonAsItPassesIt)
{
    constexpr qint64 answerBytes = 100 * 1024 * 1024;
    for (const bool announced : {true, false}) {
        SCOPED_TRACE(announced ? "its length announced" : "no length announced");
        server.mode = FakeLevelServer::Mode::Stream;
        server.streamBytes = answerBytes;
        server.announceLength = announced;
        server.streamed = 0;
        launch();
        startRun();
        ASSERT_TRUE(pumpNetwork([&] { return !app().isLoadingLevels(); }));
        EXPECT_EQ(status(), "Connection error.  Check firewall.  Loading cached levels.");
        // What the connection took in the meantime: the limit and what the system's socket buffers hold.
        pumpNetwork([] { return false; }, 2000);
        EXPECT_LT(server.streamed, Application::MAX_REMOTE_LEVEL_BYTES + 24 * 1024 * 1024) << server.streamed;
        if (announced) {
            EXPECT_LT(server.streamed, 24 * 1024 * 1024) << "refused on its announced length";
        }
        ASSERT_TRUE(waitForLevelStart());
        EXPECT_EQ(app().levelModel()->title, fallbackLevels().value(0).title);
        shutdownRun();
    }
}

// Answers made to freeze the game or exhaust its memory, each met by its own check on the way from
// the answer to the screen: it logs why, and either the cut level or the cached levels play. None
// of them makes the game ask for a picture beyond the cap.
TEST_F(ApplicationLotd, HostileAnswersAreRefusedOrBoundedByTheirChecks)
{
    const QList<flumora::LevelDef> fallback = fallbackLevels();
    ASSERT_FALSE(fallback.isEmpty());
    // A 2 KB step of 40 lines in a 999-pixel font: its bubble once asked for an 8.8 GB picture.
    const QByteArray bigFont = "<tutorial><message tile=\"1,0\"><![CDATA[<font size=\"999\">" +
                               QByteArray("Tap!<br>").repeated(40) + "</font>]]></message></tutorial>";
    struct Case {
        const char* name;
        QByteArray body;
        QString logLine;   // part of the line that says why
        QString firstTitle; // of the level that plays; empty: the cached levels' first
    };
    const Case cases[] = {
        {"a tutorial step in a 999-pixel font", dailyLevelsWith("<backgroundId>", bigFont + "<backgroundId>"), {},
         "Daily 1"},
        {"a title of 200 000 characters",
         dailyLevelsWith("<title>Daily 1</title>", "<title>" + QByteArray(200'000, 'W') + "</title>"),
         "the title cut to 40 of its 200000 characters", QString(40, QLatin1Char('W'))},
        {"levels nested 80 000 deep", QByteArray("<levelData>").repeated(80'000) + QByteArray("</levelData>").repeated(80'000),
         "elements nested more than 32 deep", {}},
        {"entities that grow a thousandfold",
         "<!DOCTYPE r [<!ENTITY a \"" + QByteArray(4000, 'x') + "\">]><r>" + QByteArray("&a;").repeated(200'000) + "</r>",
         "a document type declaration", {}},
        {"a start delay of -3 s", dailyLevelsWith("<startDelay>100</startDelay>", "<startDelay>-3</startDelay>"),
         "a start delay of 4294967293 s", "Daily 2"},
        // Declared in an encoding whose bytes hide the markup from the reader's count: each once
        // held the game 54 s, expanded a document type, or read 900 000 elements.
        {"levels nested 80 000 deep in EBCDIC",
         declaring("IBM037", inEbcdic(QByteArray("<levelData>").repeated(80'000) + QByteArray("</levelData>").repeated(80'000))),
         "a declared encoding \"IBM037\"", {}},
        {"entities that grow a thousandfold in EBCDIC",
         declaring("IBM037", inEbcdic("<!DOCTYPE r [<!ENTITY a \"" + QByteArray(4000, 'x') + "\">]><r>" +
                                      QByteArray("&a;").repeated(200'000) + "</r>")),
         "a declared encoding \"IBM037\"", {}},
        {"900 000 elements in EBCDIC", declaring("IBM037", inEbcdic("<r>" + QByteArray("<a/>").repeated(900'000) + "</r>")),
         "a declared encoding \"IBM037\"", {}},
        {"levels nested 80 000 deep in UTF-7",
         declaring("UTF-7", QByteArray("+ADw-levelData+AD4-").repeated(80'000) + QByteArray("+ADw-/levelData+AD4-").repeated(80'000)),
         "a declared encoding \"UTF-7\"", {}},
        {"UTF-16 declared, the rest in UTF-16",
         [] {
             const QString nested = QString("<levelData>").repeated(80'000) + QString("</levelData>").repeated(80'000);
             return declaring("UTF-16", QByteArray(reinterpret_cast<const char*>(nested.utf16()), nested.size() * 2));
         }(),
         "a declared encoding \"UTF-16\"", {}},
        {"honest levels declared in Latin-1", dailyLevelsWith("<?xml version=\"1.0\"?>", "<?xml version='1.0' encoding = 'ISO-8859-1' ?>"),
         "a declared encoding \"ISO-8859-1\"", {}},
        {"a negative liquid speed", dailyLevelsWith("<liquidSpeed>100</liquidSpeed>", "<liquidSpeed>-5</liquidSpeed>"),
         "a liquid speed of -5", "Daily 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_LT(c.body.size(), Application::MAX_REMOTE_LEVEL_BYTES);
        server.body = c.body;
        const std::int64_t refusedBefore = runtime::PictureLimit::refusals();
        launch();
        LogCapture log;
        startRun();
        ASSERT_TRUE(pumpNetwork([&] { return !app().isLoadingLevels(); }));
        EXPECT_TRUE(c.logLine.isEmpty() || log.has(c.logLine)) << log.lines().join('\n').toStdString();
        EXPECT_EQ(status(), c.firstTitle.isEmpty() ? "Connection error.  Check firewall.  Loading cached levels."
                                                    : "...loaded!");
        ASSERT_TRUE(waitForLevelStart());
        EXPECT_EQ(app().levelModel()->title, c.firstTitle.isEmpty() ? fallback[0].title : c.firstTitle);

        if (!c.firstTitle.isEmpty()) {
            // The banner bakes the title at twice its size: the cut title fits the cap.
            const auto& banner = app().levelInfo();
            ASSERT_TRUE(banner && banner->bmpTitle());
            EXPECT_LE(banner->bmpTitle()->bitmapData()->width(), runtime::PictureLimit::MAX_SIDE / 2);
        }
        if (!app().levelModel()->tutorialMessages.isEmpty()) {
            // The 40 lines in the largest size the bubble allows, in a bubble no taller than its text field.
            ASSERT_TRUE(advanceUntil([&] { return app().levelView()->tutorial() != nullptr; }));
            const auto& bubbles = app().levelView()->tutorial()->bubbles();
            ASSERT_EQ(bubbles.size(), 1u);
            EXPECT_TRUE(bubbles[0]->text().startsWith("<font size=\"36\">Tap!<br>")) << bubbles[0]->text().toStdString();
            EXPECT_EQ(bubbles[0]->bubbleHeight(), 500 + 25);
        }
        EXPECT_EQ(runtime::PictureLimit::refusals(), refusedBefore) << "no picture beyond the cap was asked for";
        shutdownRun();
    }
}
