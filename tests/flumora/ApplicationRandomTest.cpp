// Random play through the real application on the manual clock: what a player and the host can
// do, in any order, against a simple reference of what the store must hold. After every step:
// - every stored result is one that a finished (won) play of that very level produced;
// - a stored result is never replaced by a worse one (until a new game clears them all);
// - the stored index never passes a level that has no stored result;
// - after the host's exit or the title's quit, every level's stored result is the best of all
//   its wins (a kill may lose what was not stored yet, never more);
// - a level of a run that stores its index plays on the difficulty that is stored with it, and
//   "continue" starts the first level without a result, on the stored difficulty;
// - nothing stays on the display that its screen no longer owns.
//
// The CI runs a few fixed seeds. More on request: FLUMORA_RANDOM_RUNS (sequences),
// FLUMORA_RANDOM_SEED (the first seed), FLUMORA_RANDOM_STEPS (steps per sequence). A failing
// sequence prints the steps it took and the line that runs it again; FLUMORA_RANDOM_VERBOSE prints
// the steps of every sequence.
#include "support/ApplicationHarness.h"
#include "flumora/DifficultyLevel.h"
#include "flumora/display/ChampionScreen.h"
#include "flumora/display/StoryScreen.h"
#include "flumora/display/ui/AwardModal.h"
#include "flumora/display/ui/InGameDifficultyModal.h"
#include "flumora/events/GameEvent.h"
#include "flumora/events/UIEvent.h"
#include "flumora/utils/MetricCalculator.h"
#include <QStringList>
#include <optional>
#include <random>
#include <iostream>
#include <sstream>

using namespace apptest;
using flumora::Application;
using flumora::DifficultyLevel;
using flumora::MetricCalculator;

namespace {

constexpr int kLevels = 4;
const QStringList kModalNames = {"pauseMenu", "storyScreen", "notifyModal", "awardModal",
                                 "trophyRoom", "difficultyChange", "profileModal"};
const QStringList kDifficulties = {DifficultyLevel::EASY, DifficultyLevel::MEDIUM, DifficultyLevel::HARD};
const QStringList kDifficultyLabels = {"relaxed (easy)", "casual (normal)", "hardcore (hard)"};

int envNumber(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// A result as the store keeps it, for comparing what is stored with what was won.
QVariantMap record(const QVariant& stored)
{
    const QVariantMap in = stored.toMap();
    return QVariantMap{{"score", in.value("score").toInt()}, {"moves", in.value("moves").toInt()},
                       {"time", in.value("time").toInt()}, {"trophy", in.value("trophy").toString()},
                       {"pipes", in.value("pipes").toInt()}};
}

QString text(const QVariantMap& r)
{
    return QStringLiteral("%1 %2 (%3 moves, %4 ms)")
        .arg(r.value("trophy").toString())
        .arg(r.value("score").toInt())
        .arg(r.value("moves").toInt())
        .arg(r.value("time").toInt());
}

// What the store must hold: every finished play of each level since the last new game, and the
// best of them that a saving exit must leave stored.
struct Reference {
    std::vector<std::vector<QVariantMap>> wins = std::vector<std::vector<QVariantMap>>(kLevels);
    std::vector<std::optional<QVariantMap>> owed = std::vector<std::optional<QVariantMap>>(kLevels);
    std::vector<std::optional<QVariantMap>> lastStored = std::vector<std::optional<QVariantMap>>(kLevels);

    void newGame() { *this = Reference(); }
    void won(unsigned level, const QVariantMap& result)
    {
        wins[level].push_back(result);
        // The game's own comparison: the earlier result stays only when it is strictly better.
        owed[level] = owed[level] ? MetricCalculator::getBestMetric(result, *owed[level]) : result;
    }
    // A kill loses what had not been stored: from now on the store is what is owed.
    void killed(const std::vector<std::optional<QVariantMap>>& stored) { owed = stored; }
};

} // namespace

// Each lane (a test of its own, so that they run side by side) plays every second seed.
class ApplicationRandom : public ApplicationHarness, public ::testing::WithParamInterface<int> {
protected:
    enum class Screen { Title, Level, Summary, Champion, Lost };

    void SetUp() override
    {
        ApplicationHarness::SetUp();
        useLevels(turnOneLevels(kLevels, 100));
    }

