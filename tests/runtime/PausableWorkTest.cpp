// Work that stops part-way and goes on in later turns: a turn ends at the first pause point past
// its time, the work picks up where it stopped, and the caller's code runs in between.
#include "runtime/PausableWork.h"
#include "runtime/UncaughtError.h"
#include <QStringList>
#include <future>
#include <gtest/gtest.h>
#include <numeric>
#include <stdexcept>
#include <thread>
#include <vector>

using runtime::PausableWork;

namespace {

// The work's clock is the test's: it moves only when a step of the work moves it.
class PausableWorkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PausableWork::setClock([this] { return m_now; });
    }
    void TearDown() override { PausableWork::setClock({}); }

    // `n` steps of 1 ms, a pause point after each.
    std::function<void()> steps(int n)
    {
        return [this, n] {
            for (int i = 0; i < n; ++i) {
                m_now += 1;
                m_done.push_back(i);
                PausableWork::pausePoint();
            }
        };
    }

    double m_now = 0;
    std::vector<int> m_done;
};

} // namespace

TEST_F(PausableWorkTest, ATurnEndsAtTheFirstPausePointPastItsTimeAndTheNextGoesOnFromThere)
{
    PausableWork work;
    EXPECT_FALSE(work.start(steps(10), 2.5));
    EXPECT_EQ(m_done.size(), 3u) << "1, 2 and 3 ms: the third passes 2.5";
    EXPECT_TRUE(work.underWay());
    EXPECT_FALSE(PausableWork::inWork()) << "back in the caller's own code";
    EXPECT_FALSE(work.resume(4));
    EXPECT_EQ(m_done.size(), 7u);
    EXPECT_TRUE(work.resume(100));
    std::vector<int> all(10);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(m_done, all) << "every step once, in order";
    EXPECT_FALSE(work.underWay());
    EXPECT_TRUE(work.resume(1)) << "nothing under way";
    // A turn of no time still gets to the first pause point.
    m_done.clear();
    EXPECT_FALSE(work.start(steps(3), 0));
    EXPECT_EQ(m_done.size(), 1u);
    work.finish();
    EXPECT_EQ(m_done.size(), 3u);
}

TEST_F(PausableWorkTest, NoPauseHoldsTheWorkUntilItEnds)
{
    PausableWork work;
    EXPECT_FALSE(work.start(
                     [this] {
                         {
                             const PausableWork::NoPause held;
                             steps(5)();
                         }
                         steps(5)();
                     },
                     1));
    EXPECT_EQ(m_done.size(), 6u) << "the five held steps, then the first free one";
    EXPECT_TRUE(work.resume(100));
    EXPECT_EQ(m_done.size(), 10u);
}

// One work at a time in each; a work gives no turns itself; several works take their own turns.
TEST_F(PausableWorkTest, WorksTakeTheirOwnTurnsAndNeverStartOneAnother)
{
    PausableWork first, second;
    bool refused = false;
    EXPECT_FALSE(first.start(
                     [&] {
                         PausableWork inner;
                         refused = !inner.start([] {}, 1) && !second.resume(1);
                         steps(4)();
                     },
                     1.5));
    EXPECT_TRUE(refused) << "from within a work nothing starts or resumes";
    EXPECT_FALSE(first.start([] {}, 1)) << "one under way already";
    std::vector<int> others;
    EXPECT_FALSE(second.start(
                     [&] {
                         for (int i = 0; i < 3; ++i) {
                             m_now += 1;
                             others.push_back(i);
                             PausableWork::pausePoint();
                         }
                     },
                     0.5));
    EXPECT_EQ(others.size(), 1u);
    EXPECT_EQ(m_done.size(), 2u) << "the first waits where it stopped";
    EXPECT_TRUE(first.resume(100));
    EXPECT_TRUE(second.resume(100));
    EXPECT_EQ(m_done.size(), 4u);
    EXPECT_EQ(others.size(), 3u);
}

// An exception ends the work (and is reported); a work left part-way is run on to its end when
// its PausableWork goes.
TEST_F(PausableWorkTest, AWorkEndsOnAnExceptionAndIsFinishedWhenItsOwnerGoes)
{
    QStringList reported;
    runtime::UncaughtError::setHandler([&](const QString& line) { reported << line; });
    {
        PausableWork work;
        EXPECT_FALSE(work.start(
                         [this] {
                             steps(2)();
                             throw std::runtime_error("no fonts today");
                         },
                         0.5));
        EXPECT_TRUE(work.resume(100));
        ASSERT_EQ(reported.size(), 1);
        EXPECT_TRUE(reported.first().contains(QStringLiteral("no fonts today")));

        m_done.clear();
        EXPECT_FALSE(work.start(steps(6), 0.5));
    }
    EXPECT_EQ(m_done.size(), 6u);
    runtime::UncaughtError::setHandler({});
}

// Work that cannot pause runs on a thread of its own while the work waits for it in its turns;
// outside a work it runs at once.
TEST_F(PausableWorkTest, OffloadedWorkRunsAlongsideTheCallerInAWork)
{
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id ranOn;
    PausableWork::offload([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, caller) << "outside a work: at once";

    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    bool after = false;
    PausableWork work;
    EXPECT_FALSE(work.start(
                     [&] {
                         PausableWork::offload([&] {
                             ranOn = std::this_thread::get_id();
                             released.wait();
                         });
                         after = true;
                     },
                     1))
        << "the offloaded part holds the work, not the caller";
    EXPECT_FALSE(after);
    release.set_value();
    work.finish();
    EXPECT_TRUE(after);
    EXPECT_NE(ranOn, caller);
}
