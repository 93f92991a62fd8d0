// Levels of the day: the collection from the level server, with its time-out, and the embedded
// fallback when the server cannot be reached or answers with no level file.
#include "flumora/Application.h"
#include "flumora/ApplicationInternal.h"
#include "flumora/Config.h"
#include "flumora/Profiles.h"
#include "flumora/GameStateModel.h"
#include "flumora/DifficultyLevel.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/GameUIOverlay.h"
#include "flumora/display/LevelInfoScreen.h"
#include "flumora/display/LevelView.h"
#include "flumora/display/SummaryScreen.h"
#include "flumora/display/TitleScreen.h"
#include "flumora/display/backgrounds/BackgroundLayer.h"
#include "flumora/events/UIEvent.h"
#include "flumora/level/LevelController.h"
#include "flumora/level/LevelModel.h"
#include "flumora/ui/UIManager.h"
#include "flumora/utils/MetricCalculator.h"
#include "runtime/Stage.h"
#include "runtime/Tween.h"
#include "vozevozeruvu/bridge/NWBridge.h"
#include "vozevozeruvu/utils/EventLatch.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include "flumora/level/xml/LevelValidator.h"
#include "runtime/Timer.h"
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <utility>

namespace flumora {

namespace {
using vozevozeruvu::EventLatch;
using vozevozeruvu::SoundManager;
using namespace appshared;
} // namespace

void Application::doLotd()
{
    prepareModeStart(false);
    std::weak_ptr<GameStateModel> run = m_lotdStateModel;
    loadLevels(remoteLevelAddress(), [this, run] {
        // The player may have gone back to the title (a host exit) while the levels came in.
        if (!isPlayingLotd() || run.lock() != m_lotdStateModel || m_levelCollection.isEmpty())
            return;
        playLevel(m_levelCollection[0]);
    });
}

void Application::loadLevels(const QString& address, std::function<void()> then)
{
    showStatusMsg(QStringLiteral("Connecting to level server..."));
    endLevelsRequest();

    const QUrl url(address, QUrl::StrictMode);
    if (!isWebAddress(url)) {
        onLevelsStreamError(QStringLiteral("the level server's address is not an http or https address"));
        return;
    }
    if (!m_network)
        m_network = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest request(url);
    // The game's own time-out runs on its clock; the network keeps none of its own.
    request.setTransferTimeout(0);
    QNetworkReply* reply = m_network->get(request);
    m_levelsReply = reply;
    m_loadCompleteHandler = [this, then = std::move(then)] {
        m_loadCompleteHandler = nullptr;
        if (then)
            then();
    };

    std::weak_ptr<runtime::EventDispatcher> self = weak_from_this();
    // Each listener has the reply as its context, so stopping to listen is one disconnect.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [self, this, reply](qint64 loaded, qint64 total) {
        if (self.lock() && reply == m_levelsReply)
            onLevelsProgress(loaded, total);
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [self, this, reply] {
        if (self.lock() && reply == m_levelsReply)
            onLevelsFinished(reply);
    });
    m_remoteLoadTimeout = runtime::Timer::setTimeout(REMOTE_LEVEL_TIMEOUT, whileAlive([this] {
        m_remoteLoadTimeout = 0;
        onLevelsTimeout();
    }));
}

void Application::endLevelsRequest()
{
    if (m_remoteLoadTimeout) {
        runtime::Timer::clearTimeout(m_remoteLoadTimeout);
        m_remoteLoadTimeout = 0;
    }
    if (QNetworkReply* reply = std::exchange(m_levelsReply, nullptr)) {
        QObject::disconnect(reply, nullptr, reply, nullptr);
        reply->abort();
        reply->deleteLater();
    }
}

void Application::onLevelsFinished(QNetworkReply* reply)
{
    // An answer with an HTTP error status is judged by its text like any other; only a request
    // that got no answer at all is an error.
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    const QNetworkReply::NetworkError error = reply->error();
    if (answered || error == QNetworkReply::NoError) {
        const QByteArray text = reply->read(MAX_REMOTE_LEVEL_BYTES + 1);
        endLevelsRequest();
        if (text.size() > MAX_REMOTE_LEVEL_BYTES)
            onLevelsStreamError(QStringLiteral("the answer is larger than a level file can be"));
        else
            onLevelsLoaded(text);
        return;
    }
    const QString reason = reply->errorString();
    const bool security = error == QNetworkReply::SslHandshakeFailedError;
    endLevelsRequest();
    onLevelsError(security ? QStringLiteral("securityError") : QStringLiteral("ioError"), reason);
}

void Application::onLevelsLoaded(const QByteArray& text)
{
    auto handler = std::move(m_loadCompleteHandler);
    m_loadCompleteHandler = nullptr;
    std::optional<QList<LevelDef>> levels = LevelValidator::loadCollection(text, QStringLiteral("levels of the day"));
    if (!levels) {
        onLevelsStreamError(QStringLiteral("the answer holds no playable level"));
        return;
    }
    m_levelCollection = *levels;
    GameStateModel& model = *m_gameStateModel;
    if (model.levelIndex() >= unsigned(m_levelCollection.size())) {
        model.setLevelIndex(0);
        if (m_isIndexSavable)
            model.savableLevelIndex = 0;
    }
    showStatusMsg(QStringLiteral("...loaded!"));
    if (handler)
        handler();
}

void Application::onLevelsProgress(qint64 loaded, qint64 total)
{
    if (loaded > MAX_REMOTE_LEVEL_BYTES) {
        endLevelsRequest();
        onLevelsStreamError(QStringLiteral("the answer is larger than a level file can be"));
        return;
    }
    const qint64 percent = total <= 0 ? std::min<qint64>(86, loaded / 20000) : 100 * loaded / total;
    updateStatusMsg(QStringLiteral("Loading levels...") + QString::number(percent) + QStringLiteral("%"));
}

void Application::onLevelsTimeout()
{
    endLevelsRequest();
    playFallbackLevels(QStringLiteral("Couldn't contact the level server (timeout).  Loading cached levels."),
                       QStringLiteral("no answer within %1 ms").arg(REMOTE_LEVEL_TIMEOUT));
}

void Application::onLevelsStreamError(const QString& reason)
{
    endLevelsRequest();
    playFallbackLevels(QStringLiteral("Connection error.  Check firewall.  Loading cached levels."), reason);
}

void Application::onLevelsError(const QString& typeName, const QString& reason)
{
    endLevelsRequest();
    playFallbackLevels(QStringLiteral("Couldn't contact the level server:") + typeName +
                           QStringLiteral(":  Loading cached levels."),
                       typeName + QStringLiteral(" (") + reason + QStringLiteral(")"));
}

void Application::playFallbackLevels(const QString& status, const QString& reason)
{
    m_loadCompleteHandler = nullptr;
    log(QStringLiteral("levels of the day: ") + reason + QStringLiteral("; playing the cached levels"));
    showStatusMsg(status);
    if (!isPlayingLotd())
        return;
    loadLevelsInternal(AssetLibrary::FallBackLotdLevels);
    if (m_levelCollection.isEmpty()) {
        showStatusMsg(QStringLiteral("The levels could not be read."));
        returnMainMenu();
        return;
    }
    playLevel(m_levelCollection[qsizetype(m_gameStateModel->levelIndex())]);
}

} // namespace flumora
