// Stalls between screens.
//
// BM_CampaignLoad reads the embedded campaign (parse and check) as a run's first start does.
// BM_HillsFrame draws a frame over the night hills once their entrance is over.
// BM_FullScreenSwitch switches the standing title to full screen on a 1280 × 800 screen and back
// (its pictures made again at each scale); BM_FullScreenTitleFrame draws it there.
// BM_FullScreenSwitchOverFrames and BM_LevelRescaleOverFrames make those switches as the window
// does (the title to 1280 × 800, an 8 × 8 level with turned tiles to 1920 × 1080, and back), the
// pictures made again over frames; BM_LevelRestart loses that level and lets it start again.
// Those three run the work after frames as the window does, after each frame and timed apart.
// BM_TitleToLevel plays a launch as a player would, frame by frame on the stage clock, each run
// in a fresh process of this program (so that every picture is made as at a real first start)
// and with a store of its own:
//   "new game":  a first launch; the splash, the title, "start game", "new game",
//                "casual (normal)", the first story page (skipped as soon as it can be), the
//                level banner and the tiles popping in, up to the level's start;
//   "continue":  a saved game at the fourth level; the title, "start game", "continue", the
//                banner and the tiles, up to the level's start.
// Both then win that level (reported as its controller reports a win), wait for the summary's
// buttons, press "play next level" and go on until the next level has started. Every frame is
// timed as the window runs it (the frame's update, then the whole screen drawn) and the longest
// frame of each stretch is reported, in milliseconds:
//   build_ms           the frame in which the preloader makes the game object
//   splash_ms          the rest of the splash, the title's first frame at 3.9 s included
//   title_ms           the title entering and the menu presses
//   level_ms           from the last press to the running level (story page included)
//   title_to_level_ms  the longer of those two: the longest frame from the title to a level
//   summary_ms         the level won: the summary comes in, up to "play next level"
//   next_ms            the next level's start
//   longest_ms         the longest of them all
// FLUMORA_BENCH_FRAMES=<ms> makes the runs print every frame longer than that, with its stretch
// and clock time (or run one journey by hand: screen_change_bench --journey=newgame|continue).
#include "bench/ChildProcess.h"
#include "flumora/AppContext.h"
#include "flumora/DifficultyLevel.h"
#include "flumora/Application.h"
#include "flumora/Preloader.h"
#include "flumora/GameStateModel.h"
#include "flumora/Profiles.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/StoryScreen.h"
#include "flumora/display/SummaryScreen.h"
#include "flumora/display/TitleScreen.h"
#include "flumora/display/backgrounds/assets/NightHills.h"
#include "flumora/display/entities/Tile.h"
#include "flumora/events/GameEvent.h"
#include "flumora/level/LevelController.h"
#include "flumora/events/UIEvent.h"
#include "flumora/level/LevelModel.h"
#include "flumora/level/xml/LevelValidator.h"
#include "flumora/ui/UIManager.h"
#include "runtime/Random.h"
#include "runtime/SpareTime.h"
#include "runtime/Stage.h"
#include "runtime/Tween.h"
#include "vozevozeruvu/savestate/SOSaveStateManagerImpl.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

using flumora::Application;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_CampaignLoad(benchmark::State& state)
{
    QFile file(flumora::AssetLibrary::DefaultLevels.path);
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("the embedded campaign cannot be opened");
        return;
    }
    const QByteArray text = file.readAll();
    qsizetype levels = 0;
    for (auto _ : state) {
        auto collection = flumora::LevelValidator::loadCollection(text, QStringLiteral("DefaultLevels"));
        levels = collection ? collection->size() : 0;
        benchmark::DoNotOptimize(collection);
    }
    state.counters["levels"] = double(levels);
}
BENCHMARK(BM_CampaignLoad)->Unit(benchmark::kMillisecond);

