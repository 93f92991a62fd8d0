/*
 * Keeps a campaign's progress in memory and turns it into and out of a saved map. Writes to a
 * level's result go to the slot at m_levelIndex: the record is copied, changed and stored back, so
 * the level index must be set before results are written. Changes to scores recompute the total
 * before observers are told. Loading is lenient and repairs field by field, while problemWithForm
 * is strict and returns the first fault it meets. Saving takes the level and difficulty from the
 * savable fields, not from the ones in play.
 */
#include "flumora/GameStateModel.h"
#include "flumora/DifficultyLevel.h"
#include "flumora/utils/MetricCalculator.h"
#include "flumora/utils/Numbers.h"
#include "flumora/utils/StoredValue.h"
#include <QLoggingCategory>
#include <climits>
#include <cmath>

Q_LOGGING_CATEGORY(lcProgress, "flumora.progress")

namespace flumora {

namespace {

// Keys of a metric record. The getters for score, moves, time and pipes repeat these texts as
// literals, so both must change together. "score" also names the total in the saved form.
const QString kScore = QStringLiteral("score");
const QString kMoves = QStringLiteral("moves");
const QString kTime = QStringLiteral("time");
const QString kTrophy = QStringLiteral("trophy");
const QString kPipes = QStringLiteral("pipes");

// Numbers are compared as doubles, so an int 0 equals a 0.0 that came back from storage. A number
// against a text, or two values of another kind such as flags, count as different.
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (StoredValue::isNumber(a) && StoredValue::isNumber(b))
        return a.toDouble() == b.toDouble();
    if (StoredValue::isString(a) && StoredValue::isString(b))
        return a.toString() == b.toString();
    return false;
}

QVariantList boolList(const QList<bool>& flags)
{
    QVariantList list;
    for (bool f : flags)
        list.append(f);
    return list;
}

// A stored metric record with exactly the five fields; what is missing or ill-typed reads as the
// empty metric's value.
QVariant checkedMetric(const QVariant& stored)
{
    if (stored.typeId() != QMetaType::QVariantMap)
        return QVariant(); // no record for that level
    const QVariantMap in = stored.toMap();
    // Starting from the empty metric gives each missing field its default, and copying only known
    // keys drops whatever else was stored.
    QVariantMap out = MetricCalculator::getEmptyMetric();
    for (const QString& key : {kScore, kMoves, kTime, kPipes}) {
        const QVariant v = in.value(key);
        if (StoredValue::isNumber(v))
            out[key] = Numbers::toInt(v.toDouble());
    }
    const QVariant trophy = in.value(kTrophy);
    // A text that is not a known trophy id leaves the empty metric's trophy in place.
    if (StoredValue::isString(trophy) && MetricCalculator::getTrophyIndex(trophy.toString()) >= 0)
        out[kTrophy] = trophy.toString();
    return out;
}

// A match or mirror counter: -1 (locked) unless a whole-numbered value in range is stored.
int checkedCounter(const QVariantMap& form, const QString& key)
{
    // A missing or non-numeric counter locks the mode silently; a number out of range locks it
    // too, but is logged.
    const QVariant v = form.value(key);
    if (!StoredValue::isNumber(v))
        return -1;
    // The fraction is cut before the range test: 3.9 counts as 3 and -1.9 as -1, while -2 is out
    // of range.
    const double d = std::trunc(v.toDouble());
    if (d < -1 || d > GameStateModel::MAX_MATCH_INDEX) {
        qCWarning(lcProgress) << "stored progress:" << key << "out of range:" << v.toDouble();
        return -1;
    }
    return int(d);
}

} // namespace

GameStateModel::GameStateModel()
    : difficultyLevel(DifficultyLevel::MEDIUM), savableDifficulty(DifficultyLevel::MEDIUM),
      awards(AWARD_COUNT, false), m_hintsLeft(getInitialHintsForDifficulty(DifficultyLevel::MEDIUM))
{
}

