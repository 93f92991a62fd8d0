/*
 * Drives the game state model through its setters and public fields, then reads back the records,
 * the score, the stored form and the number of notices sent to a subscriber. Records sit in a list
 * indexed by level, and the total adds up their scores plus 200 per step of matchLevelIndex and
 * 350 per step of mirrorLevelIndex. Fixture tests share no state, as gtest builds a new model and
 * view for each. Where setup calls may send notices, a test drops them before the call whose
 * notices it counts. The loading tests feed maps to loadExternalForm and expect the values of a
 * new model wherever an entry is unusable.
 */
#include "flumora/GameStateModel.h"
#include "flumora/utils/MetricCalculator.h"
#include <functional>
#include <gtest/gtest.h>

using namespace flumora;

namespace {

// Tells only how many notices an operation sent, not what changed, so the tests pair each count
// with reads of the model.
class CountingView : public vozevozeruvu::Subject {
public:
    void update() override { ++updates; }
    int updates = 0;
};

// Mind the argument order, which differs from the key order: metric(200, "SilverTrophy", 8, 5400,
// 6) is 8 moves, a time of 5400 and 6 pipes.
QVariantMap metric(int score, const QString& trophy = QStringLiteral("NoTrophy"), int moves = 0, int time = 0, int pipes = 0)
{
    return QVariantMap{{"score", score}, {"moves", moves}, {"time", time}, {"trophy", trophy}, {"pipes", pipes}};
}

class GameStateModelTest : public ::testing::Test {
protected:
    // The subscription is made in the constructor body because view is declared after model and
    // both are initialised only by then.
    GameStateModelTest() { model.addSubscriber(view); }
    // Reading also resets the counter, so each call returns the notices since the previous call,
    // and a bare call discards them.
    int notices() { return std::exchange(view->updates, 0); }
    GameStateModel model;
    std::shared_ptr<CountingView> view = std::make_shared<CountingView>();
};

} // namespace

TEST_F(GameStateModelTest, NewModel)
{
    EXPECT_EQ(model.score(), 0);
    EXPECT_EQ(model.levelIndex(), 0u);
    EXPECT_EQ(model.difficultyLevel, "mediumCampaign");
    EXPECT_EQ(model.savableDifficulty, "mediumCampaign");
    EXPECT_EQ(model.matchLevelIndex, -1);
    EXPECT_EQ(model.mirrorLevelIndex, -1);
    EXPECT_EQ(model.awards, QList<bool>(4, false));
    EXPECT_EQ(model.hintsLeft(), 9);
    EXPECT_TRUE(model.getLevelMetrics().isEmpty());
}

TEST_F(GameStateModelTest, TotalScore)
{
    struct Case {
        int match, mirror, total;
    };
    // The two records give 300 + 150 = 450. {3, 2} adds 3 * 200 and 2 * 350, which makes 1750. An
    // index of 0 adds nothing, and -1 must not subtract: {-1, -1} stays at 450.
    const Case cases[] = {{1, -1, 650}, {1, 1, 1000}, {-1, -1, 450}, {0, 0, 450}, {3, 2, 1750}};
    model.setLevelScore(300);
    model.setLevelIndex(2); // a level without a record between them counts nothing
    model.setLevelScore(150);
    for (const Case& c : cases) {
        model.matchLevelIndex = c.match;
        model.mirrorLevelIndex = c.mirror;
        // Drops the notices of the setup, and of the previous round, so that the check below
        // counts updateTotalScore() alone, which must stay silent.
        notices();
        model.updateTotalScore();
        EXPECT_EQ(model.score(), c.total) << c.match << ", " << c.mirror;
        EXPECT_EQ(notices(), 0);
        EXPECT_EQ(model.toExternalForm().value("score").toInt(), c.total);
    }
}