// One frame over the night hills once their entrance is over, drawn whole: the scene as it
// stands (0), darkened as behind the summary or the pause menu (1: a steady tint, after its
// fade), and while the tint fades in and out (2).
void BM_HillsFrame(benchmark::State& state)
{
    runtime::Stage stage(800, 600);
    stage.setVisibleRect(flumora::AppContext::screenRect());
    auto hills = std::make_shared<flumora::NightHills>();
    stage.addChild(hills);
    hills->show();
    stage.advance(6000);
    if (state.range(0) == 1) {
        hills->darken();
        stage.advance(3000);
    }
    constexpr int FADE_FRAMES = 48;
    int frame = 0;
    for (auto _ : state) {
        if (state.range(0) == 2 && frame++ % FADE_FRAMES == 0) {
            runtime::TweenVars fade;
            fade.colorTransform = flumora::Background::towardBlack((frame / FADE_FRAMES) % 2 == 0 ? 1 : 0);
            runtime::Tween::to(hills->spriteAssets, FADE_FRAMES / 30.0, std::move(fade));
        }
        stage.runFrame();
        QImage screen = stage.renderToImage(flumora::AppContext::screenRect(), QSize(1024, 600));
        benchmark::DoNotOptimize(screen.constBits());
    }
    static const char* labels[] = {"as it stands", "darkened", "fading"};
    state.SetLabel(labels[state.range(0)]);
}
BENCHMARK(BM_HillsFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);


// Ends the run (the shared pictures back at a pixel a unit) and forgets the store folder.
void endRun(std::shared_ptr<runtime::Stage>& stage)
{
    stage->setOutputScale(1);
    stage.reset();
    Application::resetForTests();
    vozevozeruvu::SoundManager::getInstance().stopMusic();
    vozevozeruvu::SoundManager::getInstance().stopAllSounds();
    vozevozeruvu::SOSaveStateManagerImpl::setStorageDirectory(QString());
}

// "Player 1" with a silver result on each level before `level` (on `difficulty` when one is given),
// stored in `dir` as the game stores it.
void storeGameAt(const QString& dir, int level, const QString& difficulty = {})
{
    flumora::GameStateModel progress;
    for (int i = 0; i < level; ++i) {
        progress.setLevelIndex(unsigned(i));
        progress.setLevelScore(500);
        progress.setLevelTrophy(QStringLiteral("SilverTrophy"));
    }
    progress.savableLevelIndex = unsigned(level);
    if (!difficulty.isEmpty())
        progress.difficultyLevel = progress.savableDifficulty = difficulty;
    flumora::Profiles profiles;
    profiles.setGameState(QStringLiteral("Player 1"), progress.toExternalForm());
    profiles.setCurrentProfile(QStringLiteral("Player 1"));
    vozevozeruvu::SOSaveStateManagerImpl::create(Application::APP_ID + Application::VERSION, dir)
        ->saveState(profiles, QStringLiteral("profiles"));
}

// The game on a stage of its own, with its store in a temporary folder, played frame by frame as
// the window runs it: each frame's update, then the whole screen drawn.
class Player {
public:
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // A fresh game on the preloader (its first frame not run yet); a game saved at `savedLevel`
    // when it is not negative.
    explicit Player(int savedLevel = -1, const QString& difficulty = {})
    {
        vozevozeruvu::SOSaveStateManagerImpl::setStorageDirectory(m_dir.path());
        if (savedLevel >= 0)
            storeGameAt(m_dir.path(), savedLevel, difficulty);
        const QByteArray verbose = qgetenv("FLUMORA_BENCH_FRAMES");
        m_reportOver = verbose.isEmpty() ? -1 : verbose.toDouble();
        stage = bench::stageWithPreloader();
    }
    virtual ~Player()
    {
        runtime::SpareTime::setHeldForWindow(false);
        endRun(stage);
    }
    void holdSpareTimeForWindow()
    {
        spareAfterFrames = true;
        runtime::SpareTime::setHeldForWindow(true);
    }
    int frames = 0;

    // The size the screen is drawn at (the window's viewport).
    QSize drawSize{1024, 600};
    // Work that no frame waits for runs after each frame, as in the window, and is timed apart
    // (longestSpare); otherwise it is part of the frame, at its end.
    bool spareAfterFrames = false;
    double longestSpare = 0;
    std::shared_ptr<runtime::Stage> stage;

