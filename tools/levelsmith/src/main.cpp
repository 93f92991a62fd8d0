// levelsmith: designs and checks the game's level collections.
//
//   levelsmith build [--repo DIR] [--only 3,7-9] [--jobs N]
//       builds the campaign and the fallback levels of the day from the plan;
//       with --only, rebuilds those campaign levels and keeps the others as
//       the files have them
//   levelsmith check [--repo DIR] [--prove]
//       reads both level files and the solutions, checks every level and
//       plays every recorded solution; --prove searches each level again
//   levelsmith show [--repo DIR] FILE INDEX
//       prints one level's board and solution

#include "Board.h"
#include "Campaign.h"
#include "Flow.h"
#include "LevelBuilder.h"
#include "LevelXml.h"
#include "SolutionFile.h"
#include "Solver.h"
#include "Validator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace levelsmith;

namespace {

// These names are also the keys under which solutions.json stores each collection, so a changed
// name no longer finds its recorded solutions.
const char* const kDefaultFile = "DefaultLevels.xml";
const char* const kFallbackFile = "FallBackLotdLevels.xml";

QString levelsDir(const QString& repo) { return repo + QStringLiteral("/assets/levels"); }
QString solutionsPath(const QString& repo) { return repo + QStringLiteral("/tools/levelsmith/solutions.json"); }

// On failure `out` is left as it was. An empty file counts as read.
bool readFile(const QString& path, QByteArray& out)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    out = f.readAll();
    return true;
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a failed run
    // leaves the old file whole. commit() also returns false after a failed write, which is why
    // the result of write() is not tested.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(data);
    return f.commit();
}

// "3,7-9" gives 3, 7, 8 and 9: the part "3" has no dash, so both ends are 3, and "7-9" is split at
// its dash. Repeated numbers collapse in the set, a range such as 9-7 adds nothing, and a comma at
// the end is ignored.
std::set<int> parseOnly(const std::string& text)
{
    std::set<int> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t comma = text.find(',', pos);
        std::string part = text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        std::size_t dash = part.find('-');
        int a = std::stoi(part.substr(0, dash));
        int b = dash == std::string::npos ? a : std::stoi(part.substr(dash + 1));
        for (int i = a; i <= b; ++i)
            out.insert(i);
        if (comma == std::string::npos)
            break;
        pos = comma + 1;
    }
    return out;
}

// Level i and solution i belong together by position, not by a stored number.
struct Existing {
    std::vector<LevelRecord> levels;
    std::vector<RawSolution> solutions;
};

// A file that cannot be read leaves its list empty instead of failing; the callers compare the
// sizes.
Existing readExisting(const QString& repo, const char* file)
{
    Existing e;
    QByteArray data;
    if (readFile(levelsDir(repo) + QLatin1Char('/') + QLatin1String(file), data))
        e.levels = readLevels(data).levels;
    QByteArray sol;
    std::vector<RawCollection> raw;
    if (readFile(solutionsPath(repo), sol) && readRawSolutions(sol, raw))
        for (const RawCollection& c : raw)
            if (c.file == QLatin1String(file))
                e.solutions = c.levels;
    return e;
}