TEST_F(GameStateModelTest, CurrentRecordOperations)
{
    EXPECT_EQ(model.levelMoves(), 0); // no record: 0
    EXPECT_TRUE(model.getLevelMetrics().isEmpty());

    model.setLevelIndex(1);
    notices();
    // There is no record for level 1 yet, so the first count creates one, with the other fields at
    // their empty values.
    model.incrementLevelMoves(3);
    EXPECT_EQ(notices(), 1);
    ASSERT_EQ(model.getLevelMetrics().size(), 2);
    // The list is padded up to the current level with invalid entries. A reader must test
    // isValid() before taking a gap for a played level.
    EXPECT_FALSE(model.getLevelMetrics()[0].isValid()); // level 0 has no record
    EXPECT_EQ(model.getLevelMetrics()[1].toMap(), metric(0, "NoTrophy", 3));

    model.incrementLevelScore(100);
    model.incrementLevelScore(100);
    EXPECT_EQ(model.levelScore(), 200);
    // The total follows the level score without a call to updateTotalScore().
    EXPECT_EQ(model.score(), 200);
    model.setLevelTime(5400);
    model.setLevelTrophy("SilverTrophy");
    model.setLevelPipesFilled(6);
    model.setLevelMoves(8);
    // Six changing calls, one notice each; the reads in between send none.
    EXPECT_EQ(notices(), 6);
    EXPECT_EQ(model.getLevelMetrics()[1].toMap(), metric(200, "SilverTrophy", 8, 5400, 6));

    model.clearLevelMetrics();
    EXPECT_EQ(notices(), 1);
    // Clearing empties the record but keeps its place in the list, unlike pruning, which removes
    // it.
    EXPECT_EQ(model.getLevelMetrics()[1].toMap(), MetricCalculator::getEmptyMetric());
    EXPECT_EQ(model.score(), 0);
}

TEST_F(GameStateModelTest, ClearingALevelWithoutARecordDoesNothing)
{
    // Level 3 is current but was never written. Clearing must not create a record for it, nor pad
    // the list up to it.
    model.setLevelIndex(3);
    notices();
    model.clearLevelMetrics();
    EXPECT_EQ(notices(), 0);
    EXPECT_TRUE(model.getLevelMetrics().isEmpty());
}

TEST_F(GameStateModelTest, PruneLastMetricIfEmpty)
{
    model.pruneLastMetricIfEmpty(); // nothing to remove
    model.setLevelScore(300);
    model.setLevelIndex(1);
    // Even a write of zero creates a record, which is how an empty one comes to stand at the end
    // of the list.
    model.setLevelMoves(0); // an empty record
    notices();
    model.pruneLastMetricIfEmpty();
    // Pruning sends no notice, so a subscriber does not learn from it that the list became
    // shorter.
    EXPECT_EQ(notices(), 0);
    EXPECT_EQ(model.getLevelMetrics().size(), 1);
    model.pruneLastMetricIfEmpty(); // the last one now has a score
    EXPECT_EQ(model.getLevelMetrics().size(), 1);
}

TEST(GameStateModel, IsMetricEmpty)
{
    QVariantMap extra = MetricCalculator::getEmptyMetric();
    extra["bonus"] = 0;
    // Empty means that no field present differs from the empty metric. Missing fields are allowed,
    // and 0.0 equals 0, but an unknown key counts as content even with the value 0, and so does
    // the text "0".
    const std::pair<QVariant, bool> cases[] = {
        {QVariant(MetricCalculator::getEmptyMetric()), true},
        {QVariant(QVariantMap{{"score", 0.0}, {"trophy", "NoTrophy"}}), true}, // compared by value
        {QVariant(), true},                                                    // missing record
        {QVariant(metric(0, "NoTrophy", 1)), false},
        {QVariant(metric(0, "BronzeTrophy")), false},
        {QVariant(extra), false},
        {QVariant(QVariantMap{{"score", "0"}}), false},
    };
    for (const auto& [record, empty] : cases)
        EXPECT_EQ(GameStateModel::isMetricEmpty(record), empty) << record.toString().toStdString();
}