    // One frame as the window runs it (input before it, as input between two frames comes);
    // returns how long it took, in milliseconds.
    double frame(const std::function<void()>& input = {})
    {
        const Clock::time_point start = Clock::now();
        if (input)
            input();
        stage->runFrame();
        QImage screen = stage->renderToImage(flumora::AppContext::screenRect(), drawSize);
        benchmark::DoNotOptimize(screen.constBits());
        const double ms = msSince(start);
        ++frames;
        if (spareAfterFrames) {
            // As the window runs it: after the frame has been drawn, not as part of it.
            const Clock::time_point spare = Clock::now();
            runtime::SpareTime::run();
            longestSpare = std::max(longestSpare, msSince(spare));
        }
        framed(ms);
        if (m_reportOver >= 0 && ms > m_reportOver)
            std::fprintf(stderr, "frame %4d  %-9s  clock %7.0f ms  took %6.1f ms\n", frames, stretchName(),
                         stage->now(), ms);
        return ms;
    }

    bool until(const std::function<bool()>& condition, int maxFrames = 30 * 120)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition())
                return true;
            frame();
        }
        return condition();
    }

    // Presses an object in the next frame, as a click between two frames would.
    void click(const runtime::DisplayObject& object)
    {
        const runtime::Rect bounds = object.getBounds(stage.get());
        const runtime::Point centre(bounds.x() + bounds.width() / 2, bounds.y() + bounds.height() / 2);
        frame([&] {
            stage->pointerMove(centre);
            stage->pointerDown(centre);
            stage->pointerUp(centre);
        });
    }

    // Clicks the title's button with this label as soon as it stands still, and again a frame
    // later while the title has not taken the press (a button still in its slide ignores it).
    bool press(const QString& label)
    {
        for (int i = 0; i < 30 * 60; ++i) {
            const auto title = Application::getInstance()->titleScreen();
            flumora::TextButton* button = nullptr;
            if (title && !title->waitProfileLatched())
                for (const auto& b : title->buttons())
                    if (b && b->getLabel() == label && !runtime::Tween::isTweening(b.get()) && b->alpha() >= 1)
                        button = b.get();
            if (!button) {
                frame();
                continue;
            }
            int reports = 0;
            const runtime::ListenerId heard =
                title->addEventListener(flumora::UIEvent::BUTTON_SELECT, [&reports](runtime::Event&) { ++reports; });
            const auto before = title->buttons();
            click(*button);
            title->removeEventListener(heard);
            if (reports > 0 || title->buttons() != before)
                return true;
        }
        std::fprintf(stderr, "the title's button \"%s\" took no press\n", qPrintable(label));
        return false;
    }

    // Until a level other than `before` has its tiles in and has started (a story page on the way
    // is skipped as soon as it can be).
    bool levelStarts(const std::shared_ptr<flumora::LevelModel>& before = nullptr)
    {
        return until([&] {
            Application& app = *Application::getInstance();
            if (const auto& story = app.storyScreen(); story && story->btnSkip() && story->btnSkip()->visible() &&
                                                       story->btnSkip()->parent())
                click(*story->btnSkip());
            const auto& model = app.levelModel();
            return model && model != before && model->isReady;
        });
    }

    // The window resized to show the stage at `scale` in a viewport of `size`, as the window does
    // it: its frames drawn at the new size at once, the scale handed to the stage a quarter second
    // later (the resize settled), then frames until every picture is made at it. Returns the
    // longest frame; `frames` counts them.
    double resizeOverFrames(double scale, const QSize& size, long& count)
    {
        double longest = 0;
        drawSize = size;
        for (int i = 0; i < 8; ++i, ++count)
            longest = std::max(longest, frame());
        stage->setOutputScaleOverFrames(scale);
        do {
            longest = std::max(longest, frame());
            ++count;
        } while (stage->isRemaking());
        return longest;
    }

protected:
    virtual void framed(double) {}
    virtual const char* stretchName() const { return ""; }

private:
    QTemporaryDir m_dir;
    double m_reportOver = -1;
};

