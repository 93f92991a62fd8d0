// What a store file costs the game at start-up, the worst the disk may hold included: the game
// object is made on the preloader's first frame (the store opened and checked, the profiles, the
// current profile's progress and the settings loaded), the title comes (the campaign read, the
// results beyond it cut), and the player leaves (the exit save, which reads the store again).
// Each store in a fresh process of this program, so that its memory is its own:
//   start_ms    the frame that makes the game object, the store's loading in it
//   save_ms     the exit save
//   peak_MB     the process's most memory, the whole game included
//   store_KB    the store file found; written_KB the store file the exit save left
//   results     the results the campaign holds on the title
// Loading any store must take under 1 s and the game under 200 MB; a run above either ends with
// an error. A damaged store (larger than the game writes, or not a store) is set aside and the
// save before it, a small one, is read instead.
#include "bench/ChildProcess.h"
#include "flumora/AppContext.h"
#include "flumora/Application.h"
#include "flumora/GameStateModel.h"
#include "flumora/Preloader.h"
#include "flumora/SavedRecords.h"
#include "flumora/display/FontLibrary.h"
#include "runtime/Random.h"
#include "runtime/Stage.h"
#include "vozevozeruvu/savestate/SOSaveStateManagerImpl.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>

using flumora::Application;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double TIME_BUDGET_MS = 1000;
constexpr double MEMORY_BUDGET_MB = 200;
const char* const CASE_FLAG = "--store=";

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The process's most resident memory since it started this program (the resource usage's
// figure would include the parent's, from before the start).
double peakMemoryMB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

QJsonObject result(int i)
{
    return QJsonObject{{"score", 900 + i % 50}, {"moves", 2 + i % 7}, {"time", 3000 + i}, {"trophy", "GoldTrophy"}, {"pipes", 5}};
}

QJsonObject progressWith(int results)
{
    QJsonArray metrics;
    for (int i = 0; i < results; ++i)
        metrics.append(result(i));
    return QJsonObject{{"awards", QJsonArray{false, false, false, false}}, {"difficultyLevel", "mediumCampaign"},
                       {"hintsLeft", 9}, {"levelIndex", results}, {"levelMetrics", metrics},
                       {"levelsHinted", QJsonArray{}}, {"matchLevelIndex", -1}, {"mirrorLevelIndex", -1},
                       {"score", 900 * results}};
}

QByteArray storeOf(const QJsonObject& profiles)
{
    const QJsonObject store{{"gameConfig", QJsonObject{{"musicVolume", 0.3}, {"soundVolume", 1}}},
                            {"profiles", QJsonObject{{"activeProfile", "Player 1"}, {"gameProfiles", profiles}}}};
    return QJsonDocument(store).toJson(QJsonDocument::Indented);
}

// Player 1 with that many results and `others` more profiles of `eachResults` results.
QByteArray storeWith(int results, int others, int eachResults)
{
    QJsonObject profiles{{"Player 1", progressWith(results)}};
    const QJsonObject other = progressWith(eachResults);
    for (int i = 0; i < others; ++i)
        profiles.insert(QStringLiteral("Player %1").arg(i + 2), other);
    return storeOf(profiles);
}

// The largest count for which the store stays within the game's limit.
int largestWithin(const std::function<QByteArray(int)>& make)
{
    int low = 0, high = 1;
    while (make(high).size() <= flumora::SavedRecords::MAX_STORE_BYTES)
        high *= 2;
    while (high - low > 1) {
        const int mid = (low + high) / 2;
        (make(mid).size() <= flumora::SavedRecords::MAX_STORE_BYTES ? low : high) = mid;
    }
    return low;
}

struct StoreCase {
    const char* name;
    // Writes the store file (the file the game finds) at that path.
    std::function<bool(const QString& path)> write;
};

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