void GameStateModel::reset()
{
    matchLevelIndex = -1;
    mirrorLevelIndex = -1;
    // The budget follows difficultyLevel, so a caller who changes the difficulty must do so before
    // the reset: easy then gives 15 hints.
    m_hintsLeft = getInitialHintsForDifficulty(difficultyLevel);
    m_levelsHinted.clear();
    awards = QList<bool>(AWARD_COUNT, false);
    m_levelMetrics.clear();
    // The notices go out once the state is whole.
    setScore(0);
    setLevelIndex(0);
}

void GameStateModel::setScore(int score)
{
    // The value lasts only until the next recompute, which replaces it with the sum from records
    // and counters.
    m_score = score;
    notifyChanges();
}

// Only moves the position; no record is made and no range is checked. An index past the end of the
// list reads as the empty metric until the first write.
void GameStateModel::setLevelIndex(unsigned index)
{
    m_levelIndex = index;
    notifyChanges();
}

bool GameStateModel::hasCurrentRecord() const
{
    // There are two ways to have no record: the index lies past the list, or its slot holds a null
    // filler. The size test must come first, as the subscript needs a valid index.
    return m_levelIndex < unsigned(m_levelMetrics.size()) &&
           m_levelMetrics[qsizetype(m_levelIndex)].typeId() == QMetaType::QVariantMap;
}

// The result is a copy, so changing it does not reach the list; changeCurrentRecord does the
// storing back.
QVariantMap GameStateModel::currentRecord() const
{
    return hasCurrentRecord() ? m_levelMetrics[qsizetype(m_levelIndex)].toMap() : MetricCalculator::getEmptyMetric();
}

template <class F>
void GameStateModel::changeCurrentRecord(F change)
{
    QVariantMap record = currentRecord();
    change(record);
    // Fills the gap with nulls so that a record's position stays its level index. With one record
    // and index 3, three nulls are appended, and the one in slot 3 is then replaced by the record.
    while (unsigned(m_levelMetrics.size()) <= m_levelIndex)
        m_levelMetrics.append(QVariant());
    m_levelMetrics[qsizetype(m_levelIndex)] = record;
}

int GameStateModel::currentInt(const char* key) const
{
    return Numbers::toInt(currentRecord().value(QLatin1String(key)).toDouble());
}

void GameStateModel::incrementLevelMoves(int moves)
{
    // The sum is made in double, where 2147483647 + 1 is exact, instead of overflowing int before
    // it is narrowed.
    changeCurrentRecord([moves](QVariantMap& r) { r[kMoves] = Numbers::toInt(r.value(kMoves).toDouble() + moves); });
    notifyChanges();
}

void GameStateModel::incrementLevelScore(int points)
{
    changeCurrentRecord([points](QVariantMap& r) { r[kScore] = Numbers::toInt(r.value(kScore).toDouble() + points); });
    // The total must be brought up to date before the notice, or observers reading score() would
    // get the old one.
    updateTotalScore();
    notifyChanges();
}

void GameStateModel::setLevelScore(int score)
{
    changeCurrentRecord([score](QVariantMap& r) { r[kScore] = score; });
    updateTotalScore();
    notifyChanges();
}

void GameStateModel::setLevelTime(int ms)
{
    changeCurrentRecord([ms](QVariantMap& r) { r[kTime] = ms; });
    notifyChanges();
}

void GameStateModel::setLevelMoves(int moves)
{
    changeCurrentRecord([moves](QVariantMap& r) { r[kMoves] = moves; });
    notifyChanges();
}

void GameStateModel::setLevelTrophy(const QString& trophyId)
{
    changeCurrentRecord([&trophyId](QVariantMap& r) { r[kTrophy] = trophyId; });
    notifyChanges();
}

void GameStateModel::setLevelPipesFilled(int pipes)
{
    changeCurrentRecord([pipes](QVariantMap& r) { r[kPipes] = pipes; });
    notifyChanges();
}

int GameStateModel::levelScore() const
{
    return currentInt("score");
}

int GameStateModel::levelTime() const
{
    return currentInt("time");
}

int GameStateModel::levelMoves() const
{
    return currentInt("moves");
}

QString GameStateModel::levelTrophy() const
{
    return currentRecord().value(kTrophy, MetricCalculator::NO_TROPHY).toString();
}

int GameStateModel::levelPipesFilled() const
{
    return currentInt("pipes");
}

