#include "flumora/WorkAhead.h"
#include "flumora/GameStateModel.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/SummaryScreen.h"
#include "flumora/display/LevelInfoScreen.h"
#include "flumora/display/TitleScreen.h"
#include "flumora/display/backgrounds/BackgroundFactory.h"
#include "flumora/display/entities/GamePieceFactory.h"
#include "flumora/display/entities/Tile.h"
#include "flumora/display/entities/TutorialBubble.h"
#include "flumora/display/ui/TextTicker.h"
#include "flumora/level/LevelModel.h"
#include "vozevozeruvu/display/Asset.h"
#include "vozevozeruvu/display/BitmapLibraryManager.h"
#include <algorithm>
#include <vector>
#include <utility>

namespace flumora {

WorkAhead::WorkAhead() = default;
WorkAhead::~WorkAhead()
{
    // Banners and bubbles baked for this run's levels and never shown go with the run: a run after
    // it (the application made again) counts and takes only what it baked itself.
    LevelInfoScreen::dropBakedAhead();
    TutorialBubble::dropBoxesAhead();
}

void WorkAhead::startUp(const vozevozeruvu::Asset& campaign, const std::shared_ptr<const GameStateModel>& progress,
                        const std::shared_ptr<SummaryScreen>& summary, std::function<void()> campaignRead)
{
    m_campaign = &campaign;
    m_progress = progress;
    m_campaignRead = std::move(campaignRead);
    m_idle.addSteps([this] {
        if (!m_campaign)
            return true; // finished early
        if (!m_levelFiles.readStep(*m_campaign))
            return false;
        campaignKept();
        return true;
    });

    std::weak_ptr<SummaryScreen> weakSummary = summary;
    m_idle.addSteps([weakSummary] {
        const auto screen = weakSummary.lock();
        return !screen || !screen->prepareStep();
    });

    // The title's first frame: its art, the night hills it stands on, its credits line.
    m_idle.add([] {
        if (AssetLibrary::SpriteTitle.build)
            AssetLibrary::SpriteTitle.build();
    });
    m_idle.add([] { BackgroundFactory::createBackground(Background::NIGHT_HILLS); });
    m_idle.add([] { TextTicker::bakeAhead(TitleScreen::TICKER_TEXT); });
    m_idle.add([] {
        for (const vozevozeruvu::Asset* icon :
             {&AssetLibrary::RssBitmap, &AssetLibrary::TwitterBitmap, &AssetLibrary::FacebookBitmap})
            vozevozeruvu::BitmapLibraryManager::getBitmapData(*icon);
    });
}

void WorkAhead::finishCampaign()
{
    if (!m_campaign)
        return;
    m_levelFiles.collection(*m_campaign);
    campaignKept();
}

void WorkAhead::campaignKept()
{
    const vozevozeruvu::Asset* campaign = std::exchange(m_campaign, nullptr);
    if (auto then = std::exchange(m_campaignRead, nullptr))
        then();
    // Later visits of the title find these made: by this run's levels, or by the warm-up of the
    // level after the one played last.
    if (const auto progress = m_progress.lock(); progress && campaign)
        warmCampaignStarts(*campaign, *progress);
}

void WorkAhead::warmLevel(const LevelDef& level)
{
    // A background made and dropped leaves its pictures decoded; an unknown id makes nothing.
    const QString backgroundId = level.backgroundId;
    m_idle.add([backgroundId] { BackgroundFactory::createBackground(backgroundId); });
    // A copy: the collection the level came from may be replaced meanwhile. Each tile in two
    // turns: its piece's own pictures, then the tile with its colours.
    auto kept = std::make_shared<const LevelDef>(level);
    for (qsizetype i = 0; i < kept->tileGrid.tileDefs.size(); ++i) {
        m_idle.add([kept, i] {
            const TileDef& def = kept->tileGrid.tileDefs[i];
            GamePieceFactory::createGamePiece(def.type, def.shape);
        });
        m_idle.add([kept, i] { LevelModel::makeTileOf(*kept, kept->tileGrid.tileDefs[i]); });
    }
    warmTexts(kept, false);
}

void WorkAhead::warmRestart(const LevelDef& level)
{
    warmTexts(std::make_shared<const LevelDef>(level), true);
}

void WorkAhead::warmTexts(const std::shared_ptr<const LevelDef>& kept, bool first)
{
    // The banner's lines, and a box for each bubble of the first tutorial step, which shows as
    // the board has come in. A step that waits for nothing ends its bubbles with the continue line.
    std::vector<std::function<void()>> jobs;
    jobs.emplace_back([kept] { LevelInfoScreen::bakeAhead(kept->title, kept->description); });
    if (!kept->tutorialmessages.isEmpty()) {
        const TutorialMsgDef& step = kept->tutorialmessages.first();
        const bool isTap = step.waitForSwapTiles.isEmpty() && step.waitForDragTiles.isEmpty() && !step.waitForSelectTile;
        for (qsizetype i = 0; i < step.tiles.size(); ++i)
            jobs.emplace_back([kept, isTap] { TutorialBubble::bakeAhead(kept->tutorialmessages.first().message, isTap); });
    }
    if (first)
        m_idle.addFirst(std::move(jobs));
    else
        for (auto& job : jobs)
            m_idle.add(std::move(job));
}

void WorkAhead::warmBanner(const QString& title, const QString& description)
{
    m_idle.add([title, description] {
        if (!LevelInfoScreen::isBakedAhead(title, description))
            LevelInfoScreen::bakeAhead(title, description);
    });
}

void WorkAhead::warmCampaignStarts(const vozevozeruvu::Asset& campaignFile, const GameStateModel& campaign)
{
    const QList<LevelDef>& collection = m_levelFiles.collection(campaignFile);
    if (collection.isEmpty())
        return;
    warmLevel(collection.first());
    const qsizetype next = std::min(campaign.getLevelMetrics().size(), collection.size() - 1);
    if (next > 0)
        warmLevel(collection[next]);
}

} // namespace flumora