// Builds the plans in parallel; levels not in `only` come from `existing`.
bool buildAll(const std::vector<LevelPlan>& plans, const std::set<int>* only, const Existing& existing, int jobs,
              std::vector<BuiltLevel>& out)
{
    // Sized before the threads start, so that each worker writes to its own element and the vector
    // never moves.
    out.assign(plans.size(), BuiltLevel{});
    std::vector<char> done(plans.size(), 0);
    for (std::size_t i = 0; i < plans.size(); ++i) {
        // A null `only` builds everything, while an empty set builds nothing and keeps every
        // level.
        if (!only || only->count(plans[i].index))
            continue;
        // Kept levels are taken by position in the plan, and both the level and its solution must
        // be there.
        if (i >= existing.levels.size() || i >= existing.solutions.size()) {
            std::fprintf(stderr, "level %d is not in the files yet; build it too\n", plans[i].index);
            return false;
        }
        out[i].level = existing.levels[i];
        const RawSolution& rs = existing.solutions[i];
        out[i].solution = rs.info;
        // The recorded moves name cells by row and column; the level's board is needed to turn
        // them into Move values.
        out[i].solution.moves = toMoves(rs.moves, out[i].level.board);
        out[i].report = "(kept) " + std::to_string(plans[i].index) + " " + plans[i].title;
        done[i] = 1;
    }
    std::atomic<std::size_t> next{0};
    std::atomic<bool> ok{true};
    std::mutex logMutex;
    BuildOptions options;
    // The two searches get different limits: finalSolve may keep ten times as many states and try
    // sixteen times as many turn steps.
    options.solve.maxStates = 300'000;
    options.solve.maxTurnNodes = 5'000'000;
    options.finalSolve.maxStates = 3'000'000;
    options.finalSolve.maxTurnNodes = 80'000'000;
    auto worker = [&]() {
        // The atomic counter hands each index to exactly one worker, and a worker ends when it
        // gets one past the plans.
        for (std::size_t i; (i = next++) < plans.size();) {
            if (done[i])
                continue;
            std::string error;
            auto built = buildLevel(plans[i], options, &error);
            // Taken only after buildLevel(), so building runs in parallel while storing and
            // printing happen one at a time.
            std::lock_guard<std::mutex> lock(logMutex);
            if (!built) {
                std::fprintf(stderr, "FAILED %s\n", error.c_str());
                // A failure is noted, but the other levels are still built, so one run shows all
                // that fail.
                ok = false;
                continue;
            }
            out[i] = std::move(*built);
            std::printf("%s\n", out[i].report.c_str());
            std::fflush(stdout);
        }
    };
    std::vector<std::thread> threads;
    // At least one worker runs even when jobs is 0, which is what toInt() gives for text that is
    // no number.
    for (int t = 0; t < std::max(1, jobs); ++t)
        threads.emplace_back(worker);
    // The workers use the local variables by reference, so they must all end before this function
    // returns.
    for (auto& t : threads)
        t.join();
    return ok;
}

int commandBuild(const QString& repo, const std::set<int>* only, int jobs)
{
    auto campaign = campaignPlan();
    auto fallback = fallbackPlan();
    std::vector<BuiltLevel> builtCampaign;
    std::vector<BuiltLevel> builtFallback;
    // Read before anything is written, because kept levels come from the same files that are
    // replaced below.
    Existing oldCampaign = readExisting(repo, kDefaultFile);
    Existing oldFallback = readExisting(repo, kFallbackFile);
    // An empty set, unlike a null pointer, makes buildAll() keep every fallback level.
    static const std::set<int> none;
    bool ok = buildAll(campaign, only, oldCampaign, jobs, builtCampaign);
    // With --only the fallback levels are kept too.
    ok = buildAll(fallback, only ? &none : nullptr, oldFallback, jobs, builtFallback) && ok;
    // Nothing has been written up to here, so after a failed build the files are unchanged.
    if (!ok)
        return 1;

    std::vector<LevelRecord> levels;
    std::vector<LevelRecord> lotd;
    std::vector<SolutionCollection> sols(2);
    // The number of columns of each level, in the same order as the solutions, for
    // writeSolutions().
    std::vector<std::vector<int>> widths(2);
    sols[0].file = QString::fromLatin1(kDefaultFile);
    sols[1].file = QString::fromLatin1(kFallbackFile);
    for (const BuiltLevel& b : builtCampaign) {
        levels.push_back(b.level);
        sols[0].levels.push_back(b.solution);
        widths[0].push_back(b.level.board.cols);
    }
    for (const BuiltLevel& b : builtFallback) {
        lotd.push_back(b.level);
        sols[1].levels.push_back(b.solution);
        widths[1].push_back(b.level.board.cols);
    }
    XmlOptions campaignXml; // "response", with a byte-order mark
    XmlOptions lotdXml;
    // Must be spelled exactly like this: the check command expects the same root name for this
    // file.
    lotdXml.rootName = QStringLiteral("reponse");
    lotdXml.byteOrderMark = false;
    lotdXml.tags = QStringLiteral("lotd");
    // The files are written one after another and the first failure skips the rest; those already
    // written stay replaced.
    if (!writeFile(levelsDir(repo) + QLatin1Char('/') + QLatin1String(kDefaultFile), writeLevels(levels, campaignXml)) ||
        !writeFile(levelsDir(repo) + QLatin1Char('/') + QLatin1String(kFallbackFile), writeLevels(lotd, lotdXml)) ||
        !writeFile(solutionsPath(repo), writeSolutions(sols, widths))) {
        std::fprintf(stderr, "could not write the files\n");
        return 1;
    }
    std::printf("wrote %zu campaign levels and %zu fallback levels\n", levels.size(), lotd.size());
    return 0;
}