TEST_F(GameStateModelTest, RetryMetricComesBackOnlyWhenBetter)
{
    struct Case {
        const char* name;
        QVariantMap earlier, replay;
        bool reverted;
    };
    // The trophy decides first and the score only breaks a tie: gold with 900 beats silver with
    // 1200. The earlier result must be strictly better, so equal results leave the replay in
    // place.
    const Case cases[] = {
        {"earlier trophy higher", metric(900, "GoldTrophy"), metric(1200, "SilverTrophy"), true},
        {"same trophy, earlier score higher", metric(900, "GoldTrophy"), metric(800, "GoldTrophy"), true},
        {"same trophy and score", metric(900, "GoldTrophy"), metric(900, "GoldTrophy"), false},
        {"replay better", metric(900, "SilverTrophy"), metric(100, "GoldTrophy"), false},
    };
    for (const Case& c : cases) {
        // A new model for each case, because a retry metric that was not put back stays remembered
        // and would reach the next case.
        GameStateModel m;
        m.setLevelIndex(2);
        m.setRetryMetric(c.earlier);
        m.setLevelScore(c.replay.value("score").toInt());
        m.setLevelTrophy(c.replay.value("trophy").toString());
        m.revertRetryMetricIfBetterThan(c.replay);
        EXPECT_EQ(m.getLevelMetrics()[2].toMap(), c.reverted ? c.earlier : c.replay) << c.name;
        EXPECT_EQ(m.score(), (c.reverted ? c.earlier : c.replay).value("score").toInt()) << c.name;
        // Putting the earlier result back also forgets it. For two equal results this is the only
        // check that can tell the outcomes apart, as both records look the same.
        EXPECT_EQ(m.retryMetric().has_value(), !c.reverted) << c.name;
    }
    model.revertRetryMetricIfBetterThan(metric(1)); // nothing remembered: nothing changes
    EXPECT_TRUE(model.getLevelMetrics().isEmpty());
}

TEST_F(GameStateModelTest, RestoringTheRetryMetricPutsItBackWhateverTheRecordHolds)
{
    model.setLevelIndex(1);
    model.setRetryMetric(metric(100, "NoTrophy"));
    // revertRetryMetricIfBetterThan() would keep 300 over 100. restoreRetryMetric() compares
    // nothing, and the total drops back to 100 along with the record.
    model.setLevelScore(300); // an unfinished play that outscores the earlier result
    model.restoreRetryMetric();
    EXPECT_EQ(model.getLevelMetrics().value(1).toMap(), metric(100, "NoTrophy"));
    EXPECT_EQ(model.score(), 100);
    EXPECT_FALSE(model.retryMetric());
    model.restoreRetryMetric(); // nothing remembered: nothing changes
    EXPECT_EQ(model.getLevelMetrics().value(1).toMap(), metric(100, "NoTrophy"));
}

TEST_F(GameStateModelTest, ResetKeepsDifficultyAndSavedFields)
{
    // Written straight to the field, so it is reset() that must bring the hints in line: 15 for
    // easy, where a new model on medium has 9.
    model.difficultyLevel = "easyCampaign";
    model.savableLevelIndex = 4;
    model.setRetryMetric(metric(5));
    model.setLevelIndex(3);
    model.setLevelScore(300);
    model.matchLevelIndex = 2;
    model.awards[1] = true;
    notices();
    model.reset();
    EXPECT_EQ(notices(), 2);
    EXPECT_EQ(model.score(), 0);
    EXPECT_EQ(model.levelIndex(), 0u);
    EXPECT_EQ(model.matchLevelIndex, -1);
    EXPECT_EQ(model.awards, QList<bool>(4, false));
    EXPECT_TRUE(model.getLevelMetrics().isEmpty());
    EXPECT_EQ(model.hintsLeft(), 15);
    EXPECT_EQ(model.difficultyLevel, "easyCampaign");
    EXPECT_EQ(model.savableLevelIndex, 4u);
    // The remembered result survives a reset, so a caller that starts anew has to deal with it
    // separately.
    EXPECT_TRUE(model.retryMetric().has_value());
}