    // --- one sequence ------------------------------------------------------------------------

    // Runs the sequence of this seed; false (with the failure reported) when an invariant broke.
    bool runSequence(unsigned seed, int steps)
    {
        m_rng.seed(seed);
        m_steps.clear();
        m_ref = Reference();
        m_failure.clear();
        m_finished.reset();
        m_watched.reset();
        m_expectLevel.reset();
        m_expectDifficulty.clear();
        removeStore();
        if (chance(0.5))
            storeEarlierRun();
        launch();
        Screen screen = settle();
        int done = 0;
        while (done < steps && m_failure.isEmpty()) {
            ++done;
            screen = step(screen);
            if (HasFailure())
                fail("a step did not go as it goes for a player (see the failure above)");
            if (m_failure.isEmpty())
                check(screen);
        }
        shutdownRun();
        std::ostringstream out;
        out << "steps of seed " << seed << ":\n";
        for (int i = 0; i < m_steps.size(); ++i)
            out << "  " << (i + 1) << ". " << m_steps[i].toStdString() << "\n";
        if (m_failure.isEmpty()) {
            if (qEnvironmentVariableIsSet("FLUMORA_RANDOM_VERBOSE"))
                std::cout << out.str();
            return true;
        }
        out << "broken: " << m_failure.toStdString() << "\n";
        out << "again: FLUMORA_RANDOM_SEED=" << seed << " FLUMORA_RANDOM_RUNS=1 FLUMORA_RANDOM_STEPS="
            << done << " flumora_scenarios --gtest_filter='*ApplicationRandom*'";
        ADD_FAILURE() << out.str();
        return false;
    }