int checkFile(const QString& repo, const char* file, const QString& root, bool bom, std::size_t minCount,
              std::size_t maxCount, bool prove)
{
    int failures = 0;
    // Prints a problem and counts it. The count is the return value, and anything above 0 makes
    // the check command fail.
    auto bad = [&](const std::string& what) {
        std::printf("%s: %s\n", file, what.c_str());
        ++failures;
    };
    QByteArray data;
    if (!readFile(levelsDir(repo) + QLatin1Char('/') + QLatin1String(file), data)) {
        bad("cannot read");
        return 1;
    }
    ReadResult rr = readLevels(data);
    if (!rr.parsed) {
        bad("does not parse: " + rr.error.toStdString());
        return 1;
    }
    if (rr.rootName != root)
        bad("root element " + rr.rootName.toStdString());
    if (rr.hadByteOrderMark != bom)
        bad(bom ? "no byte-order mark" : "a byte-order mark");
    for (const std::string& p : rr.problems)
        bad(p);
    if (rr.levels.size() < minCount || rr.levels.size() > maxCount)
        bad(std::to_string(rr.levels.size()) + " levels");
    // Only the solutions are used from here; the levels were read above together with the reader's
    // own findings.
    Existing e = readExisting(repo, file);
    if (e.solutions.size() != rr.levels.size())
        bad("solutions for " + std::to_string(e.solutions.size()) + " levels");
    std::vector<int> unproven;
    for (std::size_t i = 0; i < rr.levels.size(); ++i) {
        const LevelRecord& lv = rr.levels[i];
        std::string tag = "level " + std::to_string(lv.index) + " (" + lv.title + "): ";
        // Indexes must equal positions, counted from 0, because solutions are matched to levels by
        // position.
        if (lv.index != static_cast<int>(i))
            bad(tag + "index out of order");
        for (const std::string& p : designProblems(lv))
            bad(tag + p);
        if (simulateFlow(lv.board).won())
            bad(tag + "solved at the start");
        // Not counted again per level, as the differing sizes were reported above.
        if (i >= e.solutions.size())
            continue;
        const RawSolution& rs = e.solutions[i];
        std::vector<Move> moves = toMoves(rs.moves, lv.board);
        // Moves are played on a copy, since the level's own board is needed unchanged for the
        // search further down.
        Board b = lv.board;
        if (!applyMoves(b, moves)) {
            bad(tag + "the recorded moves are not all possible");
            continue;
        }
        FlowResult f = simulateFlow(b);
        if (!f.won())
            bad(tag + "the recorded solution does not reach the drain");
        if (static_cast<int>(moves.size()) != lv.parMoves)
            bad(tag + "parMoves differs from the solution's length");
        if (f.pipes() != lv.parPipes)
            bad(tag + "parPipes differs from the solution's fills");
        // An unproven length is listed at the end but is not a problem.
        if (!rs.info.proven)
            unproven.push_back(lv.index);
        if (prove) {
            SolveOptions o;
            // Nothing longer than the recorded length is of interest. A solution of equal length
            // is still found and is fine; only a shorter one is reported.
            o.maxLength = lv.parMoves;
            o.maxStates = 3'000'000;
            o.maxTurnNodes = 80'000'000;
            SolveResult r = solve(lv.board, o);
            if (r.status == SolveResult::Status::Solved && r.length() < lv.parMoves)
                bad(tag + "a shorter solution exists");
            // Only a note, not a failure: it tells that this search and the record disagree on
            // whether the length is proven.
            if (r.proven != rs.info.proven)
                std::printf("%s%s\n", tag.c_str(), r.proven ? "now proven" : "not proven now");
        }
    }
    std::printf("%s: %zu levels, %d problems", file, rr.levels.size(), failures);
    if (!unproven.empty()) {
        std::printf(", not proven shortest:");
        for (int i : unproven)
            std::printf(" %d", i);
    }
    std::printf("\n");
    return failures;
}