void GameStateModel::clearLevelMetrics()
{
    if (!hasCurrentRecord())
        return;
    // The slot keeps an empty record instead of being removed, so later levels stay at their
    // indices.
    m_levelMetrics[qsizetype(m_levelIndex)] = MetricCalculator::getEmptyMetric();
    updateTotalScore();
    notifyChanges();
}

void GameStateModel::pruneLastMetricIfEmpty()
{
    // At most one entry goes per call, and a null filler counts as empty: a result followed by a
    // null and an empty record keeps the null.
    if (!m_levelMetrics.isEmpty() && isMetricEmpty(m_levelMetrics.last())) {
        m_levelMetrics.removeLast();
        updateTotalScore();
    }
}

bool GameStateModel::isMetricEmpty(const QVariant& record)
{
    if (record.typeId() != QMetaType::QVariantMap)
        return true;
    const QVariantMap empty = MetricCalculator::getEmptyMetric();
    const QVariantMap fields = record.toMap();
    // Only the fields present are compared, so a record that lacks some of them can still be
    // empty.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        if (!empty.contains(it.key()) || !sameValue(it.value(), empty.value(it.key())))
            return false;
    }
    return true;
}

void GameStateModel::revertRetryMetricIfBetterThan(const QVariantMap& record)
{
    // When the earlier result does not win, it stays remembered until it is replaced, restored or
    // cleared.
    if (m_retryMetric && MetricCalculator::isSecondBetter(record, *m_retryMetric))
        restoreRetryMetric();
}

void GameStateModel::restoreRetryMetric()
{
    if (!m_retryMetric)
        return;
    const QVariantMap earlier = *m_retryMetric;
    // The whole record is replaced, in the slot of the current level index. Restore before moving
    // to another level, or the result lands on the wrong one.
    changeCurrentRecord([&earlier](QVariantMap& r) { r = earlier; });
    m_retryMetric.reset();
    updateTotalScore();
}

// Records scoring 1000 and 500 with match counter 2 and mirror counter 1 give 1500 + 400 + 350 =
// 2250. The guards keep a locked mode's -1 from taking points away.
int GameStateModel::computeTotalScore() const
{
    double total = 0;
    for (const QVariant& record : m_levelMetrics) {
        if (record.typeId() == QMetaType::QVariantMap)
            total += record.toMap().value(kScore).toDouble();
    }
    if (matchLevelIndex > -1)
        total += 200.0 * matchLevelIndex;
    if (mirrorLevelIndex > -1)
        total += 350.0 * mirrorLevelIndex;
    return Numbers::toInt(total);
}

void GameStateModel::updateTotalScore()
{
    m_score = computeTotalScore();
}

QVariantMap GameStateModel::toExternalForm() const
{
    // The counters are public fields and can change without a recompute, so the kept total may be
    // behind by now.
    m_score = computeTotalScore();
    return QVariantMap{{QStringLiteral("score"), m_score},
                       {QStringLiteral("awards"), boolList(awards)},
                       {QStringLiteral("levelIndex"), qlonglong(savableLevelIndex)},
                       {QStringLiteral("mirrorLevelIndex"), mirrorLevelIndex},
                       {QStringLiteral("matchLevelIndex"), matchLevelIndex},
                       {QStringLiteral("levelMetrics"), m_levelMetrics},
                       {QStringLiteral("difficultyLevel"), savableDifficulty},
                       {QStringLiteral("hintsLeft"), m_hintsLeft},
                       {QStringLiteral("levelsHinted"), boolList(m_levelsHinted)}};
}

