// The tweening engine on the stage clock: eases, from-values, delays, kills, pausing, properties.
#include "runtime/Filters.h"
#include "runtime/Sprite.h"
#include "runtime/Tween.h"
#include "support/StageFixture.h"
#include <cmath>

using namespace runtime;

namespace {

// Each test starts with a new 10 by 10 sprite already on the stage. The width test counts from
// that 10, so a change to the rectangle changes the scale expected there.
class TweenTest : public testsupport::StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        obj = std::make_shared<Sprite>();
        obj->graphics().beginFill(0xFFFFFF);
        obj->graphics().drawRect(0, 0, 10, 10);
        stage().addChild(obj);
    }
    // Durations and delays are in seconds while advance() counts milliseconds, so a tween with
    // toX(100, 0.5) begins to move after advance(500).
    static TweenVars toX(double x, double delay = 0)
    {
        TweenVars v;
        v.x = x;
        v.delay = delay;
        return v;
    }
    SpritePtr obj;
};

// Quadratic out is 1 − (1 − t)², which at half time gives 1 − 0.25 = 0.75, so x stands at 75. The
// end is held to double precision: the last update has to land on the target, not near it.
TEST_F(TweenTest, DefaultEaseIsQuadraticOut)
{
    Tween::to(obj, 1, toX(100));
    advance(500);
    EXPECT_NEAR(obj->x(), 75, 1e-6);
    advance(500);
    EXPECT_DOUBLE_EQ(obj->x(), 100);
    EXPECT_FALSE(Tween::isTweening(obj.get()));
}

struct EaseCase {
    // Becomes the suffix of the test's name, so gtest needs it unique within the table and free of
    // spaces and punctuation.
    const char* name;
    Ease ease;
    double atHalf; // the eased value halfway
};

class EaseTest : public TweenTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(EaseTest, HalfwayValue)
{
    TweenVars v = toX(1000);
    v.ease = GetParam().ease;
    Tween::to(obj, 1, v);
    advance(500);
    // A travel of 1000 with a tolerance of 1e-3 checks the eased value to 1e-6. The back eases
    // leave the range between start and end: back out stands at 1087.6975 here and back in at
    // −87.6975, so x must not be clamped.
    EXPECT_NEAR(obj->x(), 1000 * GetParam().atHalf, 1e-3);
}

// Expected values from the closed forms: back out 1 + 2.70158·(−½)³ + 1.70158·(−½)²; bounce out
// 7.5625·(½ − 1.5/2.75)² + 0.75; elastic out (amplitude 1, period 0.3) 1 + 2⁻⁵·sin(5π/6); quint 1 − ½⁵.
INSTANTIATE_TEST_SUITE_P(Samples, EaseTest,
                         ::testing::Values(EaseCase{"linear", Ease::linear(), 0.5},
                                           EaseCase{"backOut", Ease::backOut(), 1.0876975},
                                           EaseCase{"backIn", Ease::backIn(), -0.0876975},
                                           EaseCase{"bounceOut", Ease::bounceOut(), 0.765625},
                                           EaseCase{"bounceIn", Ease::bounceIn(), 0.234375},
                                           EaseCase{"elasticOut", Ease::elasticOut(), 1.015625},
                                           EaseCase{"strongOut", Ease::strongOut(), 0.96875},
                                           EaseCase{"strongIn", Ease::strongIn(), 0.03125}),
                         [](const auto& info) { return std::string(info.param.name); });

// from() takes the values the sprite has, x 100 and alpha 1, as the end, and writes the given ones
// before any frame has run.
TEST_F(TweenTest, FromAppliesAtOnceAndHoldsThroughTheDelay)
{
    obj->setX(100);
    obj->setAlpha(1);
    TweenVars v = toX(0, 0.5);
    v.alpha = 0;
    Tween::from(obj, 1, v);
    EXPECT_DOUBLE_EQ(obj->x(), 0);
    EXPECT_DOUBLE_EQ(obj->alpha(), 0);
    advance(400);
    EXPECT_DOUBLE_EQ(obj->x(), 0);
    EXPECT_FALSE(Tween::isTweening(obj.get())); // waiting is not running
    // 1000 ms have now passed, 500 of them delay, so the tween is at half time: 100 · 0.75 = 75.
    advance(600);
    EXPECT_NEAR(obj->x(), 75, 1e-6);
    EXPECT_TRUE(Tween::isTweening(obj.get()));
    advance(500);
    EXPECT_DOUBLE_EQ(obj->x(), 100);
    EXPECT_DOUBLE_EQ(obj->alpha(), 1);
}