    // Half the sequences start on the store of an earlier run: a few levels won, some poorly.
    void storeEarlierRun()
    {
        const int results = 1 + pick(kLevels - 1);
        const QString difficulty = kDifficulties[pick(3)];
        QVariantList metrics;
        QStringList said;
        for (int i = 0; i < results; ++i) {
            const QString trophy = MetricCalculator::trophyIds().at(pick(5));
            const int score = trophy == MetricCalculator::NO_TROPHY ? 50 * pick(5) : 600 + 100 * pick(8);
            const QVariantMap result{{"score", score}, {"moves", 1 + pick(6)}, {"time", 2000 + 1000 * pick(20)},
                                     {"trophy", trophy}, {"pipes", 3}};
            metrics.append(result);
            m_ref.won(unsigned(i), result);
            m_ref.lastStored[std::size_t(i)] = result;
            said << text(result);
        }
        QVariantMap form = flumora::GameStateModel::getEmptyForm();
        form["levelMetrics"] = metrics;
        form["levelIndex"] = results;
        form["difficultyLevel"] = difficulty;
        storeRecord("profiles", {{"gameProfiles", QVariantMap{{"Player 1", form}}}, {"activeProfile", "Player 1"}});
        note("stored from an earlier run, on " + difficulty + ": " + said.join(", "));
    }

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    // One of the choices, each as likely as its weight.
    int weighted(std::initializer_list<int> weights)
    {
        return std::discrete_distribution<int>(weights.begin(), weights.end())(m_rng);
    }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_rng); }
    void note(const QString& what) { m_steps << what; }
    void fail(const QString& what)
    {
        if (m_failure.isEmpty())
            m_failure = what;
    }

    Screen step(Screen screen)
    {
        switch (screen) {
        case Screen::Title:
            return onTitle();
        case Screen::Level:
            return inLevel();
        case Screen::Summary:
            return onSummary();
        case Screen::Champion:
            return onChampion();
        case Screen::Lost:
            break;
        }
        fail("the game stood on no screen a player can act on");
        return Screen::Lost;
    }

    // --- the player's and the host's moves, by screen -------------------------------------------

    Screen onTitle()
    {
        const unsigned results = storedResultCount();
        enum { NewGame, Exit, QuitOrKill, Continue, TrophyRoom };
        switch (results > 0 ? weighted({2, 1, 1, 4, 3}) : weighted({4, 1, 1})) {
        case NewGame: {
            const int d = pick(3);
            note("new game on " + kDifficultyLabels[d]);
            press("start game");
            if (Application::hasSavedGame()) {
                press("start over");
                confirmTitleQuestion();
            } else {
                press("new game");
            }
            press(kDifficultyLabels[d]);
            m_ref.newGame();
            m_expectDifficulty = kDifficulties[d];
            m_expectLevel = 0;
            return settle();
        }
        case Exit:
            return hostExit();
        case QuitOrKill:
            return pick(2) ? quitFromTitle() : kill();
        case Continue: {
            note("continue");
            const QVariantMap stored = storedProgress();
            m_expectDifficulty = stored.value("difficultyLevel").toString();
            // The first level never won (that a kill has not lost); when all are, the level the
            // player stopped at.
            m_expectLevel = firstLevelNeverWon();
            if (!m_expectLevel) {
                const unsigned index = app().campaignStateModel()->levelIndex();
                m_expectLevel = index >= unsigned(kLevels) ? 0 : index;
            }
            press("start game");
            press("continue");
            return settle();
        }
        default: {
            // Any level the room shows open: one with a result, or the next one to play.
            const unsigned open = std::min(results, unsigned(kLevels - 1));
            const unsigned index = unsigned(pick(int(open) + 1));
            const int d = pick(3);
            note(QStringLiteral("trophy room: level %1 on %2").arg(index).arg(kDifficultyLabels[d]));
            chooseInTrophyRoom(index, kDifficulties[d]);
            m_expectLevel = index;
            m_expectDifficulty = kDifficulties[d];
            return settle();
        }
        }
    }

    Screen inLevel()
    {
        enum { Solve, Spill, Turn, Pause, Focus, Exit, Kill, LeaveWhileFlowing };
        switch (weighted({5, 1, 1, 2, 2, 1, 1, 1})) {
        case Solve: {
            // The level's solution is one turn of its pipe; more turns and waiting make worse results.
            const int extra = pick(4);
            const int wait = std::vector<int>{0, 6000, 12000, 30000}[std::size_t(pick(4))];
            note(QStringLiteral("solve it (%1 more turns, %2 s)").arg(2 * extra).arg(wait / 1000));
            turnTo(true, extra);
            advance(wait);
            return fastForward();
        }
        case Spill:
            note("spill");
            turnTo(false, 0);
            return fastForward();
        case Turn:
            note("turn the pipe, play on");
            turn();
            return Screen::Level;
        case Pause: {
            const bool resume = chance(0.5);
            note(resume ? "pause, resume" : "pause, main menu");
            if (!pressPause()) {
                fail("the pause button did not open the pause menu");
                return Screen::Lost;
            }
            return leavePauseMenu(resume);
        }
        case Focus: {
            const bool resume = chance(0.5);
            note(resume ? "focus lost and back, resume" : "focus lost and back, main menu");
            return loseFocus(resume);
        }
        case Exit:
            return hostExit();
        case Kill:
            return kill();
        default: {
            // Left while the liquid runs, its first points counted.
            const int how = pick(3);
            note(QStringLiteral("solve it, then %1 while the liquid runs")
                     .arg(QStringList{"lose focus and go to the main menu", "close the window", "kill the game"}[how]));
            turnTo(true, 0);
            clickOn(*app().gameUIOverlay()->fastForwardButton());
            m_finished = app().levelModel();
            advance(100 + 100 * pick(4));
            if (app().summaryScreen()->parent()) {
                note("  the liquid was at the drain already");
                return settle();
            }
            return how == 0 ? loseFocus(false) : how == 1 ? hostExit() : kill();
        }
        }
    }

    // Turns the pipe until it lies the way asked (the solution: across), then two more turns
    // (a full half circle) `extra` times.
    void turnTo(bool solved, int extra)
    {
        if ((m_turns % 2 == 1) != solved)
            turn();
        for (int i = 0; i < 2 * extra; ++i)
            turn();
    }

    void turn()
    {
        clickTile(1, 0);
        ++m_turns;
        advance(400);
    }

    Screen loseFocus(bool resume)
    {
        app().NWSetActivated(false);
        const bool paused = app().pauseMenu() != nullptr;
        app().NWSetActivated(true);
        if (!paused) {
            fail("losing focus in the middle of a level opened no pause menu");
            return Screen::Lost;
        }
        return leavePauseMenu(resume);
    }

    Screen onSummary()
    {
        enum { Next, Retry, MainMenu, Focus, Exit };
        switch (weighted({4, 2, 1, 1, 1, 1})) {
        case Next:
            note("summary: play next level");
            advanceNext();
            pressSummary("play next level");
            return leaveSummary();
        case Retry:
            note("summary: retry level");
            m_expectLevel = app().levelModel()->index;
            pressSummary("retry level");
            return leaveSummary();
        case MainMenu:
            note("summary: main menu");
            pressSummary("main menu");
            confirmQuestion();
            return leaveSummary();
        case Focus:
            note("summary: focus lost and back");
            return focusWithoutPause(Screen::Summary);
        case Exit:
            return hostExit();
        default:
            return kill();
        }
    }

    Screen onChampion()
    {
        enum { MainMenu, Focus, Exit };
        switch (weighted({3, 1, 1, 1})) {
        case MainMenu:
            note("champion: main menu");
            clickOn(*app().championScreen()->btnMenu());
            return settle();
        case Focus:
            note("champion: focus lost and back");
            return focusWithoutPause(Screen::Champion);
        case Exit:
            return hostExit();
        default:
            return kill();
        }
    }

    // The summary hides before whatever comes next.
    Screen leaveSummary()
    {
        if (!advanceUntil([&] { return !app().summaryScreen()->parent(); }))
            fail("the summary did not go");
        return settle();
    }

    void press(const QString& label)
    {
        if (!pressMenu(label))
            fail("the title's \"" + label + "\" did not come");
    }

    Screen leavePauseMenu(bool resume)
    {
        if (resume) {
            clickOn(*app().pauseMenu()->btnResume());
        } else {
            clickOn(*app().pauseMenu()->btnMenu());
            confirmQuestion();
        }
        return settle();
    }

    Screen focusWithoutPause(Screen screen)
    {
        app().NWSetActivated(false);
        const bool paused = app().pauseMenu() != nullptr;
        app().NWSetActivated(true);
        if (paused)
            fail("losing focus opened a pause menu where nothing is in play");
        return screen;
    }

    // The fast-forward button: the liquid runs to the drain, or out of the pipe's side.
    Screen fastForward()
    {
        clickOn(*app().gameUIOverlay()->fastForwardButton());
        m_finished = app().levelModel();
        m_expectLevel = app().levelModel()->index;
        return settle();
    }

    // After "play next level": the level after this one, unless the campaign ends.
    void advanceNext()
    {
        const unsigned next = app().levelModel()->index + 1;
        m_expectLevel = next < unsigned(kLevels) ? std::optional<unsigned>(next) : std::nullopt;
    }

    Screen hostExit()
    {
        note("window closed (host exit), game started again");
        app().NWRequestOSExit();
        checkStore(true);
        restart();
        return settle();
    }

    Screen quitFromTitle()
    {
        note("quit, game started again");
        press("quit");
        if (bridge().exitAppCalls != 1)
            fail("the title's quit did not end the game");
        checkStore(true);
        restart();
        return settle();
    }

    Screen kill()
    {
        note("game killed, started again");
        checkStore(false);
        m_ref.killed(storedResults());
        restart();
        return settle();
    }

    // --- waiting for a screen to act on --------------------------------------------------------

    // Goes on until a screen stands where the player can act, seeing the story pages and notices
    // through and answering the easier-difficulty offer at random.
    Screen settle()
    {
        Screen found = Screen::Lost;
        advanceUntil([&] {
            skipStoryIfShown();
            if (auto notice = shownModal("notifyModal")) {
                clickOn(*std::dynamic_pointer_cast<flumora::AbstractModalDialog>(notice)->getButtonList().at(0));
                return false;
            }
            if (auto award = shownModal("awardModal")) {
                clickOn(*std::dynamic_pointer_cast<flumora::AbstractModalDialog>(award)->getButtonList().at(0));
                return false;
            }
            if (auto offer = std::dynamic_pointer_cast<flumora::InGameDifficultyModal>(shownModal("difficultyChange"))) {
                const bool yes = chance(0.6), levelOnly = yes && chance(0.5);
                note(yes ? (levelOnly ? "  offer of easy: yes, this level only" : "  offer of easy: yes")
                         : "  offer of easy: no");
                if (levelOnly)
                    clickOn(*offer->levelOnlyCheckbox());
                clickOn(*offer->getButtonList().at(yes ? 0 : 1));
                return false;
            }
            watchLevel();
            found = standing();
            return found != Screen::Lost;
        });
        if (found == Screen::Level)
            levelStarted();
        return found;
    }

    Screen standing() const
    {
        const auto& summary = app().summaryScreen();
        if (summary->parent() == app().gameLayer().get() && summary->visible() && summary->acceptsPresses())
            return Screen::Summary;
        // Its "Main Menu" answers from the start, before it has faded in.
        if (app().championScreen())
            return Screen::Champion;
        if (menuButtonStandingNow("start game"))
            return Screen::Title;
        const auto& model = app().levelModel();
        const auto& hud = *app().gameUIOverlay();
        if (model && model != m_finished.lock() && model->isStarted && !model->isPaused && !app().pauseMenu() &&
            hud.visible() && hud.alpha() >= 1 && hud.pauseButton()->alpha() >= 1 && hud.pauseButton()->visible())
            return Screen::Level;
        return Screen::Lost;
    }

    runtime::DisplayObjectPtr shownModal(const QString& name) const
    {
        auto modal = flumora::UIManager::getInstance().getModal(name);
        return modal && modal->parent() ? modal : nullptr;
    }

    // Listens to each new level's controller for its win, to know the result it produced.
    void watchLevel()
    {
        const auto& controller = app().levelController();
        if (!controller || controller == m_watched.lock())
            return;
        m_watched = controller;
        m_turns = 0;
        const unsigned level = app().levelModel()->index;
        controller->on<flumora::GameEvent>(flumora::GameEvent::LEVEL_WIN, [this, level](flumora::GameEvent& e) {
            const flumora::MetricCalculatorResult r = e.scoreResult.value_or(flumora::MetricCalculatorResult(e.trophyId));
            const QVariantMap result{{"score", r.score}, {"moves", e.levelMoves}, {"time", e.timeUsed},
                                     {"trophy", r.trophyId}, {"pipes", e.pipesFilled}};
            note("  won level " + QString::number(level) + ": " + text(result));
            m_ref.won(level, result);
        });
    }

    // A level has started: the one expected, on the difficulty expected.
    void levelStarted()
    {
        const auto& model = *app().levelModel();
        if (m_expectLevel && model.index != *m_expectLevel)
            fail(QStringLiteral("level %1 started where level %2 was due").arg(model.index).arg(*m_expectLevel));
        m_expectLevel.reset();
        if (!m_expectDifficulty.isEmpty() && model.getDifficultyLevel() != m_expectDifficulty)
            fail("the level plays on " + model.getDifficultyLevel() + ", not on " + m_expectDifficulty);
        m_expectDifficulty.clear();
        const flumora::GameStateModel& campaign = *app().campaignStateModel();
        if (app().isIndexSavable()) {
            const QString stored = app().hasRevertDifficulty() ? DifficultyLevel::EASY : campaign.savableDifficulty;
            if (model.getDifficultyLevel() != stored)
                fail("the level plays on " + model.getDifficultyLevel() + " while " + campaign.savableDifficulty +
                     " is what the next save stores");
        }
    }

    // --- the checks -----------------------------------------------------------------------------

    std::vector<std::optional<QVariantMap>> storedResults() const
    {
        std::vector<std::optional<QVariantMap>> out(kLevels);
        const QVariantList metrics = storedProgress().value("levelMetrics").toList();
        for (int i = 0; i < kLevels && i < metrics.size(); ++i)
            if (!flumora::GameStateModel::isMetricEmpty(metrics[i]))
                out[i] = record(metrics[i]);
        return out;
    }

    unsigned storedResultCount() const
    {
        const auto results = storedResults();
        return unsigned(std::count_if(results.begin(), results.end(), [](const auto& r) { return r.has_value(); }));
    }

    std::optional<unsigned> firstLevelNeverWon() const
    {
        for (unsigned i = 0; i < unsigned(kLevels); ++i)
            if (!m_ref.owed[i])
                return i;
        return std::nullopt;
    }

    // The store against the reference; `complete`: right after an exit that saves everything.
    void checkStore(bool complete)
    {
        const auto stored = storedResults();
        const QVariantMap progress = storedProgress();
        const QVariantList metrics = progress.value("levelMetrics").toList();
        if (metrics.size() > kLevels)
            fail(QStringLiteral("the store holds %1 results for %2 levels").arg(metrics.size()).arg(kLevels));
        for (int i = 0; i < kLevels; ++i) {
            const auto& r = stored[i];
            if (r && std::find(m_ref.wins[i].begin(), m_ref.wins[i].end(), *r) == m_ref.wins[i].end())
                fail(QStringLiteral("level %1 stored %2, which no finished play of it made").arg(i).arg(text(*r)));
            if (const auto& last = m_ref.lastStored[i]; last && (!r || MetricCalculator::isSecondBetter(*r, *last)))
                fail(QStringLiteral("level %1: the stored %2 was replaced by %3")
                         .arg(i)
                         .arg(text(*last))
                         .arg(r ? text(*r) : QStringLiteral("nothing")));
            if (complete && r != m_ref.owed[i])
                fail(QStringLiteral("level %1 stores %2 after the exit; its best win is %3")
                         .arg(i)
                         .arg(r ? text(*r) : QStringLiteral("nothing"))
                         .arg(m_ref.owed[i] ? text(*m_ref.owed[i]) : QStringLiteral("none")));
            m_ref.lastStored[i] = r;
        }
        const unsigned index = progress.value("levelIndex").toUInt();
        for (unsigned i = 0; i < std::min(index, unsigned(kLevels)); ++i)
            if (!stored[i])
                fail(QStringLiteral("the stored index %1 passes level %2, which has no result").arg(index).arg(i));
    }

    // Nothing stays on the display that its screen no longer owns.
    void checkDisplay(Screen screen)
    {
        std::vector<const runtime::DisplayObject*> owned;
        auto own = [&](const auto& ptr) {
            if (ptr)
                owned.push_back(ptr.get());
        };
        switch (screen) {
        case Screen::Title:
            own(app().titleScreen());
            break;
        case Screen::Level:
            own(app().levelView());
            break;
        case Screen::Summary:
            own(app().levelView());
            own(app().summaryScreen());
            break;
        case Screen::Champion:
            own(app().levelView());
            own(app().championScreen());
            break;
        case Screen::Lost:
            return;
        }
        for (const auto& child : app().gameLayer()->children())
            if (std::find(owned.begin(), owned.end(), child.get()) == owned.end())
                fail(QStringLiteral("something stays on the game layer that its screen no longer owns (%1)")
                         .arg(QString::fromUtf8(typeid(*child).name())));
        for (const QString& name : kModalNames)
            if (shownModal(name))
                fail("the dialog \"" + name + "\" stays on the display");
        if (screen == Screen::Title) {
            if (app().levelModel() || app().levelView() || app().championScreen())
                fail("the title shows while a level or the champion screen is still held");
            const auto& hud = *app().gameUIOverlay();
            if (hud.visible() && hud.alpha() > 0)
                fail("the in-game HUD shows on the title");
        }
    }

    void check(Screen screen)
    {
        if (screen == Screen::Lost) {
            fail("the game stood on no screen a player can act on");
            return;
        }
        checkStore(false);
        checkDisplay(screen);
    }

    std::mt19937 m_rng;
    QStringList m_steps;
    Reference m_ref;
    QString m_failure;
    std::optional<unsigned> m_expectLevel;
    QString m_expectDifficulty;
    std::weak_ptr<flumora::LevelModel> m_finished;
    std::weak_ptr<flumora::LevelController> m_watched;
    int m_turns = 0; // of the pipe of the level in play
};

constexpr int kLanes = 2;

TEST_P(ApplicationRandom, PlayAndExitInAnyOrderKeepsTheStoredProgressTrue)
{
    const int runs = envNumber("FLUMORA_RANDOM_RUNS", kLanes);
    const int first = envNumber("FLUMORA_RANDOM_SEED", 1);
    const int steps = envNumber("FLUMORA_RANDOM_STEPS", 24);
    for (int seed = first + GetParam(); seed < first + runs; seed += kLanes)
        if (!runSequence(unsigned(seed), steps))
            break;
}

INSTANTIATE_TEST_SUITE_P(Lanes, ApplicationRandom, ::testing::Range(0, kLanes));