// Finds the level by its own index, but its solution by position in the file. An unreadable file
// or an unknown index gives exit code 1 without a message.
int commandShow(const QString& repo, const QString& file, int index)
{
    QByteArray data;
    if (!readFile(levelsDir(repo) + QLatin1Char('/') + file, data))
        return 1;
    ReadResult rr = readLevels(data);
    // The temporary byte array lives until the call returns, and readExisting() keeps no pointer
    // to it.
    Existing e = readExisting(repo, file.toLatin1().constData());
    for (std::size_t i = 0; i < rr.levels.size(); ++i) {
        const LevelRecord& lv = rr.levels[i];
        if (lv.index != index)
            continue;
        std::printf("%s: %s\n%s", lv.title.c_str(), lv.description.c_str(), lv.board.toText().c_str());
        std::printf("par moves %d pipes %d time %d; delay %d speed %g\n", lv.parMoves, lv.parPipes, lv.parTime,
                    lv.startDelay, lv.liquidSpeed);
        for (const TutorialStep& s : lv.tutorial)
            std::printf("  tutorial: %s\n", s.message.c_str());
        if (i < e.solutions.size())
            for (const CellMove& m : e.solutions[i].moves) {
                if (m.type == Move::Type::Turn)
                    std::printf("  turn (%d,%d)\n", m.a.row, m.a.col);
                else
                    std::printf("  swap (%d,%d) (%d,%d)\n", m.a.row, m.a.col, m.b.row, m.b.col);
            }
        return 0;
    }
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    QString repo = QDir::currentPath();
    std::string only;
    // hardware_concurrency() may return 0 when the number is not known, hence the lower bound of
    // 1.
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    bool prove = false;
    QStringList rest;
    for (int i = 0; i < args.size(); ++i) {
        // Options may stand anywhere among the arguments. One that lacks its value, being last,
        // fails this test and ends up in `rest` like a command word.
        if (args[i] == QStringLiteral("--repo") && i + 1 < args.size())
            repo = args[++i];
        else if (args[i] == QStringLiteral("--only") && i + 1 < args.size())
            only = args[++i].toStdString();
        else if (args[i] == QStringLiteral("--jobs") && i + 1 < args.size())
            jobs = args[++i].toInt();
        else if (args[i] == QStringLiteral("--prove"))
            prove = true;
        else
            rest << args[i];
    }
    if (rest.isEmpty()) {
        std::fprintf(stderr, "usage: levelsmith build|check|show [--repo DIR] ...\n");
        return 2;
    }
    if (rest[0] == QStringLiteral("build")) {
        std::set<int> set = parseOnly(only);
        // Without --only the pointer is null, which means a full build; passing the empty set
        // would keep every level instead.
        return commandBuild(repo, only.empty() ? nullptr : &set, jobs);
    }
    if (rest[0] == QStringLiteral("check")) {
        // The campaign must have exactly 100 levels, the fallback file 6 to 10. Both files are
        // checked even if the first has problems.
        int f = checkFile(repo, kDefaultFile, QStringLiteral("response"), true, 100, 100, prove);
        f += checkFile(repo, kFallbackFile, QStringLiteral("reponse"), false, 6, 10, prove);
        return f == 0 ? 0 : 1;
    }
    if (rest[0] == QStringLiteral("show") && rest.size() >= 3)
        return commandShow(repo, rest[1], rest[2].toInt());
    std::fprintf(stderr, "unknown command\n");
    // Exit code 2 stands for a wrong command line, 1 for a command that ran and failed.
    return 2;
}