TEST_F(TweenTest, ToReadsItsStartWhenTheDelayEnds)
{
    Tween::to(obj, 1, toX(100, 0.5));
    advance(200);
    // Moved while the tween still waits. A start read at creation would give 75 at half time; read
    // when the delay ends it is 50, which gives 87.5.
    obj->setX(50);
    advance(800);
    EXPECT_NEAR(obj->x(), 50 + 50 * 0.75, 1e-6);
}

struct KillCase {
    const char* name;
    // Counted from the creation of the tween, delay included: 700 is half time of the one-second
    // run after the 200 ms of delay, and 100 is still inside the delay.
    double killAfterMs;
    bool complete;
    double expectedX;
    int expectedCompletions;
};

class KillTest : public TweenTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KillTest, KillEndsTheTweenOptionallyAtItsEnd)
{
    int completions = 0;
    TweenVars v = toX(100, 0.2);
    v.onComplete = [&] { ++completions; };
    Tween::to(obj, 1, v);
    advance(GetParam().killAfterMs);
    Tween::killTweensOf(obj.get(), GetParam().complete);
    // In the delay cases this holds even before the kill, since a waiting tween does not count as
    // running. There the final x and the completion count prove the kill.
    EXPECT_FALSE(Tween::isTweening(obj.get()));
    // Long enough for a tween that survived the kill to reach its end at 1200 ms and show up as x
    // 100 and a completion.
    advance(2000);
    EXPECT_NEAR(obj->x(), GetParam().expectedX, 1e-6);
    EXPECT_EQ(completions, GetParam().expectedCompletions);
}

