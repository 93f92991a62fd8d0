#include "support/StageFixture.h"
#include "flumora/utils/IdleWork.h"
#include <QString>
#include <QStringList>
#include <memory>

using flumora::IdleWork;

namespace {

class IdleWorkTest : public testsupport::StageFixture {};

// One job on every other frame, in the order added; a task in steps takes a turn per step, and a
// job that adds a job puts it at the end of the line.
TEST_F(IdleWorkTest, OneJobEveryOtherFrameInOrder)
{
    IdleWork work;
    QStringList done;
    work.add([&] { done << QStringLiteral("a"); });
    int steps = 0;
    work.addSteps([&] {
        done << QStringLiteral("step%1").arg(++steps);
        return steps == 2;
    });
    work.add([&] {
        done << QStringLiteral("b");
        work.add([&] { done << QStringLiteral("c"); });
    });
    EXPECT_TRUE(done.isEmpty()) << "nothing runs before a frame";
    EXPECT_EQ(work.pending(), 3u);

    QStringList byFrame;
    for (int frame = 0; frame < 12; ++frame) {
        const qsizetype before = done.size();
        frames(1);
        ASSERT_LE(done.size() - before, 1) << "frame " << frame;
        byFrame << (done.size() > before ? done.last() : QStringLiteral("-"));
    }
    EXPECT_EQ(byFrame.join(' '), "a - step1 - step2 - b - c - - -");
    EXPECT_EQ(work.pending(), 0u);
}

// Dropping the queue drops what it still holds.
TEST_F(IdleWorkTest, DroppedWithItsJobs)
{
    int runs = 0;
    {
        auto work = std::make_unique<IdleWork>();
        for (int i = 0; i < 5; ++i)
            work->add([&runs] { ++runs; });
        frames(3);
        EXPECT_EQ(runs, 2);
    }
    frames(10);
    EXPECT_EQ(runs, 2);
}

} // namespace
