#pragma once
#include "flumora/level/LevelDef.h"
#include "flumora/level/xml/LevelCollectionKeeper.h"
#include "flumora/utils/IdleWork.h"
#include <QList>
#include <functional>
#include <memory>

namespace vozevozeruvu {
struct Asset;
}

namespace flumora {

class GameStateModel;
class SummaryScreen;

// What the game makes ahead of the screens that need it, on frames where nobody waits, so that no
// change of screen holds up a frame: the campaign read in slices and the summary's parts during the
// splash, the title's pictures before the title comes, and the pictures of the level to be played
// next while the title or the level before shows. None of it changes what shows or when: every
// screen still makes at once whatever is not ready when it needs it, and the pictures made ahead
// are the very ones the screens would make (they are shared for the run).
class WorkAhead {
public:
    WorkAhead();
    ~WorkAhead();
    WorkAhead(const WorkAhead&) = delete;
    WorkAhead& operator=(const WorkAhead&) = delete;

    // The collections of the level files, each read and checked once for the run.
    LevelCollectionKeeper& levelFiles() { return m_levelFiles; }
    const IdleWork& idleWork() const { return m_idle; }

    // At start-up: the campaign is read a slice at a time, and `campaignRead` runs once it is kept
    // (or at finishCampaign(), whichever comes first); then the summary's parts, the title's
    // pictures and those of the levels a run from the title starts with (warmCampaignStarts).
    void startUp(const vozevozeruvu::Asset& campaign, const std::shared_ptr<const GameStateModel>& progress,
                 const std::shared_ptr<SummaryScreen>& summary, std::function<void()> campaignRead);
    // Reads what is left of the campaign now and runs its continuation, unless it has run.
    void finishCampaign();

    // The pictures of the level's tiles and background, its banner and its first tutorial bubbles,
    // a job at a time.
    void warmLevel(const LevelDef& level);
    // What a level's start makes that its restart after a loss would make again: the banner and
    // the first tutorial bubbles (its tiles' and background's pictures stay made), ahead of the
    // jobs already waiting.
    void warmRestart(const LevelDef& level);
    // A banner of these lines, unless one waits already (the failure's banner, which any level
    // may need).
    void warmBanner(const QString& title, const QString& description);
    // The levels a campaign run would start with from the title: the first level (a new game) and
    // the one after the last result (continue).
    void warmCampaignStarts(const vozevozeruvu::Asset& campaignFile, const GameStateModel& campaign);

private:
    void campaignKept();
    // The level's banner and the boxes of its first tutorial step; first in the queue when `first`.
    void warmTexts(const std::shared_ptr<const LevelDef>& level, bool first);

    IdleWork m_idle;
    LevelCollectionKeeper m_levelFiles;
    const vozevozeruvu::Asset* m_campaign = nullptr;
    std::weak_ptr<const GameStateModel> m_progress;
    std::function<void()> m_campaignRead;
};

} // namespace flumora
