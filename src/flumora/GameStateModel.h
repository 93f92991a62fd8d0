#pragma once
#include "vozevozeruvu/mvc/Model.h"
#include "vozevozeruvu/mvc/Observer.h"
#include "vozevozeruvu/savestate/StateSaveable.h"
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

namespace flumora {

// One player's progress: the result of every campaign level played (metric records, at the level's
// index; a level without a record holds a null QVariant), the level being played, the difficulty, the
// match and mirror counters, the four awards and the total score. Views subscribe with addSubscriber
// and redraw on every change notice.
//
// Reading a field of the current record when there is none gives the empty metric's value.
class GameStateModel : public vozevozeruvu::Observer, public vozevozeruvu::Model, public vozevozeruvu::StateSaveable {
public:
    // Loading takes level indices up to this and counters up to MAX_MATCH_INDEX; anything beyond is
    // a broken form, not progress.
    static constexpr unsigned MAX_LEVEL_INDEX = 9999;
    static constexpr int MAX_MATCH_INDEX = 1000000;
    static constexpr int AWARD_COUNT = 4;

    GameStateModel();

    // A new campaign: no records, index 0, match modes locked, no awards, the hint budget of the current
    // difficulty. Difficulty, the saved-form fields and the remembered earlier result stay.
    void reset();

    int score() const { return m_score; }
    void setScore(int score);
    unsigned levelIndex() const { return m_levelIndex; }
    void setLevelIndex(unsigned index);

    const QVariantList& getLevelMetrics() const { return m_levelMetrics; }

    // These make an empty current record first when there is none, and send a change notice.
    void incrementLevelMoves(int moves);
    void incrementLevelScore(int points); // recomputes the total
    void setLevelScore(int score);        // recomputes the total
    void setLevelTime(int ms);
    void setLevelMoves(int moves);
    void setLevelTrophy(const QString& trophyId);
    void setLevelPipesFilled(int pipes);

    int levelScore() const;
    int levelTime() const;
    int levelMoves() const;
    QString levelTrophy() const;
    int levelPipesFilled() const;

    // Empties the current record, if there is one (and only then sends a notice).
    void clearLevelMetrics();
    // Drops the last record when it is empty. No notice.
    void pruneLastMetricIfEmpty();
    // True when every field equals the empty metric's; a missing record is empty; a record with a
    // field the empty metric lacks is not.
    static bool isMetricEmpty(const QVariant& record);

    void setRetryMetric(const QVariantMap& record) { m_retryMetric = record; }
    void clearRetryMetric() { m_retryMetric.reset(); }
    const std::optional<QVariantMap>& retryMetric() const { return m_retryMetric; }
    // Puts the remembered earlier result back as the current record when it beats `record`. No notice.
    void revertRetryMetricIfBetterThan(const QVariantMap& record);
    // Puts the remembered earlier result back as the current record, whatever the record holds
    // now, and forgets it. Nothing remembered: nothing changes. No notice.
    void restoreRetryMetric();

    // Records' scores + 200 per match level + 350 per mirror level; stored without a notice.
    void updateTotalScore();

    QVariantMap toExternalForm() const override;
    // Checks each field as it loads: a missing, ill-typed or out-of-range field takes the new
    // model's value. An empty form changes nothing.
    void loadExternalForm(const QVariantMap& form) override;
    // What is wrong with a stored form, as the store checks it before anything is loaded: every
    // field the game writes must be there, of its kind and within what the game can write (no
    // negative score, move or time). An empty text when nothing is.
    static QString problemWithForm(const QVariantMap& form);
    // Drops the records from that index on; true when there were any. The total is recomputed,
    // without a notice.
    bool cutLevelMetrics(unsigned count);
    // Views subscribe through addSubscriber; this does nothing.
    void registerView(const std::shared_ptr<vozevozeruvu::Subject>& view) override;

    int hintsLeft() const { return m_hintsLeft; }
    const QList<bool>& levelsHinted() const { return m_levelsHinted; }

    // 15 easy, 9 medium, 3 hard and anything else.
    static int getInitialHintsForDifficulty(const QString& difficulty);
    // The saved form of a new profile.
    static QVariantMap getEmptyForm();

    QString difficultyLevel;
    QString savableDifficulty;
    unsigned savableLevelIndex = 0;
    // -1 while the mode is locked; then the number of levels solved, which is the next one's index.
    int matchLevelIndex = -1;
    int mirrorLevelIndex = -1;
    // LIGHT WATER, ZON CHAMP, MIRROR ZEN, ULTRAZONER
    QList<bool> awards;

private:
    bool hasCurrentRecord() const;
    QVariantMap currentRecord() const;
    // Applies `change` to the current record, making it first if needed.
    template <class F>
    void changeCurrentRecord(F change);
    int computeTotalScore() const;
    int currentInt(const char* key) const;

    QVariantList m_levelMetrics;
    // The form writer recomputes the total first.
    mutable int m_score = 0;
    unsigned m_levelIndex = 0;
    std::optional<QVariantMap> m_retryMetric;
    int m_hintsLeft = 9;
    QList<bool> m_levelsHinted;
};

} // namespace flumora