// One run of the game from its first frame to the level after the first one played.
class Journey : public Player {
public:
    enum Stretch { BUILD, SPLASH, TITLE, LEVEL, SUMMARY, NEXT, STRETCHES };
    static constexpr const char* NAMES[STRETCHES] = {"build_ms", "splash_ms", "title_ms",
                                                     "level_ms", "summary_ms", "next_ms"};
    double longest[STRETCHES] = {};

    explicit Journey(bool savedGame) : Player(savedGame ? 3 : -1), m_savedGame(savedGame) {}

    bool run()
    {
        m_stretch = BUILD;
        frame();
        if (!Application::getInstance())
            return false;
        m_stretch = SPLASH;
        if (!until([] { return Application::getInstance()->titleScreen() != nullptr; }))
            return false;
        m_stretch = TITLE;
        if (!press(QStringLiteral("start game")))
            return false;
        if (m_savedGame) {
            if (!press(QStringLiteral("continue")))
                return false;
        } else if (!press(QStringLiteral("new game")) || !press(QStringLiteral("casual (normal)"))) {
            return false;
        }
        m_stretch = LEVEL;
        if (!levelStarts())
            return false;

        // The level won, as its controller reports it; the summary; "play next level".
        m_stretch = SUMMARY;
        Application& app = *Application::getInstance();
        const std::weak_ptr<flumora::LevelModel> won = app.levelModel();
        flumora::GameEvent win(flumora::GameEvent::LEVEL_WIN,
                               flumora::MetricCalculatorResult(QStringLiteral("GoldTrophy"), 900, 100, 500, 300),
                               QStringLiteral("GoldTrophy"), 3, 4000, 5);
        app.levelController()->dispatchEvent(win);
        const auto& summary = *app.summaryScreen();
        if (!until([&] { return summary.parent() && summary.acceptsPresses(); }))
            return false;
        click(*summary.btnContinue());
        m_stretch = NEXT;
        return levelStarts(won.lock());
    }

protected:
    void framed(double ms) override { longest[m_stretch] = std::max(longest[m_stretch], ms); }
    const char* stretchName() const override { return NAMES[m_stretch]; }

private:
    bool m_savedGame;
    Stretch m_stretch = BUILD;
};

// The title standing after a first start, on a stage of its own with its store in a temporary
// folder; the time after its frames is the window's (see Player).
class StandingTitle : public Player {
public:
    StandingTitle()
    {
        holdSpareTimeForWindow();
        until([] { return Application::getInstance() && Application::getInstance()->titleScreen(); }, 30 * 30);
        stage->advance(8000); // the hills risen and merged, the menu in
        for (int i = 0; i < 30 && runtime::SpareTime::pending(); ++i)
            frame();
    }
    bool ready() const { return Application::getInstance() && Application::getInstance()->titleScreen(); }
};

// The window going full screen on a 1280 × 800 screen over the standing title, and back: every
// picture with a recipe (the labels, buttons, bakes and SVG art made so far) made again at the
// new scale, then the whole screen drawn at its new size. Each iteration is one switch.
void BM_FullScreenSwitch(benchmark::State& state)
{
    StandingTitle title;
    if (!title.ready()) {
        state.SkipWithError("the title did not come");
        return;
    }
    bool full = false;
    for (auto _ : state) {
        full = !full;
        title.stage->setOutputScale(full ? 1.25 : 1);
        QImage screen = title.stage->renderToImage(flumora::AppContext::screenRect(),
                                                   full ? QSize(1280, 750) : QSize(1024, 600));
        benchmark::DoNotOptimize(screen.constBits());
    }
}
BENCHMARK(BM_FullScreenSwitch)->Unit(benchmark::kMillisecond);

