/*
 * Runs the whole application inside a test, on a stage whose frames the test advances by hand and
 * with a fake host bridge. Tests may plant records or levels first; launch() then builds the stage
 * and lets the preloader create the application. The helpers after that wait, frame by frame,
 * until a screen is ready and then press it through pointer input, or send the event straight to
 * the controller or screen. Saved records live in a directory that outlasts restart(), so a second
 * run finds what the first one left. Log capture and a maker of simple level files complete the
 * set.
 */
#include "support/ApplicationHarness.h"
#include "flumora/AppContext.h"
#include "flumora/Preloader.h"
#include "flumora/display/StoryScreen.h"
#include "flumora/display/SummaryScreen.h"
#include "flumora/display/TitleScreen.h"
#include "flumora/display/LevelView.h"
#include "flumora/display/PauseMenu.h"
#include "flumora/display/entities/Tile.h"
#include "flumora/display/ui/CheckboxControl.h"
#include "flumora/display/ui/InGameDifficultyModal.h"
#include "flumora/display/ui/TrophyRoomModal.h"
#include "flumora/events/GameEvent.h"
#include "flumora/events/ScoreEvent.h"
#include "flumora/events/UIEvent.h"
#include "flumora/display/ui/MouseCursor.h"
#include "flumora/display/ui/QuestionModal.h"
#include "flumora/level/LevelModel.h"
#include "runtime/Random.h"
#include "support/PointerInput.h"
#include "vozevozeruvu/savestate/SOSaveStateManagerImpl.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include <QFile>
#include <algorithm>
#include <cmath>

namespace apptest {

using flumora::Application;

namespace {
// Records planted or read by the harness go under this name, so it has to be put together the same
// way as the application's own store name.
const QString kStoreName = Application::APP_ID + Application::VERSION;

// A record saved as it is: what an earlier run left in the store.
class RawRecord : public vozevozeruvu::StateSaveable {
public:
    explicit RawRecord(QVariantMap form) : m_form(std::move(form)) {}
    QVariantMap toExternalForm() const override { return m_form; }
    void loadExternalForm(const QVariantMap& form) override { m_form = form; }

private:
    QVariantMap m_form;
};

// Bounds are taken in stage coordinates, so the point can go to PointerInput as it is: a left edge
// of 100 and a width of 40 give x 120.
runtime::Point centreOf(const runtime::DisplayObject& object, const runtime::Stage& stage)
{
    const runtime::Rect b = object.getBounds(&stage);
    return runtime::Point(b.x() + b.width() / 2, b.y() + b.height() / 2);
}
} // namespace

// The store is pointed at this test's own directory before an application exists, and what an
// earlier test left in the application's static state is cleared.
void ApplicationHarness::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    vozevozeruvu::SOSaveStateManagerImpl::setStorageDirectory(m_dir.path());
    Application::resetForTests();
    Application::setCampaignLevels(nullptr);
}

// The run ends first, while its levels and bridge factory are still set. Both settings are static
// and would outlast this object, and the levels pointer refers to an asset that m_levels owns.
void ApplicationHarness::TearDown()
{
    shutdownRun();
    Application::setCampaignLevels(nullptr);
    Application::setBridgeFactory(nullptr);
    vozevozeruvu::SOSaveStateManagerImpl::setStorageDirectory(QString());
}

void ApplicationHarness::launch(double framesPerSecond)
{
    // The same seed at each launch makes the run's random choices repeat, so a test sees the same
    // game each time.
    runtime::Random::seed(12345);
    m_stage = std::make_shared<runtime::Stage>(800, 600);
    m_stage->setVisibleRect(flumora::AppContext::screenRect());
    m_stage->setFrameRate(framesPerSecond);
    m_bridge = std::make_shared<testsupport::FakeHostBridge>();
    m_bridge->escapeCaught = true;
    // The factory has to be in place before the frame below, in which the preloader creates the
    // application.
    Application::setBridgeFactory(testsupport::FakeHostBridge::factoryFor(m_bridge));
    m_preloader = std::make_shared<flumora::Preloader>(
        [] { return std::static_pointer_cast<runtime::DisplayObject>(std::make_shared<Application>()); });
    m_stage->addChild(m_preloader);
    m_stage->runFrame();
    ASSERT_NE(Application::getInstance(), nullptr) << "the preloader hands over on its first frame";
}

