// The shipped level collections: both files read back as written, every
// level is playable, and every recorded solution solves its level in the
// level tool's board model with exactly parMoves moves.
#include "Flow.h"
#include "LevelXml.h"
#include "Move.h"
#include "SolutionFile.h"
#include "Validator.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace levelsmith;

namespace {

QByteArray readRepoFile(const char* relative)
{
    QFile f(QStringLiteral(LEVELSMITH_SOURCE_DIR "/") + QLatin1String(relative));
    // A file that cannot be opened looks like an empty one, so the caller has to check the data
    // before using it.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The result points into the caller's vector, so it is valid only while that vector lives
// unchanged; null means no entry has this file name.
const RawCollection* findSolutions(const std::vector<RawCollection>& all, const char* file)
{
    for (const RawCollection& c : all)
        if (c.file == QLatin1String(file))
            return &c;
    return nullptr;
}

struct Collection {
    const char* file;
    // Compared with the name in the file letter by letter, so the odd spelling in the table below
    // has to stay as long as the file has it.
    const char* root;
    // Also picks the tags used for writing back and the name of the test case.
    bool byteOrderMark;
    std::size_t minLevels;
    std::size_t maxLevels;
};

class LevelFiles : public ::testing::TestWithParam<Collection> {};

} // namespace

TEST_P(LevelFiles, ReadBackPlayableAndSolvedByTheirRecordedSolutions)
{
    const Collection& c = GetParam();
    const QByteArray data = readRepoFile((std::string("assets/levels/") + c.file).c_str());
    ASSERT_FALSE(data.isEmpty()) << c.file;
    ReadResult read = readLevels(data);
    ASSERT_TRUE(read.parsed) << read.error.toStdString();
    EXPECT_EQ(read.rootName, QLatin1String(c.root));
    EXPECT_EQ(read.hadByteOrderMark, c.byteOrderMark);
    for (const std::string& p : read.problems)
        ADD_FAILURE() << p;
    ASSERT_GE(read.levels.size(), c.minLevels);
    ASSERT_LE(read.levels.size(), c.maxLevels);

    // The tool wrote these bytes; writing what was read gives them again.
    XmlOptions options;
    options.rootName = QLatin1String(c.root);
    options.byteOrderMark = c.byteOrderMark;
    options.tags = c.byteOrderMark ? QStringLiteral("campaign") : QStringLiteral("lotd");
    // The options must repeat the root name, mark and tags of the file, or the bytes differ
    // although the levels are the same.
    EXPECT_EQ(writeLevels(read.levels, options), data);

    std::vector<RawCollection> all;
    ASSERT_TRUE(readRawSolutions(readRepoFile("tools/levelsmith/solutions.json"), all));
    const RawCollection* solutions = findSolutions(all, c.file);
    ASSERT_NE(solutions, nullptr);
    // The loop uses one index for both lists, so a length mismatch has to stop the test here.
    ASSERT_EQ(solutions->levels.size(), read.levels.size());

    for (std::size_t i = 0; i < read.levels.size(); ++i) {
        const LevelRecord& lv = read.levels[i];
        SCOPED_TRACE(std::string(c.file) + " level " + std::to_string(i) + " " + lv.title);
        EXPECT_EQ(lv.index, static_cast<int>(i));
        EXPECT_TRUE(playabilityProblems(lv).empty());
        for (const std::string& p : designProblems(lv))
            ADD_FAILURE() << p;
        EXPECT_FALSE(simulateFlow(lv.board).won()) << "solved before any move";

        const RawSolution& s = solutions->levels[i];
        EXPECT_EQ(s.info.index, lv.index);
        // Recorded moves are turned into tool moves against the untouched starting board; they are
        // then played on a copy, so the level record stays as it was read.
        std::vector<Move> moves = toMoves(s.moves, lv.board);
        Board after = lv.board;
        ASSERT_TRUE(applyMoves(after, moves)) << "a recorded move the game would refuse";
        FlowResult flow = simulateFlow(after);
        EXPECT_TRUE(flow.won());
        // Par is exact: a solution with one move more or fewer than parMoves fails, even if it
        // wins.
        EXPECT_EQ(static_cast<int>(moves.size()), lv.parMoves);
        EXPECT_EQ(flow.pipes(), lv.parPipes);
        EXPECT_EQ(flow.gateTurns, s.info.gateTurns);
        EXPECT_GT(lv.parTime, 0);
    }
}

// The campaign must have exactly 100 levels, the fallback 6 to 10. Case names come from the byte
// order mark alone and must be unique, so a third collection needs another way to be named.
INSTANTIATE_TEST_SUITE_P(Shipped, LevelFiles,
                         ::testing::Values(Collection{"DefaultLevels.xml", "response", true, 100, 100},
                                           Collection{"FallBackLotdLevels.xml", "reponse", false, 6, 10}),
                         [](const auto& info) { return info.param.byteOrderMark ? "Campaign" : "Fallback"; });
