#pragma once
#include "flumora/GameStateModel.h"
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>

namespace flumora {

class MetricCalculatorResult;

// The one place where the shell changes what the progress model says about levels played: which
// level is in play, its earlier result held while it is replayed, the stored index, the difficulty
// in use and the one to store, and the form that goes to the store.
//
// It holds, after every operation:
// - a record other than the level in play's is a finished (won) result, the best the player has
//   made of that level;
// - while a level is in play unfinished, its record is only that play's partial count, never
//   stored: the stored form shows the level's held earlier result in its place, or nothing;
// - nothing is in play on the title, in match mode or after the end of the collection, and then
//   no earlier result is held and the level state is "campaigning";
// - "retrying" means exactly that an earlier result of the level in play is held;
// - in a run that stores its index (a new game, continue, match), the stored index moves with
//   the level index, and only a won level moves it on;
// - the difficulty to store is the one in use, except while an easier difficulty was taken for
//   the level in play alone.
class ProgressKeeper {
public:
    enum class Play { None, Unfinished, Won };

    // The campaign's model, which lives for the whole run and is the one stored.
    explicit ProgressKeeper(std::shared_ptr<GameStateModel> campaign);

    // The active model from now on (the campaign's or a levels-of-the-day run's). A level still
    // in play is left unfinished first.
    void use(std::shared_ptr<GameStateModel> model);
    const std::shared_ptr<GameStateModel>& model() const { return m_model; }
    // Whether the run moves the stored index: set by the title's choices.
    void setIndexSavable(bool savable) { m_savable = savable; }
    bool isIndexSavable() const { return m_savable; }

    // A stored progress form becomes the campaign, with nothing in play; its index is also the
    // one to store until the next advance.
    void loadStoredForm(const QVariantMap& form);
    // A new campaign: no results, index 0, awards and counters cleared.
    void resetProgress();
    // Both the difficulty in use and the one to store.
    void setDifficulty(const QString& difficulty);
    // The title's continue: the stored difficulty, then the first level without a result, or,
    // when every level has one, the stored level replayed.
    void continueCampaign(const QString& storedDifficulty, unsigned collectionLength);
    // The trophy room's choice: that level on that difficulty, the stored index and difficulty
    // left as they are.
    void replay(unsigned index, const QString& difficulty);
    // A level index at or past the end of a newly read collection becomes 0, and results beyond
    // its end are dropped (with a log line).
    void fitToCollection(unsigned collectionLength);

    // Starts the level at that index: as a replay, its earlier result held, when it has one;
    // at the frontier otherwise.
    void startLevel(unsigned index);
    // The play's partial count: only while the level is in play unfinished.
    void countScore(int points);
    void countMove();
    // A leak: the play's count is gone; the level is played again.
    void recordFailure();
    // The level is won: its record is this play's finished result.
    void recordWin(const MetricCalculatorResult& result, int moves, int timeUsedMs, int pipes);
    // The level is played again; the best finished result of it so far is held.
    void playAgain();
    // Leaves the level in play. Won: the better of this result and the held one stays, and the
    // index moves on. Unfinished: the play's count goes and the held result comes back. Also
    // ends a this-level-only easier difficulty.
    void leaveLevel();
    // The end of the collection: back to its first level, nothing in play.
    void endOfCollection();
    // The way back to the title: any level left unfinished, the index back to the stored one.
    void backToTitle();

    // Plays on "easyCampaign": for the level in play only (until it is left), or for good.
    void useEasier(bool levelOnly);
    bool hasLevelOnlyDifficulty() const { return m_difficultyBeforeEasy.has_value(); }

    // The campaign's form as it goes to the store: a level in play shows only a finished result.
    QVariantMap storedForm() const;

    Play play() const { return m_play; }
    // The level state: "retrying" while an earlier result of the level in play is held.
    bool isRetrying() const;

    // The finished result stored at that index, if any.
    static std::optional<QVariantMap> resultAt(const GameStateModel& model, unsigned index);
    static unsigned resultCount(const GameStateModel& model) { return unsigned(model.getLevelMetrics().size()); }

private:
    // The finished result of the level in play as it should be kept now: this play's win, or the
    // held one, whichever is better.
    std::optional<QVariantMap> keptResult() const;
    void moveIndex(unsigned index);
    void endLevelOnlyDifficulty();

    std::shared_ptr<GameStateModel> m_campaign;
    std::shared_ptr<GameStateModel> m_model;
    bool m_savable = false;
    Play m_play = Play::None;
    std::optional<QString> m_difficultyBeforeEasy;
};

} // namespace flumora
