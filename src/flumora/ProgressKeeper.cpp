#include "flumora/ProgressKeeper.h"
#include "flumora/DifficultyLevel.h"
#include "flumora/utils/MetricCalculator.h"
#include "flumora/utils/MetricCalculatorResult.h"
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcKeeper, "flumora.progress")

namespace flumora {

ProgressKeeper::ProgressKeeper(std::shared_ptr<GameStateModel> campaign)
    : m_campaign(std::move(campaign)), m_model(m_campaign)
{
}

void ProgressKeeper::use(std::shared_ptr<GameStateModel> model)
{
    if (model == m_model)
        return;
    if (m_play != Play::None)
        leaveLevel();
    m_model = std::move(model);
}

std::optional<QVariantMap> ProgressKeeper::resultAt(const GameStateModel& model, unsigned index)
{
    const QVariantList& metrics = model.getLevelMetrics();
    if (qsizetype(index) < metrics.size() && metrics[qsizetype(index)].typeId() == QMetaType::QVariantMap)
        return metrics[qsizetype(index)].toMap();
    return std::nullopt;
}

bool ProgressKeeper::isRetrying() const
{
    return m_play != Play::None && m_model->retryMetric().has_value();
}

void ProgressKeeper::moveIndex(unsigned index)
{
    m_model->setLevelIndex(index);
    if (m_savable)
        m_model->savableLevelIndex = index;
}

void ProgressKeeper::loadStoredForm(const QVariantMap& form)
{
    if (m_model == m_campaign && m_play != Play::None)
        leaveLevel();
    m_campaign->loadExternalForm(form);
    m_campaign->clearRetryMetric();
    // The index read is also the one to store: a save before the next advance (the title's quit,
    // a replay from the trophy room) must not put the player back at the first level.
    m_campaign->savableLevelIndex = m_campaign->levelIndex();
}

void ProgressKeeper::resetProgress()
{
    m_play = Play::None;
    m_difficultyBeforeEasy.reset();
    m_model->clearRetryMetric();
    m_model->reset();
    // The new game starts at level 0, and so does what is stored of it.
    if (m_savable)
        m_model->savableLevelIndex = 0;
}

void ProgressKeeper::setDifficulty(const QString& difficulty)
{
    m_difficultyBeforeEasy.reset();
    m_model->difficultyLevel = difficulty;
    m_model->savableDifficulty = difficulty;
}

void ProgressKeeper::continueCampaign(const QString& storedDifficulty, unsigned collectionLength)
{
    // The level plays on the stored difficulty, and that is what the next save stores too.
    if (DifficultyLevel::isKnown(storedDifficulty))
        setDifficulty(storedDifficulty);
    else
        setDifficulty(m_model->savableDifficulty);
    const unsigned results = resultCount(*m_model);
    unsigned index = m_model->levelIndex();
    if (results < collectionLength)
        index = results; // the first level without a result
    else if (index >= collectionLength)
        index = 0;
    m_model->savableLevelIndex = index;
    startLevel(index);
}

void ProgressKeeper::replay(unsigned index, const QString& difficulty)
{
    startLevel(index);
    m_model->difficultyLevel = difficulty;
}

void ProgressKeeper::fitToCollection(unsigned collectionLength)
{
    if (m_model->levelIndex() >= collectionLength) {
        if (m_play != Play::None) {
            qCWarning(lcKeeper) << "the level in play lies past the end of the collection; it is left";
            leaveLevel();
        }
        moveIndex(0);
    }
    // Results beyond the collection belong to no level: they are dropped, not carried from save
    // to save (an unreadable collection, of no levels, drops nothing).
    const unsigned results = resultCount(*m_model);
    if (collectionLength > 0 && m_model->cutLevelMetrics(collectionLength))
        qCWarning(lcKeeper).noquote() << QStringLiteral("the progress holds %1 results for a collection of %2 levels; "
                                                        "the %3 beyond it are dropped")
                                             .arg(results)
                                             .arg(collectionLength)
                                             .arg(results - collectionLength);
}

void ProgressKeeper::startLevel(unsigned index)
{
    // Whatever was in play is left first, so that its count never passes for a result.
    if (m_play != Play::None)
        leaveLevel();
    moveIndex(index);
    if (auto earlier = resultAt(*m_model, index); earlier && !GameStateModel::isMetricEmpty(*earlier))
        m_model->setRetryMetric(*earlier);
    else
        m_model->clearRetryMetric();
    m_model->clearLevelMetrics();
    m_play = Play::Unfinished;
}

void ProgressKeeper::countScore(int points)
{
    if (m_play == Play::Unfinished)
        m_model->incrementLevelScore(points);
}

void ProgressKeeper::countMove()
{
    if (m_play == Play::Unfinished)
        m_model->incrementLevelMoves(1);
}

void ProgressKeeper::recordFailure()
{
    if (m_play == Play::None)
        return;
    if (m_play == Play::Won) {
        // A win is final; a leak reported after it changes nothing.
        qCWarning(lcKeeper) << "a leak after the level was won is ignored";
        return;
    }
    m_model->clearLevelMetrics();
}

void ProgressKeeper::recordWin(const MetricCalculatorResult& result, int moves, int timeUsedMs, int pipes)
{
    if (m_play == Play::None) {
        qCWarning(lcKeeper) << "a win with no level in play is not recorded";
        return;
    }
    GameStateModel& model = *m_model;
    model.setLevelScore(result.score);
    model.setLevelTrophy(result.trophyId);
    model.setLevelMoves(moves);
    model.setLevelTime(timeUsedMs);
    model.setLevelPipesFilled(pipes);
    m_play = Play::Won;
}

std::optional<QVariantMap> ProgressKeeper::keptResult() const
{
    const std::optional<QVariantMap>& held = m_model->retryMetric();
    if (m_play != Play::Won)
        return held;
    const QVariantMap won = resultAt(*m_model, m_model->levelIndex()).value_or(MetricCalculator::getEmptyMetric());
    return held ? MetricCalculator::getBestMetric(won, *held) : won;
}

void ProgressKeeper::playAgain()
{
    if (m_play == Play::None)
        return;
    const std::optional<QVariantMap> best = keptResult();
    if (best)
        m_model->setRetryMetric(*best);
    m_model->clearLevelMetrics();
    m_play = Play::Unfinished;
}

void ProgressKeeper::leaveLevel()
{
    GameStateModel& model = *m_model;
    if (m_play == Play::Won) {
        model.revertRetryMetricIfBetterThan(resultAt(model, model.levelIndex()).value_or(MetricCalculator::getEmptyMetric()));
        moveIndex(model.levelIndex() + 1);
    } else if (m_play == Play::Unfinished) {
        // An unfinished play is no result: its count goes, and the level's earlier result, when
        // it has one, takes its place again whatever the count says.
        model.clearLevelMetrics();
        model.restoreRetryMetric();
        model.pruneLastMetricIfEmpty();
    }
    m_play = Play::None;
    model.clearRetryMetric();
    endLevelOnlyDifficulty();
}

void ProgressKeeper::endOfCollection()
{
    if (m_play != Play::None)
        leaveLevel();
    moveIndex(0);
}

void ProgressKeeper::backToTitle()
{
    if (m_play != Play::None)
        leaveLevel();
    m_model->setLevelIndex(m_model->savableLevelIndex);
}

void ProgressKeeper::useEasier(bool levelOnly)
{
    GameStateModel& model = *m_model;
    if (levelOnly) {
        if (!m_difficultyBeforeEasy)
            m_difficultyBeforeEasy = model.difficultyLevel;
        model.difficultyLevel = DifficultyLevel::EASY;
    } else {
        setDifficulty(DifficultyLevel::EASY);
    }
}

void ProgressKeeper::endLevelOnlyDifficulty()
{
    if (auto earlier = std::exchange(m_difficultyBeforeEasy, std::nullopt))
        m_model->difficultyLevel = *earlier;
}

QVariantMap ProgressKeeper::storedForm() const
{
    QVariantMap form = m_campaign->toExternalForm();
    if (m_model != m_campaign || m_play == Play::None)
        return form;
    QVariantList metrics = form.value(QStringLiteral("levelMetrics")).toList();
    const qsizetype index = qsizetype(m_campaign->levelIndex());
    if (const std::optional<QVariantMap> kept = keptResult()) {
        while (metrics.size() <= index)
            metrics.append(QVariant());
        metrics[index] = *kept;
    } else if (index < metrics.size()) {
        // Nothing finished to show for the level in play: as if it had not been started.
        metrics[index] = MetricCalculator::getEmptyMetric();
        while (!metrics.isEmpty() && GameStateModel::isMetricEmpty(metrics.last()))
            metrics.removeLast();
    }
    form.insert(QStringLiteral("levelMetrics"), metrics);
    return form;
}

} // namespace flumora