// The same switch as the window makes it: frames at the new size at once, a quarter second later
// the pictures on show made again a few a frame, within the stage's budget, and the others after
// the frames, while the title goes on. Each iteration is one switch; the counters give the
// longest of its frames (update and whole screen drawn), the longest turn of the work after a
// frame and how many frames it took.
// Switches of `screen` between the native window and `scale` in a viewport of `size`, back and
// forth, one an iteration.
template <class Screen>
void resizeBackAndForth(benchmark::State& state, double scale, const QSize& size, const char* missing)
{
    Screen screen;
    if (!screen.ready()) {
        state.SkipWithError(missing);
        return;
    }
    bool large = false;
    double longest = 0;
    long frames = 0;
    for (auto _ : state) {
        large = !large;
        longest = std::max(longest, screen.resizeOverFrames(large ? scale : 1, large ? size : QSize(1024, 600), frames));
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["longest_spare_ms"] = screen.longestSpare;
    state.counters["frames_per_switch"] = double(frames) / double(state.iterations());
}

void BM_FullScreenSwitchOverFrames(benchmark::State& state)
{
    resizeBackAndForth<StandingTitle>(state, 1.25, QSize(1280, 750), "the title did not come");
}
BENCHMARK(BM_FullScreenSwitchOverFrames)->Unit(benchmark::kMillisecond);

// A frame of the standing title drawn whole at 1280 × 750 (full screen on 1280 × 800), with its
// pictures of a pixel a unit as in the native window (0) or made at the full screen's scale (1).
void BM_FullScreenTitleFrame(benchmark::State& state)
{
    StandingTitle title;
    if (!title.ready()) {
        state.SkipWithError("the title did not come");
        return;
    }
    title.stage->setOutputScale(state.range(0) == 1 ? 1.25 : 1);
    for (auto _ : state) {
        title.stage->runFrame();
        QImage screen = title.stage->renderToImage(flumora::AppContext::screenRect(), QSize(1280, 750));
        benchmark::DoNotOptimize(screen.constBits());
    }
    state.SetLabel(state.range(0) == 1 ? "pictures at 1.25" : "pictures at 1");
}
BENCHMARK(BM_FullScreenTitleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A level of 8 × 8 tiles running: a game saved before the campaign's first such level (on
// "relaxed (easy)", whose liquid waits for fast-forward, and where no failure brings the offer of
// an easier difficulty) continued from the title, with some of its tiles turned.
class StandingLevel : public Player {
public:
    static constexpr int LEVEL = 84;

    StandingLevel() : Player(LEVEL, flumora::DifficultyLevel::EASY)
    {
        holdSpareTimeForWindow();
        m_ready = until([] { return Application::getInstance() && Application::getInstance()->titleScreen(); }, 30 * 30) &&
                  press(QStringLiteral("start game")) && press(QStringLiteral("continue")) && levelStarts() &&
                  Application::getInstance()->levelModel()->rows == 8 && turnTiles();
    }
    bool ready() const { return m_ready; }

    // The liquid let out at once (fast-forward): it spills, the level is lost, and it starts again.
    // Returns the longest frame from the spill to the restarted level's tiles standing.
    double loseAndRestart()
    {
        Application& app = *Application::getInstance();
        const std::shared_ptr<flumora::LevelModel> lost = app.levelModel();
        if (!until([&] { return lost->isStarted; }))
            return -1;
        app.levelController()->fastForward();
        double longest = 0;
        const auto timed = [&longest](Player& p) { longest = std::max(longest, p.frame()); };
        for (int i = 0; i < 30 * 60; ++i) {
            const auto& model = app.levelModel();
            if (model && model != lost && model->isReady)
                return longest;
            timed(*this);
        }
        return -1;
    }

private:
    // Some of the tiles that turn are turned, one after the other, as a player would.
    bool turnTiles()
    {
        Application& app = *Application::getInstance();
        const auto model = app.levelModel();
        int turned = 0;
        for (const auto& row : model->tiles)
            for (const auto& tile : row) {
                if (!tile || !tile->canRotate || tile->isMoveable || turned >= 8)
                    continue;
                app.levelController()->onTileSelected(tile);
                if (!until([&] { return model->swappingTiles.empty(); }))
                    return false;
                ++turned;
            }
        stage->advance(1000);
        return turned > 0;
    }

    bool m_ready = false;
};

// The window made 1920 × 1080 over that level, and back, as the window does it (see
// BM_FullScreenSwitchOverFrames): the stage shows 1.8 times larger (1843 × 1080) and every picture
// is made again at the new scale, while the level goes on. Each iteration is one switch; the
// counters give the longest of its frames (update and whole screen drawn), the longest turn of the
// work after a frame and how many frames it took.
void BM_LevelRescaleOverFrames(benchmark::State& state)
{
    resizeBackAndForth<StandingLevel>(state, 1.8, QSize(1843, 1080), "the 8 x 8 level did not start");
}
BENCHMARK(BM_LevelRescaleOverFrames)->Unit(benchmark::kMillisecond);

// That level lost and started again, in the native window (0) or at 1920 × 1080 (1): from the
// frame that lets the liquid out to the restarted level's tiles standing. Each iteration is one
// loss; the counter gives the longest frame of them all.
void BM_LevelRestart(benchmark::State& state)
{
    StandingLevel level;
    if (!level.ready()) {
        state.SkipWithError("the 8 × 8 level did not start");
        return;
    }
    if (state.range(0) == 1) {
        level.stage->setOutputScale(1.8);
        level.drawSize = QSize(1843, 1080);
    }
    double longest = 0;
    for (auto _ : state) {
        const double ms = level.loseAndRestart();
        if (ms < 0) {
            state.SkipWithError("the level did not start again");
            return;
        }
        longest = std::max(longest, ms);
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["longest_spare_ms"] = level.longestSpare;
    state.SetLabel(state.range(0) == 1 ? "at 1920 x 1080" : "native window");
}
BENCHMARK(BM_LevelRestart)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

const char* const JOURNEY_FLAG = "--journey=";
// --store-game=LEVEL[,DIFFICULTY] writes, where the game keeps its store (as its environment
// gives it), a game saved at that level: the frame-gap script starts the game there.
const char* const STORE_FLAG = "--store-game=";

// Runs one journey in this process and prints its figures on one line: the stretches' longest
// frames and the frame count.
int runJourney(const QString& which)
{
    Journey journey(which == QLatin1String("continue"));
    if (!journey.run()) {
        std::fprintf(stderr, "the journey did not reach a running level\n");
        return 1;
    }
    for (double ms : journey.longest)
        std::printf("%.3f ", ms);
    std::printf("%d\n", journey.frames);
    return 0;
}

// Each journey in a fresh process of this program, so that every picture is made as in a real
// first start.
void BM_TitleToLevel(benchmark::State& state)
{
    const QString which = state.range(0) == 0 ? QStringLiteral("newgame") : QStringLiteral("continue");
    QList<double> figures;
    for (auto _ : state) {
        const auto got = bench::figuresOfChild(QString::fromLatin1(JOURNEY_FLAG) + which);
        if (!got) {
            state.SkipWithError("the journey did not reach a running level");
            return;
        }
        figures = *got;
    }
    if (figures.size() != Journey::STRETCHES + 1) {
        state.SkipWithError("the journey's figures could not be read");
        return;
    }
    double longest = 0;
    for (int i = 0; i < Journey::STRETCHES; ++i) {
        state.counters[Journey::NAMES[i]] = figures[i];
        longest = std::max(longest, figures[i]);
    }
    state.counters["title_to_level_ms"] = std::max(figures[Journey::TITLE], figures[Journey::LEVEL]);
    state.counters["longest_ms"] = longest;
    state.counters["frames"] = figures.back();
    state.SetLabel(which == QLatin1String("newgame") ? "new game" : "continue");
}
BENCHMARK(BM_TitleToLevel)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bench::headlessDefaults();
    QApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(QLatin1String(JOURNEY_FLAG)))
            return runJourney(arg.mid(int(std::strlen(JOURNEY_FLAG))));
        if (arg.startsWith(QLatin1String(STORE_FLAG))) {
            const QStringList fields = arg.mid(int(std::strlen(STORE_FLAG))).split(u',');
            bool ok = false;
            const int level = fields.value(0).toInt(&ok);
            if (!ok || level < 0) {
                std::fprintf(stderr, "%s takes a level index, then a difficulty if wanted\n", STORE_FLAG);
                return 2;
            }
            QCoreApplication::setApplicationName(QStringLiteral("Flumora")); // the game's store folder
            storeGameAt(vozevozeruvu::SOSaveStateManagerImpl::storageDirectory(), level, fields.value(1));
            return 0;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