TEST_F(GameStateModelTest, WellFormedFormLoadsAsStored)
{
    // Set apart from the 7 in the form, to show below which of the two indexes gets saved.
    model.savableLevelIndex = 3;
    const QVariantMap form{{"score", 12345}, // recomputed, not trusted
                           {"awards", QVariantList{true, false, true, false}},
                           {"levelIndex", 7},
                           {"mirrorLevelIndex", 1},
                           {"matchLevelIndex", 2},
                           {"levelMetrics", QVariantList{metric(300, "GoldTrophy", 4, 9000, 7), QVariant(), metric(150)}},
                           {"difficultyLevel", "hardCampaign"},
                           {"hintsLeft", 2},
                           {"levelsHinted", QVariantList{false, true}}};
    model.loadExternalForm(form);
    // Nothing was dropped before the load, so the count of 2 also shows that subscribing sent no
    // notice.
    EXPECT_EQ(notices(), 2);
    EXPECT_EQ(model.levelIndex(), 7u);
    // The records give 450, matchLevelIndex 2 adds 400 and mirrorLevelIndex 1 adds 350: 1200 in
    // place of the stored 12345.
    EXPECT_EQ(model.score(), 300 + 150 + 400 + 350);
    EXPECT_EQ(model.difficultyLevel, "hardCampaign");
    EXPECT_EQ(model.savableDifficulty, "hardCampaign");
    EXPECT_EQ(model.matchLevelIndex, 2);
    EXPECT_EQ(model.mirrorLevelIndex, 1);
    EXPECT_EQ(model.hintsLeft(), 2);
    EXPECT_EQ(model.levelsHinted(), (QList<bool>{false, true}));
    EXPECT_EQ(model.awards, (QList<bool>{true, false, true, false}));
    // The gap at level 1 must survive as an invalid entry, or the record of level 2 would move to
    // level 1.
    EXPECT_EQ(model.getLevelMetrics(), form.value("levelMetrics").toList());

    // The saved form carries the savable index, not the one loaded.
    QVariantMap saved = model.toExternalForm();
    EXPECT_EQ(saved.value("levelIndex").toInt(), 3);
    // Index and score are the two entries that rightly differ from the loaded form. With them set
    // back, the comparison requires the same keys and values throughout, so an extra key in the
    // saved form fails it too.
    saved["levelIndex"] = 7;
    saved["score"] = 12345;
    EXPECT_EQ(saved, form);
}

TEST_F(GameStateModelTest, EmptyFormLoadsAsANewProfile)
{
    model.loadExternalForm(GameStateModel::getEmptyForm());
    GameStateModel fresh;
    // Comparing the saved forms covers every stored field at once, so the empty form and the
    // defaults of a new model have to change together.
    EXPECT_EQ(model.toExternalForm(), fresh.toExternalForm());

    notices();
    model.setLevelIndex(5);
    model.loadExternalForm({}); // no form: nothing happens
    EXPECT_EQ(model.levelIndex(), 5u);
}

TEST_F(GameStateModelTest, HintBudgetFollowsTheStoredDifficultyWhenMissing)
{
    // The form has no hintsLeft, so the budget comes from the stored difficulty, 15 for easy, and
    // not from the 9 of the new model.
    model.loadExternalForm({{"difficultyLevel", "easyCampaign"}, {"levelIndex", 0}});
    EXPECT_EQ(model.hintsLeft(), 15);
}