void GameStateModel::loadExternalForm(const QVariantMap& form)
{
    // An empty form leaves the model untouched, whereas a form with even one key sets the absent
    // fields to defaults.
    if (form.isEmpty())
        return;

    unsigned index = 0;
    const QVariant storedIndex = form.value(QStringLiteral("levelIndex"));
    // The range is tested before the cast, because converting a negative or too large double to
    // unsigned is undefined. 9999.5 passes and is cut to 9999.
    if (StoredValue::isNumber(storedIndex) && storedIndex.toDouble() >= 0 &&
        storedIndex.toDouble() < MAX_LEVEL_INDEX + 1.0)
        index = unsigned(storedIndex.toDouble());
    else if (storedIndex.isValid())
        qCWarning(lcProgress) << "stored progress: levelIndex not usable:" << storedIndex << "- starting at 0";

    const QVariant storedDifficulty = form.value(QStringLiteral("difficultyLevel"));
    if (StoredValue::isString(storedDifficulty) && DifficultyLevel::isKnown(storedDifficulty.toString())) {
        difficultyLevel = storedDifficulty.toString();
    } else {
        if (storedDifficulty.isValid())
            qCWarning(lcProgress) << "stored progress: unknown difficulty" << storedDifficulty;
        difficultyLevel = DifficultyLevel::MEDIUM;
    }
    savableDifficulty = difficultyLevel;

    matchLevelIndex = checkedCounter(form, QStringLiteral("matchLevelIndex"));
    mirrorLevelIndex = checkedCounter(form, QStringLiteral("mirrorLevelIndex"));

    const QVariant storedHints = form.value(QStringLiteral("hintsLeft"));
    // The fallback needs the difficulty settled above: a hard campaign without a usable hint count
    // gets 3. A stored 0 is kept, as it means the hints are used up.
    m_hintsLeft = StoredValue::isNumber(storedHints) && storedHints.toDouble() >= 0
                      ? Numbers::toInt(storedHints.toDouble())
                      : getInitialHintsForDifficulty(savableDifficulty);

    m_levelsHinted.clear();
    const QVariant storedHinted = form.value(QStringLiteral("levelsHinted"));
    if (StoredValue::isList(storedHinted)) {
        // An entry that is not a flag reads as false but keeps its place, so the flags after it
        // stay with their levels.
        for (const QVariant& v : storedHinted.toList())
            m_levelsHinted.append(v.typeId() == QMetaType::Bool && v.toBool());
    }

    awards = QList<bool>(AWARD_COUNT, false);
    const QVariant storedAwards = form.value(QStringLiteral("awards"));
    if (StoredValue::isList(storedAwards)) {
        const QVariantList flags = storedAwards.toList();
        // A short list leaves the remaining awards false, and entries beyond the fourth are
        // ignored.
        for (int i = 0; i < AWARD_COUNT && i < flags.size(); ++i)
            awards[i] = flags[i].typeId() == QMetaType::Bool && flags[i].toBool();
    } else if (storedAwards.isValid()) {
        qCWarning(lcProgress) << "stored progress: awards not a list:" << storedAwards;
    }

    m_levelMetrics.clear();
    const QVariant storedMetrics = form.value(QStringLiteral("levelMetrics"));
    if (StoredValue::isList(storedMetrics)) {
        // Unusable entries are appended as nulls, not skipped, since the position is the level
        // index.
        for (const QVariant& record : storedMetrics.toList())
            m_levelMetrics.append(checkedMetric(record));
    }

    // The notices go out once the state is whole; the total is recomputed rather than trusted.
    setLevelIndex(index);
    setScore(computeTotalScore());
}

