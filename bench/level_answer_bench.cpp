// The level server's worst answers, handled as the game handles a download: the answer is checked
// and read (or refused, and the cached levels read instead), then the first level's banner and the
// bubbles of its first tutorial step are baked. Each piece of a hostile answer must be done within
// 50 ms, and the program's memory must stay under 150 MB throughout (peak_MB; a run above it ends
// with an error). Large honest answers are read for comparison.
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/FontLibrary.h"
#include "flumora/display/LevelInfoScreen.h"
#include "flumora/display/entities/TutorialBubble.h"
#include "flumora/level/xml/LevelValidator.h"
#include "runtime/PictureLimit.h"
#include "runtime/Stage.h"
#include "support/LevelEncodings.h"
#include <QApplication>
#include <QFile>
#include <QLoggingCategory>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <functional>
#include <memory>
#include <vector>

using namespace flumora;
using testsupport::declaring;
using testsupport::inEbcdic;

namespace {

constexpr double MEMORY_BUDGET_MB = 150;

QByteArray fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

double peakMemoryMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// The shipped daily levels with the first occurrence of `from` in them replaced.
QByteArray dailyWith(const QByteArray& from, const QByteArray& to)
{
    QByteArray text = fileText(AssetLibrary::FallBackLotdLevels.path);
    const qsizetype at = text.indexOf(from);
    return at < 0 ? QByteArray() : text.replace(at, from.size(), to);
}

// The first `game` element of a level document.
QByteArray gameOf(const QByteArray& text)
{
    const qsizetype start = text.indexOf("<game");
    const qsizetype end = text.indexOf("</game>");
    return start < 0 || end < start ? QByteArray() : text.mid(start, end + 7 - start);
}

struct Answer {
    const char* name;
    QByteArray text;
};

std::vector<Answer> answers()
{
    const QByteArray bigFont = "<tutorial><message tile=\"1,0\"><![CDATA[<font size=\"999\">" +
                               QByteArray("Tap!<br>").repeated(40) + "</font>]]></message></tutorial>";
    const QByteArray campaign = fileText(AssetLibrary::DefaultLevels.path);
    return {
        {"tutorial_font_999_40_lines", dailyWith("<backgroundId>", bigFont + "<backgroundId>")},
        {"title_200000_characters", dailyWith("<title>", "<title>" + QByteArray(200'000, 'W'))},
        {"nested_80000_deep", QByteArray("<levelData>").repeated(80'000) + QByteArray("</levelData>").repeated(80'000)},
        {"entities_growing_a_thousandfold",
         "<!DOCTYPE r [<!ENTITY a \"" + QByteArray(4000, 'x') + "\">]><r>" + QByteArray("&a;").repeated(200'000) + "</r>"},
        // The most one step may cost: bubbles over every cell of the grid, each of the tallest text.
        {"tutorial_step_on_144_cells_of_tall_text",
         dailyWith("<backgroundId>", "<tutorial><message tile=\"" + QByteArray("1,0|").repeated(143) + "1,0\"><![CDATA[" +
                                         QByteArray("Tap!<br>").repeated(75) + "]]></message></tutorial><backgroundId>")},
        {"start_delay_minus_3", dailyWith("<startDelay>", "<startDelay>-3")},
        // Declared in encodings that hide the markup from the reader's count.
        {"ebcdic_nested_80000_deep",
         declaring("IBM037", inEbcdic(QByteArray("<levelData>").repeated(80'000) + QByteArray("</levelData>").repeated(80'000)))},
        {"ebcdic_entities_growing_a_thousandfold",
         declaring("IBM037", inEbcdic("<!DOCTYPE r [<!ENTITY a \"" + QByteArray(4000, 'x') + "\">]><r>" +
                                      QByteArray("&a;").repeated(200'000) + "</r>"))},
        {"ebcdic_900000_elements", declaring("IBM037", inEbcdic("<r>" + QByteArray("<a/>").repeated(900'000) + "</r>"))},
        {"utf7_nested_80000_deep",
         declaring("UTF-7", QByteArray("+ADw-levelData+AD4-").repeated(80'000) + QByteArray("+ADw-/levelData+AD4-").repeated(80'000))},
        {"utf16_declared_nested_80000_deep",
         [] {
             const QString nested = QString("<levelData>").repeated(80'000) + QString("</levelData>").repeated(80'000);
             return declaring("UTF-16", QByteArray(reinterpret_cast<const char*>(nested.utf16()), nested.size() * 2));
         }()},
        {"liquid_speed_negative", dailyWith("<liquidSpeed>", "<liquidSpeed>-")},
        // For comparison: the whole campaign (42 000 nodes) as one answer, and three times that in
        // one document, near the most nodes the reader lets through.
        {"campaign_as_an_answer", campaign},
        {"campaign_three_times_126000_nodes",
         QByteArray(campaign).replace("</game>", "</game>" + gameOf(campaign) + gameOf(campaign))},
    };
}

// What the game does with an answer, in the three pieces of work it does in three different
// frames: reading the answer (or, refused, the cached levels) when it arrives, baking the first
// level's banner when the level starts, and baking the bubbles of its first tutorial step when the
// step shows.
enum class Phase { Read, Banner, FirstStep };

QList<LevelDef> read(const QByteArray& answer)
{
    std::optional<QList<LevelDef>> levels = LevelValidator::loadCollection(answer, QStringLiteral("levels of the day"));
    if (!levels)
        levels = LevelValidator::loadCollection(fileText(AssetLibrary::FallBackLotdLevels.path), QStringLiteral("cached"));
    return levels.value_or(QList<LevelDef>());
}

void BM_Answer(benchmark::State& state, const QByteArray& answer, Phase phase)
{
    auto stage = std::make_shared<runtime::Stage>(800, 600);
    auto banner = std::make_shared<LevelInfoScreen>();
    stage->addChild(banner);
    const QList<LevelDef> levels = read(answer);
    if (levels.isEmpty()) {
        state.SkipWithError("no level to play");
        return;
    }
    const LevelDef& first = levels.first();
    const std::int64_t refusedBefore = runtime::PictureLimit::refusals();
    for (auto _ : state) {
        switch (phase) {
        case Phase::Read:
            benchmark::DoNotOptimize(read(answer));
            break;
        case Phase::Banner:
            banner->show(first.title, first.description, 0);
            banner->shutdown();
            break;
        case Phase::FirstStep:
            // One bubble for each cell the step names; a step without cells bakes none.
            for (qsizetype i = 0; i < (first.tutorialmessages.isEmpty() ? 0 : first.tutorialmessages[0].tiles.size()); ++i) {
                auto bubble = std::make_shared<TutorialBubble>(first.tutorialmessages[0].message, true);
                benchmark::DoNotOptimize(bubble->bubbleHeight());
                bubble->shutdown();
            }
            break;
        }
    }
    state.counters["answer_KB"] = double(answer.size()) / 1024.0;
    state.counters["peak_MB"] = peakMemoryMB();
    state.counters["pictures_refused"] = double(runtime::PictureLimit::refusals() - refusedBefore);
    if (peakMemoryMB() > MEMORY_BUDGET_MB)
        state.SkipWithError("the program's memory went above 150 MB");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qgetenv("SDL_AUDIODRIVER").isEmpty())
        qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    FontLibrary::registerFonts();
    // Each run logs its refusals again; the log lines are left out of the output.
    QLoggingCategory::setFilterRules(QStringLiteral("flumora.*.warning=false\nvozevozeruvu.*=false"));
    const std::pair<const char*, Phase> phases[] = {
        {"read", Phase::Read}, {"banner", Phase::Banner}, {"first_step", Phase::FirstStep}};
    for (const Answer& a : answers())
        for (const auto& [phaseName, phase] : phases)
            benchmark::RegisterBenchmark((QByteArray(a.name) + '/' + phaseName).constData(), BM_Answer, a.text, phase)
                ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