const std::vector<StoreCase>& storeCases()
{
    static const std::vector<StoreCase> cases = {
        {"no_store", [](const QString&) { return true; }},
        {"campaign_of_100_results", [](const QString& p) { return writeFile(p, storeWith(100, 0, 0)); }},
        {"results_up_to_the_limit",
         [](const QString& p) { return writeFile(p, storeWith(largestWithin([](int n) { return storeWith(n, 0, 0); }), 0, 0)); }},
        {"empty_profiles_up_to_the_limit",
         [](const QString& p) { return writeFile(p, storeWith(1, largestWithin([](int n) { return storeWith(1, n, 0); }), 0)); }},
        {"finished_campaigns_up_to_the_limit",
         [](const QString& p) {
             return writeFile(p, storeWith(100, largestWithin([](int n) { return storeWith(100, n, 100); }), 100));
         }},
        {"results_720000", [](const QString& p) { return writeFile(p, storeWith(720'000, 0, 0)); }},
        {"profiles_20000", [](const QString& p) { return writeFile(p, storeWith(1, 20'000, 0)); }},
        {"not_json_at_the_limit",
         [](const QString& p) { return writeFile(p, "{\"profiles\": [" + QByteArray("1,").repeated(flumora::SavedRecords::MAX_STORE_BYTES / 2 - 20) + "]"); }},
        {"a_file_of_4_GB",
         [](const QString& p) {
             QFile file(p);
             return file.open(QIODevice::WriteOnly) && file.resize(qint64(4) << 30); // sparse: costs no disk
         }},
    };
    return cases;
}

// One start, title and exit on the store in that folder, in this process; prints its figures on
// one line.
int runStore(const QString& folder)
{
    const QString storeName = Application::APP_ID + Application::VERSION;
    const QString path = QDir(folder).filePath(vozevozeruvu::SOSaveStateManagerImpl::fileNameFor(storeName));
    const qint64 storeBytes = QFileInfo(path).size();
    vozevozeruvu::SOSaveStateManagerImpl::setStorageDirectory(folder);
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    flumora::FontLibrary::registerFonts();

    auto stage = bench::stageWithPreloader();
    const Clock::time_point started = Clock::now();
    stage->runFrame();
    const double startMs = msSince(started);
    Application* app = Application::getInstance();
    if (!app)
        return 1;
    for (int frame = 0; frame < 200 && !app->titleScreen(); ++frame)
        stage->runFrame();
    if (!app->titleScreen())
        return 1;
    const qsizetype results = app->campaignStateModel()->getLevelMetrics().size();
    const Clock::time_point leaving = Clock::now();
    app->NWRequestOSExit();
    const double saveMs = msSince(leaving);
    std::printf("%.3f %.3f %.1f %.1f %.1f %lld\n", startMs, saveMs, peakMemoryMB(), double(storeBytes) / 1024.0,
                double(QFileInfo(path).size()) / 1024.0, static_cast<long long>(results));
    std::fflush(stdout);
    // A quick way out: the figures are out, and tearing a game down is not what is measured.
    std::_Exit(0);
}

void BM_StoreLoad(benchmark::State& state, const StoreCase& store)
{
    QList<double> figures;
    for (auto _ : state) {
        // Made here, so that the game's process holds only what the game makes of it; the save
        // before it is a small one, read when the store is damaged.
        state.PauseTiming();
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(
            vozevozeruvu::SOSaveStateManagerImpl::fileNameFor(Application::APP_ID + Application::VERSION));
        if (QLatin1String(store.name) != QLatin1String("no_store") && !writeFile(path + ".previous", storeWith(3, 0, 0))) {
            state.SkipWithError("the store could not be written");
            return;
        }
        if (!store.write(path)) {
            state.SkipWithError("the store could not be written");
            return;
        }
        state.ResumeTiming();
        const auto got = bench::figuresOfChild(QString::fromLatin1(CASE_FLAG) + dir.path());
        if (!got) {
            state.SkipWithError("the game did not reach the title");
            return;
        }
        figures = *got;
    }
    if (figures.size() != 6) {
        state.SkipWithError("the figures could not be read");
        return;
    }
    state.counters["start_ms"] = figures[0];
    state.counters["save_ms"] = figures[1];
    state.counters["peak_MB"] = figures[2];
    state.counters["store_KB"] = figures[3];
    state.counters["written_KB"] = figures[4];
    state.counters["results"] = figures[5];
    if (figures[0] > TIME_BUDGET_MS)
        state.SkipWithError("loading the store took more than 1 s");
    else if (figures[2] < 0 || figures[2] > MEMORY_BUDGET_MB)
        state.SkipWithError("the game's memory went above 200 MB");
}

} // namespace

int main(int argc, char** argv)
{
    bench::headlessDefaults();
    QApplication app(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (const QString arg = QString::fromLocal8Bit(argv[i]); arg.startsWith(QLatin1String(CASE_FLAG)))
            return runStore(arg.mid(int(std::strlen(CASE_FLAG))));
    for (const StoreCase& c : storeCases())
        benchmark::RegisterBenchmark(c.name, BM_StoreLoad, c)->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