QString GameStateModel::problemWithForm(const QVariantMap& form)
{
    // Returns an empty text when the value is fine. A missing key is a fault here, though loading
    // would give it a default. Only the first 40 characters of a bad value are quoted.
    const auto whole = [](const QVariantMap& record, const QString& key, double min, double max) -> QString {
        const auto it = record.constFind(key);
        if (it == record.constEnd())
            return QStringLiteral("no %1").arg(key);
        if (!StoredValue::isWhole(*it, min, max))
            return QStringLiteral("%1 is %2, not a whole number from %3 to %4")
                .arg(key, it->toString().left(40))
                .arg(min, 0, 'f', 0)
                .arg(max, 0, 'f', 0);
        return QString();
    };
    // A negative count accepts a list of any length, as levelsHinted needs; awards must hold
    // exactly AWARD_COUNT flags. A missing key fails as not being a list.
    const auto flags = [&form](const QString& key, qsizetype count) -> QString {
        const QVariant v = form.value(key);
        if (!StoredValue::isList(v))
            return QStringLiteral("%1 is not a list").arg(key);
        const QVariantList list = v.toList();
        if (count >= 0 && list.size() != count)
            return QStringLiteral("%1 holds %2 flags, not %3").arg(key).arg(list.size()).arg(count);
        for (const QVariant& flag : list) {
            if (flag.typeId() != QMetaType::Bool)
                return QStringLiteral("%1 holds something other than a flag").arg(key);
        }
        return QString();
    };

    constexpr double maxInt = INT_MAX;
    // All these checks run while the list is built; the loop then reports the first problem in
    // this order.
    for (QString problem : {whole(form, kScore, 0, maxInt), whole(form, QStringLiteral("levelIndex"), 0, MAX_LEVEL_INDEX),
                            whole(form, QStringLiteral("matchLevelIndex"), -1, MAX_MATCH_INDEX),
                            whole(form, QStringLiteral("mirrorLevelIndex"), -1, MAX_MATCH_INDEX),
                            whole(form, QStringLiteral("hintsLeft"), 0, maxInt), flags(QStringLiteral("awards"), AWARD_COUNT),
                            flags(QStringLiteral("levelsHinted"), -1)}) {
        if (!problem.isEmpty())
            return problem;
    }
    const QVariant difficulty = form.value(QStringLiteral("difficultyLevel"));
    if (!StoredValue::isString(difficulty) || !DifficultyLevel::isKnown(difficulty.toString()))
        return QStringLiteral("no known difficulty");

    const QVariant metrics = form.value(QStringLiteral("levelMetrics"));
    if (!StoredValue::isList(metrics))
        return QStringLiteral("levelMetrics is not a list");
    const QVariantList results = metrics.toList();
    for (qsizetype i = 0; i < results.size(); ++i) {
        // A level without a result holds nothing.
        if (results[i].isNull())
            continue;
        // Messages number levels from 1, so the entry at index 0 is called level 1.
        if (results[i].typeId() != QMetaType::QVariantMap)
            return QStringLiteral("the result of level %1 is not a record").arg(i + 1);
        const QVariantMap result = results[i].toMap();
        for (const QString& key : {kScore, kMoves, kTime, kPipes}) {
            if (const QString problem = whole(result, key, 0, maxInt); !problem.isEmpty())
                return QStringLiteral("the result of level %1 has %2").arg(i + 1).arg(problem);
        }
        // A missing trophy fails too, because an invalid value is not a string.
        const QVariant trophy = result.value(kTrophy);
        if (!StoredValue::isString(trophy) || MetricCalculator::getTrophyIndex(trophy.toString()) < 0)
            return QStringLiteral("the result of level %1 has no known trophy").arg(i + 1);
    }
    return QString();
}

bool GameStateModel::cutLevelMetrics(unsigned count)
{
    // With seven entries and a count of 5, those at indices 5 and 6 go. The level index is left
    // alone, so it may then point past the list and read as the empty metric.
    if (unsigned(m_levelMetrics.size()) <= count)
        return false;
    m_levelMetrics.resize(qsizetype(count));
    updateTotalScore();
    return true;
}

void GameStateModel::registerView(const std::shared_ptr<vozevozeruvu::Subject>& /*view*/) {}

int GameStateModel::getInitialHintsForDifficulty(const QString& difficulty)
{
    if (difficulty == DifficultyLevel::EASY)
        return 15;
    if (difficulty == DifficultyLevel::MEDIUM)
        return 9;
    return 3;
}

QVariantMap GameStateModel::getEmptyForm()
{
    // The 9 hints and four false awards are literals that must stay in step with the medium budget
    // and AWARD_COUNT; problemWithForm rejects any other number of awards.
    return QVariantMap{{QStringLiteral("score"), 0},
                       {QStringLiteral("levelIndex"), 0},
                       {QStringLiteral("matchLevelIndex"), -1},
                       {QStringLiteral("hintsLeft"), 9},
                       {QStringLiteral("levelsHinted"), QVariantList()},
                       {QStringLiteral("awards"), QVariantList{false, false, false, false}},
                       {QStringLiteral("mirrorLevelIndex"), -1},
                       {QStringLiteral("levelMetrics"), QVariantList()},
                       {QStringLiteral("difficultyLevel"), DifficultyLevel::MEDIUM},
                       {QStringLiteral("savableDifficulty"), DifficultyLevel::MEDIUM}};
}

} // namespace flumora