TEST(GameStateModel, BrokenFormsTakeTheNewModelValues)
{
    struct Case {
        const char* name;
        QVariantMap form;
        std::function<void(const GameStateModel&)> check;
    };
    // These values differ from those of a new model, so a fallback can be told from a value that
    // was simply loaded. hintsLeft is left out, which makes it follow the difficulty.
    const QVariantMap good{{"levelIndex", 2}, {"matchLevelIndex", 3}, {"mirrorLevelIndex", 4},
                           {"awards", QVariantList{true, true, true, true}}, {"difficultyLevel", "easyCampaign"}};
    // Changes a single entry of the good form. An invalid value, written {} in the cases, removes
    // the key instead.
    auto with = [&good](const QString& key, const QVariant& value) {
        QVariantMap f = good;
        if (value.isValid())
            f[key] = value;
        else
            f.remove(key);
        return f;
    };
    // Types are checked, not converted: the text "7" and the flag true are refused, although
    // QVariant could turn both into numbers. A fraction is cut, 6.7 to 6. The value 4.0e9 would
    // fit a 32-bit unsigned but is beyond a signed int, and falls back to 0.
    const Case cases[] = {
        {"negative levelIndex", with("levelIndex", -1), [](const GameStateModel& m) { EXPECT_EQ(m.levelIndex(), 0u); }},
        {"huge levelIndex", with("levelIndex", 4.0e9), [](const GameStateModel& m) { EXPECT_EQ(m.levelIndex(), 0u); }},
        {"levelIndex as text", with("levelIndex", "7"), [](const GameStateModel& m) { EXPECT_EQ(m.levelIndex(), 0u); }},
        {"fractional levelIndex", with("levelIndex", 6.7), [](const GameStateModel& m) { EXPECT_EQ(m.levelIndex(), 6u); }},
        {"missing matchLevelIndex", with("matchLevelIndex", {}),
         [](const GameStateModel& m) { EXPECT_EQ(m.matchLevelIndex, -1); }},
        {"matchLevelIndex as a flag", with("matchLevelIndex", true),
         [](const GameStateModel& m) { EXPECT_EQ(m.matchLevelIndex, -1); }},
        {"mirrorLevelIndex as text", with("mirrorLevelIndex", "10"),
         [](const GameStateModel& m) { EXPECT_EQ(m.mirrorLevelIndex, -1); }},
        {"mirrorLevelIndex below -1", with("mirrorLevelIndex", -5),
         [](const GameStateModel& m) { EXPECT_EQ(m.mirrorLevelIndex, -1); }},
        {"missing awards", with("awards", {}), [](const GameStateModel& m) { EXPECT_EQ(m.awards, QList<bool>(4, false)); }},
        {"awards too short and ill-typed", with("awards", QVariantList{true, "yes"}),
         [](const GameStateModel& m) { EXPECT_EQ(m.awards, (QList<bool>{true, false, false, false})); }},
        {"awards not a list", with("awards", 15), [](const GameStateModel& m) { EXPECT_EQ(m.awards, QList<bool>(4, false)); }},
        {"unknown difficulty", with("difficultyLevel", "insane"),
         [](const GameStateModel& m) {
             EXPECT_EQ(m.difficultyLevel, "mediumCampaign");
             // The name is replaced before the hints are worked out: medium gives 9, while the
             // unknown name itself would give 3.
             EXPECT_EQ(m.hintsLeft(), 9);
         }},
        {"metric records with missing and ill-typed fields",
         with("levelMetrics", QVariantList{QVariantMap{{"score", 250}}, QVariantMap{{"trophy", 3}, {"time", "long"}},
                                           "junk", QVariantMap{{"score", 10}, {"trophy", "Teacup"}, {"extra", 1}}}),
         [](const GameStateModel& m) {
             const QVariantList records = m.getLevelMetrics();
             ASSERT_EQ(records.size(), 4);
             EXPECT_EQ(records[0].toMap(), metric(250));
             EXPECT_EQ(records[1].toMap(), MetricCalculator::getEmptyMetric());
             // An entry that is not a map becomes a gap and is not dropped, so the record after it
             // keeps its level.
             EXPECT_FALSE(records[2].isValid());
             // An unknown trophy name falls back to "NoTrophy", and the key that is not part of a
             // record is gone.
             EXPECT_EQ(records[3].toMap(), metric(10));
             // 250 + 10 from the records, then 600 and 1400 from the match and mirror indexes of
             // the good form: 2260.
             EXPECT_EQ(m.score(), 260 + 3 * 200 + 4 * 350);
         }},
        {"levelMetrics not a list", with("levelMetrics", "none"),
         [](const GameStateModel& m) { EXPECT_TRUE(m.getLevelMetrics().isEmpty()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameStateModel model;
        model.loadExternalForm(c.form);
        c.check(model);
    }
}

TEST(GameStateModel, HintBudgetByDifficulty)
{
    // Names are compared with case, and whatever is neither easy nor medium gets the smallest
    // budget, 3.
    const std::pair<const char*, int> cases[] = {
        {"easyCampaign", 15}, {"mediumCampaign", 9}, {"hardCampaign", 3}, {"", 3}, {"EasyCampaign", 3}};
    for (const auto& [difficulty, hints] : cases)
        EXPECT_EQ(GameStateModel::getInitialHintsForDifficulty(difficulty), hints) << difficulty;
}