INSTANTIATE_TEST_SUITE_P(Cases, KillTest,
                         ::testing::Values(KillCase{"midwayKeepsItsPlace", 700, false, 75, 0},
                                           KillCase{"midwayCompletes", 700, true, 100, 1},
                                           KillCase{"inTheDelayCompletes", 100, true, 100, 1},
                                           KillCase{"inTheDelayLeavesIt", 100, false, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, PauseAllFreezesWhatRunsAndResumeAllOnlyThose)
{
    auto other = std::make_shared<Sprite>();
    auto a = Tween::to(obj, 1, toX(100));
    auto held = Tween::to(other, 1, toX(100));
    held->pause();
    advance(500);
    Tween::pauseAll();
    TweenVars later;
    later.y = 100;
    Tween::to(obj, 0.5, later); // made while paused: runs
    // The sprite now has a stopped tween on x and a running one on y: pausing belongs to the
    // tween, not to its target.
    const double frozenX = obj->x();
    advance(1000);
    EXPECT_DOUBLE_EQ(obj->x(), frozenX);
    EXPECT_DOUBLE_EQ(obj->y(), 100);
    Tween::resumeAll();
    EXPECT_TRUE(a->isActive());
    EXPECT_FALSE(a->isPaused());
    EXPECT_TRUE(held->isPaused()); // paused on its own before: stays paused
    // The second spent paused does not count. The first tween had used 500 of its 1000 ms and
    // arrives with these 500.
    advance(500);
    EXPECT_DOUBLE_EQ(obj->x(), 100);
    EXPECT_DOUBLE_EQ(other->x(), 0);
}

TEST_F(TweenTest, DelayedCallsFireOnTimeAndCanBeCancelledByOwner)
{
    int calls = 0, cancelled = 0;
    // Serves as a tag by its address; the number in it plays no part.
    int owner = 0;
    Tween::delayedCall(0, [&] { ++calls; });
    EXPECT_EQ(calls, 0); // not at once: in the next frame
    frames(1);
    EXPECT_EQ(calls, 1);
    Tween::delayedCall(0.5, [&] { ++calls; });
    Tween::delayedCall(0.5, [&] { ++cancelled; }, &owner);
    advance(400);
    EXPECT_EQ(calls, 1);
    // At 400 ms both half-second calls are still waiting. The tagged one goes, and the one made
    // without an owner fires within the next 200 ms, which brings calls to 2.
    Tween::killDelayedCallsTo(&owner);
    advance(200);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(cancelled, 0);
}

// A new tween does not replace an older one on the same property. Both write x, and the later
// one's −100 is what remains.
TEST_F(TweenTest, TweensOfOneTargetAllRunAndTheLastMadeWritesLast)
{
    Tween::to(obj, 1, toX(100));
    Tween::to(obj, 1, toX(-100));
    advance(500);
    EXPECT_EQ(Tween::activeCount(), 2);
    advance(500);
    EXPECT_DOUBLE_EQ(obj->x(), -100);
}

TEST_F(TweenTest, ZeroDurationJumpsAtOnce)
{
    int completions = 0;
    TweenVars v = toX(42);
    v.onComplete = [&] { ++completions; };
    Tween::to(obj, 0, v);
    // No frame has run since the call, so the jump and onComplete both happened inside Tween::to.
    EXPECT_DOUBLE_EQ(obj->x(), 42);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, TargetThatGoesAwayEndsItsTween)
{
    int completions = 0;
    auto loose = std::make_shared<Sprite>();
    TweenVars v = toX(100);
    v.onComplete = [&] { ++completions; };
    auto handle = Tween::to(loose, 1, v);
    advance(200);
    // Drops the test's reference to the target. If the tween kept the sprite alive, it would run
    // to its end and call onComplete.
    loose.reset();
    advance(2000);
    EXPECT_FALSE(handle->isActive());
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, AutoAlphaHidesAtZeroAndShowsWhileFadingIn)
{
    TweenVars out;
    out.autoAlpha = 0;
    Tween::to(obj, 0.5, out);
    advance(250);
    EXPECT_TRUE(obj->visible());
    advance(250);
    EXPECT_DOUBLE_EQ(obj->alpha(), 0);
    EXPECT_FALSE(obj->visible());
    TweenVars in;
    in.autoAlpha = 1;
    Tween::to(obj, 0.5, in);
    // The first fade left the sprite hidden. It has to show again early in the second fade, not at
    // its end, or the fade would not be seen.
    advance(100);
    EXPECT_TRUE(obj->visible());
    EXPECT_GT(obj->alpha(), 0);
}

TEST_F(TweenTest, TintAndColourTransform)
{
    // The alpha multiplier of 0.5 is there to be kept: the tint and its removal change the colour
    // parts and must leave it alone.
    obj->setColorTransform(ColorTransform{1, 1, 1, 0.5, 0, 0, 0, 0});
    TweenVars v;
    v.tint = 0xFF0000;
    Tween::to(obj, 1, v);
    advance(500);
    EXPECT_NEAR(obj->colorTransform().redOffset, 255 * 0.75, 1e-6);
    advance(500);
    ColorTransform expected = ColorTransform::tint(0xFF0000, 1);
    expected.alphaMultiplier = 0.5; // a tint keeps the alpha
    EXPECT_EQ(obj->colorTransform(), expected);
    TweenVars back;
    back.removeTint = true;
    Tween::to(obj, 0.5, back);
    advance(500);
    EXPECT_EQ(obj->colorTransform(), (ColorTransform{1, 1, 1, 0.5, 0, 0, 0, 0}));
}

TEST_F(TweenTest, BlurTweenWorksOnItsOwnCopyAndCanRemoveIt)
{
    auto shared = std::make_shared<BlurFilter>(4, 4, 1);
    auto neighbour = std::make_shared<Sprite>();
    neighbour->setFilters({shared});
    obj->setFilters({shared});
    TweenVars v;
    v.blurFilter = BlurVars{64, 32, 2, true};
    Tween::to(obj, 1, v);
    advance(500);
    ASSERT_EQ(obj->filters().size(), 1u);
    auto* blur = dynamic_cast<BlurFilter*>(obj->filters()[0].get());
    ASSERT_NE(blur, nullptr);
    // Quadratic out at half time gives 4 + 45 = 49 across and 4 + 21 = 25 down. Quality is not
    // eased and already has its final value.
    EXPECT_NEAR(blur->blurX, 4 + 60 * 0.75, 1e-6);
    EXPECT_NEAR(blur->blurY, 4 + 28 * 0.75, 1e-6);
    EXPECT_EQ(blur->quality, 2);
    EXPECT_DOUBLE_EQ(shared->blurX, 4); // the neighbour's filter is untouched
    advance(500);
    EXPECT_TRUE(obj->filters().empty());
    EXPECT_EQ(neighbour->filters().size(), 1u);
}

TEST_F(TweenTest, GlowAndColourMatrixFiltersAreAddedWhenMissing)
{
    TweenVars v;
    v.glowFilter = GlowVars{0x00FF00, 1, 8, 8, 2, 1, false, false, false};
    v.colorMatrixFilter = ColorMatrixVars{30, 0.5, 1.2, false};
    Tween::to(obj, 0.5, v);
    advance(500);
    // The sprite starts without filters. The indices below depend on the order in which the tween
    // adds them, glow first and colour matrix second.
    ASSERT_EQ(obj->filters().size(), 2u);
    auto* glow = dynamic_cast<GlowFilter*>(obj->filters()[0].get());
    auto* matrix = dynamic_cast<ColorMatrixFilter*>(obj->filters()[1].get());
    ASSERT_TRUE(glow && matrix);
    EXPECT_EQ(glow->color, 0x00FF00u);
    EXPECT_DOUBLE_EQ(glow->blurX, 8);
    EXPECT_DOUBLE_EQ(glow->strength, 2);
    const auto expected = ColorMatrixFilter::fromHueSaturationBrightness(30, 0.5, 1.2);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(matrix->matrix[i], expected[i], 1e-9) << "entry " << i;
}

TEST_F(TweenTest, NumericPropertyOfAnOwner)
{
    auto owner = std::make_shared<double>(10);
    TweenVars v;
    v.props.push_back(NumericProp{[owner] { return *owner; }, [w = std::weak_ptr<double>(owner)](double d) {
                                      if (auto o = w.lock())
                                          *o = d;
                                  },
                                  20});
    v.ease = Ease::linear();
    // The target need not be a display object: it is passed as a weak pointer to void, and the
    // calls below find the tween by the owner's address.
    Tween::to(std::weak_ptr<void>(owner), 1, v);
    advance(500);
    EXPECT_NEAR(*owner, 15, 1e-6);
    EXPECT_TRUE(Tween::isTweening(owner.get()));
    // Completing writes the end value through the setter, so the owner goes from 15 to 20 without
    // another frame.
    Tween::killTweensOf(owner.get(), true);
    EXPECT_DOUBLE_EQ(*owner, 20);
}

TEST_F(TweenTest, KillAndIsTweeningKnowTheTargetByItsOwnClassPointer)
{
    struct Listener {
        virtual ~Listener() = default;
        int heard = 0;
    };
    struct View : Listener, Sprite {}; // the display part is not at the start of the object
    auto view = std::make_shared<View>();
    Tween::to(view, 1, toX(100));
    frames(1);
    // The View pointer and the DisplayObject pointer hold different addresses for this one object,
    // because Listener comes first. Both lookups must still find the tween.
    const View* asView = view.get();
    EXPECT_TRUE(Tween::isTweening(asView));
    EXPECT_TRUE(Tween::isTweening(static_cast<const DisplayObject*>(view.get())));
    Tween::killTweensOf(asView, true);
    EXPECT_DOUBLE_EQ(view->x(), 100);
}

// Width is reached through the scale: from 10 to 40 it is 25 at half time, and at the end scaleX
// is 40 / 10 = 4.
TEST_F(TweenTest, WidthTweenScales)
{
    TweenVars v;
    v.width = 40;
    v.ease = Ease::linear();
    Tween::to(obj, 1, v);
    advance(500);
    EXPECT_NEAR(obj->width(), 25, 1e-6);
    advance(500);
    EXPECT_NEAR(obj->scaleX(), 4, 1e-9);
}

} // namespace
