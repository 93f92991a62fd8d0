#pragma once
#include "flumora/Application.h"
#include "flumora/Config.h"
#include "flumora/GameStateModel.h"
#include "flumora/display/GameUIOverlay.h"
#include "flumora/display/LevelInfoScreen.h"
#include "flumora/display/LevelView.h"
#include "flumora/display/PauseMenu.h"
#include "flumora/display/SummaryScreen.h"
#include "flumora/display/TitleScreen.h"
#include "flumora/display/ui/QuestionModal.h"
#include "flumora/level/LevelController.h"
#include "flumora/level/LevelModel.h"
#include "flumora/ui/UIManager.h"
#include "runtime/Stage.h"
#include "support/FakeHostBridge.h"
#include "support/QtPrinters.h"
#include "vozevozeruvu/display/Asset.h"
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace apptest {

// The real application started through the preloader on a stage with the manual clock, against a
// store in a temporary folder. restart() ends the run (stage and all) and starts a new one on the
// same store, as a second launch of the program would.
class ApplicationHarness : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the program at that stage frame rate: the preloader hands over on its first frame.
    void launch(double framesPerSecond = 30);
    void restart();
    // Ends the run without starting another.
    void shutdownRun();

    flumora::Application& app() const;
    runtime::Stage& stage() const { return *m_stage; }
    // The host: it catches Escape, as the game's own shell does.
    testsupport::FakeHostBridge& bridge() const { return *m_bridge; }
    QString storeDir() const { return m_dir.path(); }

    // Plays the game with a level file of its own (written to the store folder) instead of the
    // embedded campaign.
    void useLevels(const QString& xml);
    // Writes a stored record straight into the store, as an earlier run would have left it.
    void storeRecord(const QString& key, const QVariantMap& form);
    // What the store holds under the key (read from the file, as the next launch would).
    std::optional<QVariantMap> stored(const QString& key) const;
    QVariantMap storedProgress() const;

    void advance(double ms) { m_stage->advance(ms); }
    // Advances in frames until the condition holds; false after `maxMs` without it.
    bool advanceUntil(const std::function<bool()>& condition, double maxMs = 30000);
    void clickOn(const runtime::DisplayObject& object);
    void clickAt(double x, double y);

    // The title's menu: waits for the buttons to stand, then presses the entry with this label.
    bool pressMenu(const QString& label);
    // Waits until the title's entry with this label stands at its place; null when it does not come.
    flumora::TextButton* standingMenuButton(const QString& label);
    // The title's entry with this label when it stands at its place now; null otherwise.
    flumora::TextButton* menuButtonStandingNow(const QString& label) const;
    // From the title on a first launch to a new game on "casual (normal)".
    void startNewGame(const QString& difficultyLabel = QStringLiteral("casual (normal)"));
    // Waits until the level's tiles stand and its controller has started; a story page on the
    // way is skipped as soon as its skip button shows.
    bool waitForLevelStart();
    // Presses a story page's skip button when it shows; true when it was pressed.
    bool skipStoryIfShown();
    // Answers every step of the running level's tutorial as a player would: a tap where the step
    // waits for nothing, otherwise the turn, swap or drag it asks for. False when a step does not
    // move on.
    bool answerTutorial();
    // Clicks the tile at column x, row y of the level in play.
    void clickTile(int x, int y);
    // Waits for the summary's buttons and presses one ("play next level", "retry level", "main menu").
    bool pressSummary(const QString& which);
    // Answers the summary's or pause menu's question with "yes".
    void confirmQuestion();
    // The level controller reports a win with this trophy and score, or a leak, as the level's
    // play would (for levels whose liquid never starts on its own during a test).
    void reportWin(const QString& trophy, int score);
    void reportLeak();
    // Waits for the summary and presses one of its buttons.
    bool winAndChoose(const QString& trophy, int score, const QString& choice);
    // Answers the title's new-game question with "yes".
    void confirmTitleQuestion();
    // Presses the HUD's pause button once it answers; true when the pause menu opened.
    bool pressPause();
    // Whether the level banner shows these two lines now.
    bool bannerShows(const QString& title, const QString& description) const;
    // Sends a choice to the title as its menu would, once the title is up and its profile known.
    void titleAction(const QString& action);
    // Stores Player 1 with a result of that trophy on each of the first `results` levels, at
    // the next one; `fields` replaces fields of the progress record (difficulty, awards ...).
    void storeProgressAt(int results, const QString& trophy = QStringLiteral("SilverTrophy"),
                         const QVariantMap& fields = {});
    // From the title: "start game", "continue", until the level has started.
    void continueGame();
    // Deletes the store file and the save kept before it, so that a test sees exactly what the
    // next save writes.
    void removeStore();
    // From the title: the trophy room, and in it the level with that index on that difficulty.
    void chooseInTrophyRoom(unsigned index, const QString& difficulty);
    // Pause, the pause menu's "main menu" and its "yes"; true once the title is back.
    bool leaveThroughPauseMenu();
    // Waits for the easier-difficulty offer and answers it; false when it does not come.
    bool answerDifficultyOffer(bool yes, bool levelOnly);
    // The level controller reports points gained, as the liquid's filling would.
    void scorePoints(int points);

    std::unique_ptr<vozevozeruvu::Asset> m_levels;

private:
    QTemporaryDir m_dir;
    std::shared_ptr<runtime::Stage> m_stage;
    std::shared_ptr<testsupport::FakeHostBridge> m_bridge;
    runtime::DisplayObjectPtr m_preloader;
    // The level last won or lost, which waitForLevelStart() does not count as started.
    std::weak_ptr<flumora::LevelModel> m_finishedLevel;
};

// Everything the program logs while it lives (the previous handler is back when it goes).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    static QStringList& lines();
    // Whether a line holds that text.
    bool has(const QString& part) const;

private:
    QtMessageHandler m_previous;
};

// Writes a record into the game's store in that folder, as an earlier run would have left it.
bool writeStoredRecord(const QString& directory, const QString& key, const QVariantMap& form);

// A level file of one-row puzzles: a source, one straight pipe standing the wrong way (a click
// turns it) and a drain. Left alone the liquid leaks into the pipe's side.
QString turnOneLevels(int count, unsigned startDelay = 1);

} // namespace apptest
