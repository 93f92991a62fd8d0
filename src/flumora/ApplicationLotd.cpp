// Levels of the day: the collection from the level server (the request itself is LevelServerRequest),
// the status line while it loads, and the embedded fallback when the server cannot be reached or
// answers with no level file.
#include "flumora/Application.h"
#include "flumora/ApplicationInternal.h"
#include "flumora/Config.h"
#include "flumora/Profiles.h"
#include "flumora/ProgressKeeper.h"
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
#include "flumora/LevelServerRequest.h"

namespace flumora {

namespace {
using vozevozeruvu::EventLatch;
using vozevozeruvu::SoundManager;
using namespace appshared;
} // namespace

// Fetches a set of levels over the network and starts play on it, or on an embedded set if the
// fetch brings nothing usable. loadLevels stores what to do next in m_loadCompleteHandler and
// starts the request, whose outcomes come back through the onLevels... methods. A usable answer
// replaces m_levelCollection and runs the stored handler. Each failure ends in playFallbackLevels,
// which drops the handler and starts the level itself, so one load never starts play by both
// routes.
void Application::doLotd()
{
    prepareModeStart(false);
    // The title makes a new model for each playLotd choice, so comparing models tells this run
    // from a later one. The weak pointer lets a waiting callback do that without keeping an old
    // run's model alive.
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
    // The request object is built once and reused, so its outcomes capture only this; whatever
    // belongs to a single load goes into m_loadCompleteHandler.
    if (!m_levelRequest) {
        LevelServerRequest::Outcomes outcomes;
        outcomes.progress = [this](qint64 loaded, qint64 total) { onLevelsProgress(loaded, total); };
        outcomes.answered = [this](const QByteArray& text) { onLevelsLoaded(text); };
        outcomes.timedOut = [this] { onLevelsTimeout(); };
        outcomes.unreadable = [this](const QString& reason) { onLevelsStreamError(reason); };
        outcomes.failed = [this](const QString& typeName, const QString& reason) { onLevelsError(typeName, reason); };
        m_levelRequest = std::make_unique<LevelServerRequest>(std::move(outcomes), REMOTE_LEVEL_TIMEOUT,
                                                              MAX_REMOTE_LEVEL_BYTES);
    }
    m_loadCompleteHandler = [this, then = std::move(then)] {
        m_loadCompleteHandler = nullptr;
        if (then)
            then();
    };
    m_levelRequest->start(address);
}

// Leaves m_loadCompleteHandler set; the next loadLevels overwrites it and playFallbackLevels
// clears it.
void Application::endLevelsRequest()
{
    if (m_levelRequest)
        m_levelRequest->cancel();
}

bool Application::isLoadingLevels() const
{
    return m_levelRequest && m_levelRequest->isPending();
}

void Application::onLevelsLoaded(const QByteArray& text)
{
    // Moved to a local first because the handler resets the member while it runs, which would
    // otherwise destroy the closure being executed.
    auto handler = std::move(m_loadCompleteHandler);
    m_loadCompleteHandler = nullptr;
    std::optional<QList<LevelDef>> levels = LevelValidator::loadCollection(text, QStringLiteral("levels of the day"));
    if (!levels) {
        // The local handler is dropped here uncalled, since the fallback starts its own level.
        onLevelsStreamError(QStringLiteral("the answer holds no playable level"));
        return;
    }
    m_levelCollection = *levels;
    m_progress->fitToCollection(unsigned(m_levelCollection.size()));
    showStatusMsg(QStringLiteral("...loaded!"));
    if (handler)
        handler();
}

void Application::onLevelsProgress(qint64 loaded, qint64 total)
{
    // With no known total the figure is an estimate that stops at 86: 500000 loaded shows 25%, and
    // 1720000 or more shows 86%. With a total, 300 of 1200 gives 25%. The test also keeps a zero
    // total out of the division.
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
    // Outside this mode m_levelCollection must stay as it is, because returnMainMenu has refilled
    // it with the campaign's levels.
    if (!isPlayingLotd())
        return;
    loadLevelsInternal(AssetLibrary::FallBackLotdLevels);
    if (m_levelCollection.isEmpty()) {
        showStatusMsg(QStringLiteral("The levels could not be read."));
        // Also reloads the campaign's levels, so the empty collection does not outlast this call.
        returnMainMenu();
        return;
    }
    playLevel(m_levelCollection[qsizetype(m_gameStateModel->levelIndex())]);
}

} // namespace flumora