// TearDown calls this even if launch() never ran, hence the null check on the stage. The output
// scale has to be put back while the stage still exists. The bridge is not dropped here: it stays
// readable until the next launch replaces it.
void ApplicationHarness::shutdownRun()
{
    m_preloader.reset();
    // Pictures kept for the whole run (the libraries' caches) go back to a pixel a unit.
    if (m_stage)
        m_stage->setOutputScale(1);
    m_stage.reset(); // ends every timer and tween of the run
    Application::resetForTests();
    flumora::MouseCursor::reset();
    vozevozeruvu::SoundManager::getInstance().stopMusic();
    vozevozeruvu::SoundManager::getInstance().stopAllSounds();
}

// The store directory and the levels set by useLevels stay as they are. The new run has launch()'s
// default frame rate, whatever rate the last one had.
void ApplicationHarness::restart()
{
    shutdownRun();
    launch();
}

// Dereferences the instance without a check, so it may be used only between launch() and
// shutdownRun().
Application& ApplicationHarness::app() const
{
    return *Application::getInstance();
}

// The application gets a raw pointer to the asset, so m_levels has to keep it alive until TearDown
// clears the setting. The file is closed before that, so its whole text is on disk when it is
// read.
void ApplicationHarness::useLevels(const QString& xml)
{
    const QString path = m_dir.filePath(QStringLiteral("levels.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(xml.toUtf8());
    file.close();
    m_levels = std::make_unique<vozevozeruvu::Asset>();
    m_levels->name = QStringLiteral("TestLevels");
    m_levels->kind = vozevozeruvu::Asset::Kind::Text;
    m_levels->path = path;
    Application::setCampaignLevels(m_levels.get());
}

namespace {
// Qt takes a plain function as its message handler, with no object attached, which is why the
// lines are kept in a static list.
void keepLine(QtMsgType, const QMessageLogContext&, const QString& message)
{
    LogCapture::lines().append(message);
}
} // namespace

// While a capture lives, messages go into the list and are not passed on to the previous handler.
// The list is shared, so a second capture made inside a first one empties the first one's lines.
LogCapture::LogCapture() : m_previous(qInstallMessageHandler(keepLine))
{
    lines().clear();
}

// Puts back the handler found at construction, so nested captures must end in the reverse order of
// their making.
LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
}

QStringList& LogCapture::lines()
{
    static QStringList all;
    return all;
}

bool LogCapture::has(const QString& part) const
{
    return std::any_of(lines().cbegin(), lines().cend(), [&part](const QString& line) { return line.contains(part); });
}

bool writeStoredRecord(const QString& directory, const QString& key, const QVariantMap& form)
{
    return vozevozeruvu::SOSaveStateManagerImpl::create(kStoreName, directory)->saveState(RawRecord(form), key);
}

void ApplicationHarness::storeRecord(const QString& key, const QVariantMap& form)
{
    ASSERT_TRUE(writeStoredRecord(m_dir.path(), key, form));
}

std::optional<QVariantMap> ApplicationHarness::stored(const QString& key) const
{
    return vozevozeruvu::SOSaveStateManagerImpl::create(kStoreName, m_dir.path())->storedForm(key);
}

// Follows the name in activeProfile to its entry in gameProfiles. A missing key gives an empty
// value at each step, so an absent record or an unknown profile comes back as an empty map, not as
// a failure.
QVariantMap ApplicationHarness::storedProgress() const
{
    const auto profiles = stored(QStringLiteral("profiles"));
    if (!profiles)
        return {};
    const QString active = profiles->value(QStringLiteral("activeProfile")).toString();
    return profiles->value(QStringLiteral("gameProfiles")).toMap().value(active).toMap();
}

// The condition is tested before each frame, so one that already holds costs no frame. With a
// frame interval of 25 ms and maxMs 50 the loop runs at 0, 25 and 50, three frames, and the last
// test sees the result of the third. Conditions may act as well as look: some callers press or
// store something in them.
bool ApplicationHarness::advanceUntil(const std::function<bool()>& condition, double maxMs)
{
    for (double t = 0; t <= maxMs; t += m_stage->frameInterval()) {
        if (condition())
            return true;
        m_stage->runFrame();
    }
    return condition();
}

void ApplicationHarness::clickAt(double x, double y)
{
    testsupport::PointerInput::click(*m_stage, x, y);
}

// The press goes by position, to the centre of the object's bounds, so the object has to be in
// place before the call.
void ApplicationHarness::clickOn(const runtime::DisplayObject& object)
{
    const runtime::Point p = centreOf(object, *m_stage);
    clickAt(p.x(), p.y());
}

flumora::TextButton* ApplicationHarness::menuButtonStandingNow(const QString& label) const
{
    const flumora::TitleScreen* title = app().titleScreen().get();
    if (!title || title->waitProfileLatched())
        return nullptr;
    // The resting place is worked back from the column's right edge. With buttonRight 700 and a
    // right bound of 150.4 in the button itself it is floor(549.6) = 549, and x must lie within
    // one unit of that.
    for (const auto& b : title->buttons())
        // Standing: at its place on the column (not waiting off screen for its slide), not
        // moving and not fading.
        if (b && b->getLabel() == label && !runtime::Tween::isTweening(b.get()) && b->alpha() >= 1 &&
            std::abs(b->x() - std::floor(title->buttonRight() - b->getBounds().right())) < 1)
            return b.get();
    return nullptr;
}

// The condition also stores the button it finds. The pointer is a raw one to a button of the title
// screen, so use it at once; null means that none stood in time.
flumora::TextButton* ApplicationHarness::standingMenuButton(const QString& label)
{
    flumora::TextButton* button = nullptr;
    if (!advanceUntil([&] { return (button = menuButtonStandingNow(label)) != nullptr; }))
        return nullptr;
    // A button that stands can still be within its last frame of tweening; one more frame.
    m_stage->runFrame();
    return button;
}

// True says that the button was found and clicked, not that the click led anywhere.
bool ApplicationHarness::pressMenu(const QString& label)
{
    flumora::TextButton* button = standingMenuButton(label);
    if (!button)
        return false;
    clickOn(*button);
    return true;
}

// Each press waits for its own button to stand, so the change from one menu to the next needs no
// wait here. A failed assertion leaves this function alone; the calling test goes on.
void ApplicationHarness::startNewGame(const QString& difficultyLabel)
{
    ASSERT_TRUE(pressMenu(QStringLiteral("start game")));
    ASSERT_TRUE(pressMenu(QStringLiteral("new game")));
    ASSERT_TRUE(pressMenu(difficultyLabel));
}

bool ApplicationHarness::waitForLevelStart()
{
    // A level that has just been won or lost still stands ready until the next one is made.
    return advanceUntil([&] {
        // Done at each check, since a story can come up at any frame of the wait and would hold
        // back the level.
        skipStoryIfShown();
        const auto& model = app().levelModel();
        // Neither side ordered before the other means that both share one control block, so this
        // is the level already finished. Nothing is dereferenced, and an empty m_finishedLevel
        // matches no model.
        const bool finished = model && !m_finishedLevel.owner_before(model) && !model.owner_before(m_finishedLevel);
        return model && model->isReady && !finished;
    });
}

// The button must be visible and have a parent before it counts as shown. False means that nothing
// was clicked.
bool ApplicationHarness::skipStoryIfShown()
{
    const auto& story = app().storyScreen();
    if (!story || !story->btnSkip() || !story->btnSkip()->visible() || !story->btnSkip()->parent())
        return false;
    clickOn(*story->btnSkip());
    return true;
}

// Performs the action that each tutorial step waits for until the level starts. The limit of 30
// steps and the timed waits make a tutorial that hangs return false instead of looping on.
bool ApplicationHarness::answerTutorial()
{
    for (int steps = 0; steps < 30; ++steps) {
        flumora::LevelModel& model = *app().levelModel();
        flumora::LevelView& view = *app().levelView();
        if (!advanceUntil([&] { return model.isStarted || view.tutorial(); }, 5000))
            return false;
        if (model.isStarted)
            return true;
        // The step on display is the one handed out last (the model no longer counts the last
        // step as active, so it is read from the list).
        const flumora::TutorialMsgDef step = model.tutorialMessages.value(qsizetype(model.tutorialMsgIndex) - 1);
        // Kept so that the wait at the end of the loop can tell the next step's bubble from this
        // one.
        const auto shown = view.tutorial();
        advance(900); // the bubbles grow in
        // The tile is dereferenced unchecked, so a cell named by a tutorial step must hold one.
        auto centre = [&](const QPointF& cell) { return centreOf(*model.getTileByPosition(cell), *m_stage); };
        if (!step.waitForDragTiles.isEmpty()) {
            const runtime::Point from = centre(step.waitForDragTiles.value(0));
            const runtime::Point to = centre(step.waitForDragTiles.value(1));
            testsupport::PointerInput::drag(*m_stage, from.x(), from.y(), to.x(), to.y());
        } else if (step.waitForSelectTile) {
            const runtime::Point p = centre(*step.waitForSelectTile);
            clickAt(p.x(), p.y());
        } else if (!step.waitForSwapTiles.isEmpty()) {
            for (const QPointF& cell : step.waitForSwapTiles) {
                // Worked out anew for each cell, after the click before it, so a tile that this
                // click moved is not looked up too early.
                const runtime::Point p = centre(cell);
                clickAt(p.x(), p.y());
            }
        } else {
            clickAt(400, 300); // the tap catcher covers the design area
        }
        if (!advanceUntil([&] { return model.isStarted || view.tutorial() != shown; }, 5000))
            return false;
    }
    return false;
}

void ApplicationHarness::clickTile(int x, int y)
{
    const auto tile = app().levelModel()->getTileByPosition(QPoint(x, y));
    ASSERT_TRUE(tile) << "no tile at " << x << "," << y;
    clickOn(*tile);
}

// Any choice other than the two labels named below presses the menu button, a misspelt one
// included.
bool ApplicationHarness::pressSummary(const QString& which)
{
    flumora::SummaryScreen& summary = *app().summaryScreen();
    // Noted before the press, so that a following waitForLevelStart does not take this finished
    // level for the next one.
    m_finishedLevel = app().levelModel();
    if (!advanceUntil([&] { return summary.parent() && summary.acceptsPresses(); }))
        return false;
    if (which == QLatin1String("play next level"))
        clickOn(*summary.btnContinue());
    else if (which == QLatin1String("retry level"))
        clickOn(*summary.btnRetry());
    else
        clickOn(*summary.btnMenu());
    return true;
}

// Looks at the summary screen first and at the pause menu second, so one call serves both. Button
// 0 is the one that agrees.
void ApplicationHarness::confirmQuestion()
{
    std::shared_ptr<flumora::QuestionModal> question;
    ASSERT_TRUE(advanceUntil([&] {
        question = app().summaryScreen()->question();
        if (!question && app().pauseMenu())
            question = app().pauseMenu()->question();
        return question != nullptr;
    }));
    clickOn(*question->getButtonList().at(0));
}

void ApplicationHarness::confirmTitleQuestion()
{
    ASSERT_TRUE(advanceUntil([&] { return app().titleScreen() && app().titleScreen()->question(); }));
    clickOn(*app().titleScreen()->question()->getButtonList().at(0));
}

// Reports the win to the level controller without playing the level. It waits for a started level
// first, so two calls in a row finish two different levels.
void ApplicationHarness::reportWin(const QString& trophy, int score)
{
    ASSERT_TRUE(waitForLevelStart());
    flumora::GameEvent win(flumora::GameEvent::LEVEL_WIN, flumora::MetricCalculatorResult(trophy, score, 0, score, 0),
                           trophy, 3, 4000, 3);
    // Read before the dispatch, while the model is still that of the level being won.
    m_finishedLevel = app().levelModel();
    app().levelController()->dispatchEvent(win);
}

void ApplicationHarness::reportLeak()
{
    ASSERT_TRUE(waitForLevelStart());
    flumora::GameEvent fail(flumora::GameEvent::LEVEL_FAIL);
    m_finishedLevel = app().levelModel();
    app().levelController()->dispatchEvent(fail);
}

// If an assertion fails in reportWin, that function returns and the summary press is still tried.
bool ApplicationHarness::winAndChoose(const QString& trophy, int score, const QString& choice)
{
    reportWin(trophy, score);
    return pressSummary(choice);
}

// The overlay and its button fade separately, so both must be at full alpha. The result tells
// whether the pause menu exists as soon as the click returns.
bool ApplicationHarness::pressPause()
{
    const auto& hud = *app().gameUIOverlay();
    if (!advanceUntil([&] { return hud.alpha() >= 1 && hud.visible() && hud.pauseButton()->alpha() >= 1; }))
        return false;
    clickOn(*hud.pauseButton());
    return app().pauseMenu() != nullptr;
}

// The banner holds its texts as pictures, so they cannot be read back. A second banner is drawn
// with the expected texts and the images are compared, which makes any difference in text or
// drawing a mismatch.
bool ApplicationHarness::bannerShows(const QString& title, const QString& description) const
{
    const auto& banner = app().levelInfo();
    if (!banner || !banner->bmpTitle() || !banner->bmpDescription())
        return false;
    auto reference = std::make_shared<flumora::LevelInfoScreen>();
    reference->show(title, description, 0);
    const bool same = banner->bmpTitle()->bitmapData()->image() == reference->bmpTitle()->bitmapData()->image() &&
                      banner->bmpDescription()->bitmapData()->image() ==
                          reference->bmpDescription()->bitmapData()->image();
    reference->shutdown();
    return same;
}

// Sends the event a menu button would lead to, without a click, so the button need not be on
// display. The wait covers the time in which the title still waits for its profile.
void ApplicationHarness::titleAction(const QString& action)
{
    ASSERT_TRUE(advanceUntil([&] { return app().titleScreen() && !app().titleScreen()->waitProfileLatched(); }));
    flumora::UIEvent event(flumora::UIEvent::BUTTON_SELECT, false, false, action);
    app().titleScreen()->dispatchEvent(event);
}

// Plants a profile that has finished the first levels: results 3 gives metrics for levels 0 to 2
// and a levelIndex of 3, the next one to play. The whole profiles record is replaced.
void ApplicationHarness::storeProgressAt(int results, const QString& trophy, const QVariantMap& fields)
{
    QVariantList metrics;
    for (int i = 0; i < results; ++i)
        metrics.append(QVariantMap{{"score", 500}, {"moves", 2}, {"time", 3000}, {"trophy", trophy}, {"pipes", 3}});
    QVariantMap form = flumora::GameStateModel::getEmptyForm();
    form["levelMetrics"] = metrics;
    form["levelIndex"] = results;
    // Applied last, so a field given by the test wins over the metrics and the index set above.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        form[it.key()] = it.value();
    storeRecord("profiles", QVariantMap{{"gameProfiles", QVariantMap{{"Player 1", form}}}, {"activeProfile", "Player 1"}});
}

void ApplicationHarness::continueGame()
{
    ASSERT_TRUE(pressMenu("start game"));
    ASSERT_TRUE(pressMenu("continue"));
    ASSERT_TRUE(waitForLevelStart());
}

// The previous file goes too, or old progress would remain in the directory. A file that does not
// exist is no error here.
void ApplicationHarness::removeStore()
{
    const auto store = vozevozeruvu::SOSaveStateManagerImpl::create(kStoreName, m_dir.path());
    QFile::remove(store->filePath());
    QFile::remove(store->previousFilePath());
}

// The trophy room has to exist as soon as the title action returns; no frame is run in between.
void ApplicationHarness::chooseInTrophyRoom(unsigned index, const QString& difficulty)
{
    titleAction("trophyRoom");
    ASSERT_TRUE(app().trophyRoom());
    flumora::UIEvent chosen(flumora::UIEvent::BUTTON_SELECT, false, false, "levelSelect");
    chosen.params = QVariantMap{{"index", index}, {"difficulty", difficulty}};
    app().trophyRoom()->dispatchEvent(chosen);
}

// Ends when the title exists and the pause menu is gone, so the caller can press the title's
// buttons next.
bool ApplicationHarness::leaveThroughPauseMenu()
{
    if (!pressPause())
        return false;
    clickOn(*app().pauseMenu()->btnMenu());
    confirmQuestion();
    return advanceUntil([&] { return app().titleScreen() && !app().pauseMenu(); });
}

// An offer counts as open once it has a parent; a missing modal or one of another class casts to
// null and the wait goes on.
bool ApplicationHarness::answerDifficultyOffer(bool yes, bool levelOnly)
{
    std::shared_ptr<flumora::InGameDifficultyModal> offer;
    if (!advanceUntil([&] {
            offer = std::dynamic_pointer_cast<flumora::InGameDifficultyModal>(
                flumora::UIManager::getInstance().getModal("difficultyChange"));
            return offer && offer->parent();
        }))
        return false;
    // The checkbox comes before the answer, because the answer closes the offer. Button 0 is yes
    // and button 1 is no.
    if (levelOnly)
        clickOn(*offer->levelOnlyCheckbox());
    clickOn(*offer->getButtonList().at(yes ? 0 : 1));
    return !offer->parent();
}

void ApplicationHarness::scorePoints(int points)
{
    flumora::ScoreEvent gain(flumora::ScoreEvent::GAIN_SCORE, points);
    app().levelController()->dispatchEvent(gain);
}

// Makes levels that one turn solves: a source, a straight pipe that can rotate and a drain in a
// single row. The index counts from 0 and the title from 1, so a count of 2 gives index 0 as
// "Level 1" and index 1 as "Level 2". A count of 0 gives a game without levels.
QString turnOneLevels(int count, unsigned startDelay)
{
    QString levels;
    for (int i = 0; i < count; ++i) {
        levels += QStringLiteral(R"(
    <level index="%1">
      <title>Level %2</title>
      <description>Turn the pipe</description>
      <levelData>
        <backgroundId>DaySky</backgroundId>
        <startDelay>%3</startDelay>
        <liquidSpeed>100</liquidSpeed>
        <liquidColor>BLUE</liquidColor>
        <rotaterColor>YELLOW</rotaterColor>
        <moverColor>GREEN</moverColor>
        <par moves="1" pipes="3" time="20000"/>
        <tileGrid rows="1" cols="3">
          <tile x="0" y="0"><shape>Spigot</shape><type>Source</type><direction>3</direction></tile>
          <tile x="1" y="0"><shape>Straight</shape><type>Pipe</type><direction>0</direction><canRotate/></tile>
          <tile x="2" y="0"><shape>Spigot</shape><type>Drain</type><direction>1</direction></tile>
        </tileGrid>
      </levelData>
    </level>)")
                      .arg(i)
                      .arg(i + 1)
                      .arg(startDelay);
    }
    return QStringLiteral("<?xml version=\"1.0\"?><response><game>%1\n</game></response>").arg(levels);
}

} // namespace apptest
