/*
 * Drives pipe, source, drain, portal and frozen pieces through fills, swallows and path
 * highlights, counting frames or milliseconds until a state or event appears. A fill goes from
 * startFilling through a fullness step on each frame to one FILL_COMPLETE event; drains and
 * portals entered from a side stop part way and let a clip finish the job. Highlights run beside
 * this on their own timed fades. Most tests leave the piece off the stage, since running the
 * stage's frames drives it anyway. The core frame rate is application-wide state, so the fixture
 * puts it back after each test.
 */
#include "flumora/Application.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/Color.h"
#include "flumora/display/entities/DrainPiece.h"
#include "flumora/display/entities/FrozenPipePiece.h"
#include "flumora/display/entities/GamePieceFactory.h"
#include "flumora/display/entities/PieceShape.h"
#include "flumora/display/entities/PieceType.h"
#include "flumora/display/entities/PipePiece.h"
#include "flumora/display/entities/PortalPiece.h"
#include "flumora/display/entities/Side.h"
#include "flumora/events/FillEvent.h"
#include "flumora/utils/FilteredBitmapData.h"
#include "support/Screenshot.h"
#include "support/StageFixture.h"
#include "vozevozeruvu/display/BitmapLibraryManager.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include <cmath>

using namespace flumora;

namespace {

// CENTER is the middle of a piece, not an edge: sources and exit portals are entered from it,
// while drains and swallowing portals have it as their exit.
constexpr int UP = Side::UP, RIGHT = Side::RIGHT, DOWN = Side::DOWN, LEFT = Side::LEFT, CENTER = Side::CENTER;

class PipePieceTest : public testsupport::StageFixture {
protected:
    void TearDown() override
    {
        // The core rate is static and outlives the test, so a 60 left behind would change the fill
        // steps of tests that run later in the same process.
        Application::setCoreFrameRate(30);
        StageFixture::TearDown();
    }

    // Changes the stage's rate and the core rate together, so that the frames being run and the
    // rate used for scaling steps agree. Call it before the fill whose frames are counted.
    void useFrameRate(int fps)
    {
        stage().setFrameRate(fps);
        Application::setCoreFrameRate(fps);
    }

    // The type must be one for which the factory makes a PipePiece or a subclass. Both colours are
    // set here, so tests can read the tinted glass and the liquid source at once; a test that
    // needs an untinted piece has to call the factory directly.
    static PipePiecePtr make(const QString& type, const QString& shape)
    {
        auto piece = std::dynamic_pointer_cast<PipePiece>(GamePieceFactory::createGamePiece(type, shape));
        EXPECT_TRUE(piece) << type.toStdString();
        piece->setPipeColor(&Color::BLUE);
        piece->setLiquidColor(&Color::GREEN);
        return piece;
    }

    // Counts the frame on which "fillComplete" arrives (-1 when it does not within `limit`), and
    // checks that it arrives only once.
    int framesToComplete(PipePiece& piece, int limit)
    {
        int completions = 0, frame = -1;
        // The listener captures locals of this method by reference, so it has to be removed before
        // the method returns; the piece outlives the call and may complete another fill later.
        const auto id = piece.addEventListener(FillEvent::FILL_COMPLETE, [&](runtime::Event&) { ++completions; });
        // Runs on to the limit even after the event has come, because a duplicate could only show
        // up in the later frames. A caller should therefore pass more than the frame it expects,
        // and must reckon with the piece having moved on by the full limit.
        for (int f = 1; f <= limit; ++f) {
            stage().runFrame();
            if (completions > 0 && frame < 0)
                frame = f;
        }
        piece.removeEventListener(id);
        EXPECT_LE(completions, 1) << "fillComplete sent more than once";
        return frame;
    }

    // Counts a pixel as soon as its alpha is above zero, so soft edges count too. QRect's bottom()
    // and right() are the last row and column inside the area, hence the inclusive loops: QRect(0,
    // 100, 128, 28) covers rows 100 to 127.
    static int opaquePixels(const runtime::BitmapData& picture, const QRect& area)
    {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += (picture.getPixel32(x, y) >> 24) > 0 ? 1 : 0;
        return n;
    }
};

// The fill formula: fullness per frame = speed / divisor × 30 / frame rate for pipes; drains and
// portals step without the frame-rate factor.
TEST_F(PipePieceTest, FillCompletesOnTheFrameTheFormulaGives)
{
    struct Case {
        const char* name;
        QString type, shape;
        int entry, exit, fps;
        double speed;
        int frame;
    };
    // Worked numbers: at 30 fps speed 60 adds 0.06 a frame, and 15 frames add 0.9. Speed 120 adds
    // 0.12, so 7 frames give 0.84, too little, and the 8th gives 0.96. At 60 fps that step halves
    // to 0.06, which leads back to 15. A source starts at fullness 0.5 and so needs only 4 or 7
    // frames. The frozen pipe at speed 60 adds 0.0075, which takes 120 frames to make 0.9. The
    // exit portal ignores the frame rate and takes 5 frames at both.
    const Case cases[] = {
        {"pipe from a side, 30 fps", PieceType::PIPE, PieceShape::STRAIGHT, UP, DOWN, 30, 120, 8},
        {"pipe from a side, 60 fps", PieceType::PIPE, PieceShape::STRAIGHT, UP, DOWN, 60, 120, 15},
        {"elbow from a side, 30 fps", PieceType::PIPE, PieceShape::ELBOW, RIGHT, UP, 30, 120, 8},
        {"source, 30 fps", PieceType::SOURCE, PieceShape::SPIGOT, CENTER, DOWN, 30, 120, 4},
        {"source, 60 fps", PieceType::SOURCE, PieceShape::SPIGOT, CENTER, DOWN, 60, 120, 7},
        {"frozen at fast-forward, 30 fps", PieceType::FROZEN_PIPE, PieceShape::STRAIGHT, UP, DOWN, 30, 120, 8},
        {"frozen at fast-forward, 60 fps", PieceType::FROZEN_PIPE, PieceShape::STRAIGHT, UP, DOWN, 60, 120, 15},
        {"pipe at 60, 30 fps", PieceType::PIPE, PieceShape::CROSS, LEFT, RIGHT, 30, 60, 15},
        // Eight times slower below speed 120.
        {"frozen at 60, 30 fps", PieceType::FROZEN_PIPE, PieceShape::CROSS, LEFT, RIGHT, 30, 60, 120},
        {"exit portal, 30 fps", PieceType::PORTAL, PieceShape::SPIGOT, CENTER, DOWN, 30, 120, 5},
        {"exit portal, 60 fps", PieceType::PORTAL, PieceShape::SPIGOT, CENTER, DOWN, 60, 120, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useFrameRate(c.fps);
        auto piece = make(c.type, c.shape);
        piece->startFilling(c.entry, c.exit, c.speed);
        // The 20 extra frames give a second event room to appear, which the helper would report.
        EXPECT_EQ(framesToComplete(*piece, c.frame + 20), c.frame);
        EXPECT_FALSE(piece->isFilling());
        // Fullness falls back to zero on completion, which leaves the piece ready for another
        // fill, as the cross needs.
        EXPECT_EQ(piece->fullness(), 0);
    }
}

TEST_F(PipePieceTest, DrainReachesItsStopOnTheFifthFrameThenSwallowsForItsWholeClip)
{
    // Both rates expect the same frame numbers, because the step of these pieces has no frame-rate
    // factor.
    for (int fps : {30, 60}) {
        for (const QString& type : {PieceType::DRAIN, PieceType::PORTAL}) {
            SCOPED_TRACE(type.toStdString() + " at " + std::to_string(fps));
            useFrameRate(fps);
            auto piece = make(type, PieceShape::SPIGOT);
            auto clip = type == PieceType::DRAIN ? std::static_pointer_cast<DrainPiece>(piece)->drainClip()
                                                 : std::static_pointer_cast<PortalPiece>(piece)->swallowClip();
            ASSERT_TRUE(clip);
            bool complete = false;
            // The check inside the listener runs at the moment of the event, so it proves that the
            // clip is already on its last picture when completion is announced, not merely some
            // time afterwards.
            piece->addEventListener(FillEvent::FILL_COMPLETE, [&](runtime::Event&) {
                complete = true;
                EXPECT_EQ(clip->currentFrame(), clip->totalFrames());
            });
            piece->startFilling(DOWN, CENTER, 120);
            frames(4);
            EXPECT_LT(piece->fullness(), 0.6);
            EXPECT_FALSE(clip->visible());
            frames(1);
            // Fullness halts at exactly 0.6 here, and the clip appears on its first picture within
            // the same frame, so no frame passes between the end of the flow and the start of the
            // swallow.
            EXPECT_DOUBLE_EQ(piece->fullness(), 0.6);
            EXPECT_TRUE(clip->visible());
            EXPECT_TRUE(clip->isPlaying());
            EXPECT_EQ(clip->currentFrame(), 1);
            // Going from picture 1 to picture 26 takes at least 25 steps, which is the lower bound
            // checked below. The cap of 200 only keeps a clip that never ends from hanging the
            // test.
            int swallowFrames = 0;
            while (!complete && swallowFrames < 200) {
                stage().runFrame();
                ++swallowFrames;
            }
            EXPECT_TRUE(complete);
            EXPECT_EQ(clip->totalFrames(), 26);
            // Every one of the 26 pictures is shown before the fill ends.
            EXPECT_GE(swallowFrames, 25);
            EXPECT_FALSE(piece->isFilling());
        }
    }
}

// The swallow on its own: startDrainFill blubs and plays the clip once from its first picture;
// checkDrainFill ends the fill only on the clip's last picture, and only during a swallow.
TEST_F(PipePieceTest, StartDrainFillPlaysTheClipOnceAndCheckDrainFillEndsTheFillOnItsLastFrame)
{
    for (const QString& type : {PieceType::DRAIN, PieceType::PORTAL}) {
        SCOPED_TRACE(type.toStdString());
        auto piece = make(type, PieceShape::SPIGOT);
        // Exactly one of these two casts succeeds for each type in the loop; the lambdas below
        // pick the non-null one on every call.
        auto drain = std::dynamic_pointer_cast<DrainPiece>(piece);
        auto portal = std::dynamic_pointer_cast<PortalPiece>(piece);
        const auto clip = drain ? drain->drainClip() : portal->swallowClip();
        const auto start = [&] { drain ? drain->startDrainFill() : portal->startDrainFill(); };
        const auto check = [&] { drain ? drain->checkDrainFill() : portal->checkDrainFill(); };
        int completions = 0;
        piece->addEventListener(FillEvent::FILL_COMPLETE, [&](runtime::Event&) { ++completions; });

        auto& sound = vozevozeruvu::SoundManager::getInstance();
        // The sound manager is a singleton whose count carries over from earlier pieces and tests,
        // so only the difference says anything.
        const auto soundsBefore = sound.soundsStarted();
        start();
        EXPECT_EQ(sound.soundsStarted(), soundsBefore + 1);
        EXPECT_EQ(sound.lastSound(), &AssetLibrary::BlubThreeSound);
        EXPECT_TRUE(clip->visible());
        EXPECT_TRUE(clip->isPlaying());
        EXPECT_EQ(clip->currentFrame(), 1);
        // startDrainFill has to switch filling on by itself, since startFilling was never called
        // on this piece.
        EXPECT_TRUE(piece->isFilling()) << "checkDrainFill runs every frame";
        check();
        EXPECT_EQ(completions, 0) << "the clip is on its first picture";

        int frame = 0;
        while (completions == 0 && frame < 100) {
            stage().runFrame();
            ++frame;
            // A frame that leaves the fill running must also leave the clip short of its last
            // picture. Together with the checks after the loop, this ties completion to the very
            // frame on which the last picture is reached.
            if (completions == 0) {
                EXPECT_LT(clip->currentFrame(), clip->totalFrames()) << "the last picture ends the fill at once";
            }
        }
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(clip->currentFrame(), clip->totalFrames());
        EXPECT_FALSE(piece->isFilling());
        // The clip stays on its last picture; a check outside a swallow ends nothing.
        check();
        frames(3);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(PipePieceTest, AJetStartedBelowSpeed15SwellsFromOneTo48OverASecond)
{
    auto slow = make(PieceType::SOURCE, PieceShape::SPIGOT);
    // 14 is just below the limit, so the jet starts at 1 and grows with time. After 500 ms it is
    // somewhere between the two ends, and at 1100 ms the one-second swell is over.
    slow->startFilling(CENTER, DOWN, 14);
    EXPECT_DOUBLE_EQ(slow->thickness, 1);
    advance(500);
    EXPECT_GT(slow->thickness, 1);
    EXPECT_LT(slow->thickness, 48);
    advance(600);
    EXPECT_DOUBLE_EQ(slow->thickness, 48);

    auto fast = make(PieceType::PORTAL, PieceShape::SPIGOT);
    // 15 itself already counts as fast: the jet has its full thickness straight away, without a
    // swell.
    fast->startFilling(CENTER, DOWN, 15);
    EXPECT_DOUBLE_EQ(fast->thickness, 48);

    // A speed change during the swell (pause, fast-forward) jumps it to its end.
    auto paused = make(PieceType::SOURCE, PieceShape::SPIGOT);
    paused->startFilling(CENTER, DOWN, 14);
    advance(200);
    ASSERT_LT(paused->thickness, 48);
    paused->setLiquidSpeed(0);
    EXPECT_DOUBLE_EQ(paused->thickness, 48);
}

TEST_F(PipePieceTest, PausingFreezesTheBandAndResumingContinuesFromTheSameFullness)
{
    auto piece = make(PieceType::PIPE, PieceShape::STRAIGHT);
    piece->startFilling(UP, DOWN, 60);
    // Five steps of 0.06 bring the band to about 0.3, well short of completion.
    frames(5);
    piece->setLiquidSpeed(0);
    const double fullness = piece->fullness();
    // Slow bands are drawn on alternate frames: the one due is drawn once more.
    frames(2);
    // The liquid picture is redrawn in place, so a deep copy is needed to have something to
    // compare with later.
    const QImage band = piece->liquidPicture()->image().copy();
    EXPECT_GT(fullness, 0);
    frames(60);
    EXPECT_DOUBLE_EQ(piece->fullness(), fullness);
    EXPECT_EQ(piece->liquidPicture()->image(), band);
    piece->setLiquidSpeed(60);
    // Two frames rather than one: with drawing on alternate frames, a single frame might advance
    // the fullness without changing the picture. Two steps of 0.06 give the 0.12 checked below.
    frames(2);
    EXPECT_NEAR(piece->fullness(), fullness + 0.12, 1e-9);
    EXPECT_NE(piece->liquidPicture()->image(), band);
    // 15 frames in all at speed 60: 5 before the pause, 2 after, 8 to go.
    EXPECT_EQ(framesToComplete(*piece, 30), 8);
}

// Differs from pausing in the middle of a swell, which jumps to full thickness: at speed 0 from
// the start, neither the swell nor the flow begins, however much time passes.
TEST_F(PipePieceTest, AFillStartedWhilePausedWaitsWithItsSwell)
{
    auto piece = make(PieceType::SOURCE, PieceShape::SPIGOT);
    piece->startFilling(CENTER, DOWN, 0);
    advance(2000);
    // A fill from the centre has only half of the cell to cross, so it starts at 0.5 instead of 0.
    EXPECT_DOUBLE_EQ(piece->fullness(), 0.5);
    EXPECT_DOUBLE_EQ(piece->thickness, 1);
    piece->setLiquidSpeed(120);
    // The same 4 frames as a source that was never paused, so the wait neither used up nor added a
    // step.
    EXPECT_EQ(framesToComplete(*piece, 10), 4);
}

TEST_F(PipePieceTest, APausedSwallowHoldsItsClip)
{
    auto drain = std::static_pointer_cast<DrainPiece>(make(PieceType::DRAIN, PieceShape::SPIGOT));
    drain->startFilling(DOWN, CENTER, 120);
    // The flow takes 5 frames to reach the stop, so after 10 the clip is under way but far from
    // its last picture; the two asserts below make sure of that.
    frames(10);
    drain->setLiquidSpeed(0);
    const int frame = drain->drainClip()->currentFrame();
    ASSERT_GT(frame, 1);
    ASSERT_LT(frame, 26);
    EXPECT_EQ(framesToComplete(*drain, 120), -1);
    EXPECT_EQ(drain->drainClip()->currentFrame(), frame);
    // Any speed above zero releases the clip. The swallow then ends within 120 frames even at
    // 0.01, so the clip's pace does not follow the liquid speed.
    drain->setLiquidSpeed(0.01);
    EXPECT_GT(framesToComplete(*drain, 120), 0);
}

TEST_F(PipePieceTest, TheBandRevealsTheLiquidFromTheEntryEdgeOn)
{
    auto piece = make(PieceType::PIPE, PieceShape::STRAIGHT);
    // These references are held across the whole fill, which works because the band is painted
    // into the same picture object throughout.
    const runtime::BitmapData& liquid = *piece->liquidPicture();
    const runtime::BitmapData& source = *piece->fullSource();
    EXPECT_EQ(opaquePixels(liquid, liquid.rect()), 0);
    piece->startFilling(UP, DOWN, 120);
    frames(2);
    // Entered at the top: the top of the channel shows, the bottom does not yet.
    EXPECT_GT(opaquePixels(liquid, QRect(40, 0, 48, 20)), 0);
    EXPECT_EQ(opaquePixels(liquid, QRect(0, 100, 128, 28)), 0);
    // Seven frames in all, one before this fill completes on frame 8, so the pixels are read while
    // the piece is still filling.
    frames(5);
    // Just before completion the band has reached the exit edge and copied the source there.
    EXPECT_EQ(liquid.getPixel32(64, 126), source.getPixel32(64, 126));
    EXPECT_EQ(liquid.getPixel32(64, 2), source.getPixel32(64, 2));
}

TEST_F(PipePieceTest, ASecondFillOfACrossAddsItsChannelToWhatShows)
{
    auto cross = make(PieceType::PIPE, PieceShape::CROSS);
    const runtime::BitmapData& liquid = *cross->liquidPicture();
    cross->startFilling(LEFT, RIGHT, 120);
    // Completion resets the fullness but leaves the painted liquid in place; the second fill
    // builds on that.
    ASSERT_EQ(framesToComplete(*cross, 20), 8);
    const int horizontal = opaquePixels(liquid, QRect(0, 40, 128, 48));
    // The upper arm, columns 40 to 87 and rows 0 to 29, lies outside the horizontal channel and
    // must still be empty.
    EXPECT_EQ(opaquePixels(liquid, QRect(40, 0, 48, 30)), 0);
    cross->startFilling(DOWN, UP, 120);
    ASSERT_EQ(framesToComplete(*cross, 20), 8);
    EXPECT_GT(opaquePixels(liquid, QRect(40, 0, 48, 30)), 0);
    // The strip of rows 40 to 87 contains the whole crossing, which the first fill has already
    // covered. The same count shows that the second channel neither erased nor widened anything
    // there.
    EXPECT_EQ(opaquePixels(liquid, QRect(0, 40, 128, 48)), horizontal);
}

TEST_F(PipePieceTest, HighlightCellAndAngleByEntryAndExit)
{
    struct Case {
        int entry, exit, cell;
        double angle;
    };
    // At angle 0 the SPIGOT cell opens downwards, HORIZ runs from left to right and TR joins the
    // top and the right. Angles turn clockwise: TR at 90 moves top to right and right to bottom,
    // so it serves RIGHT to DOWN and also DOWN to RIGHT. Swapping entry and exit never changes the
    // cell or the angle.
    const Case cases[] = {
        {CENTER, DOWN, PipePiece::SPIGOT, 0}, {CENTER, LEFT, PipePiece::SPIGOT, 90},
        {CENTER, UP, PipePiece::SPIGOT, 180}, {CENTER, RIGHT, PipePiece::SPIGOT, 270},
        {LEFT, RIGHT, PipePiece::HORIZ, 0},   {LEFT, DOWN, PipePiece::TR, 180},
        {LEFT, UP, PipePiece::TR, 270},       {LEFT, CENTER, PipePiece::SPIGOT, 90},
        {RIGHT, LEFT, PipePiece::HORIZ, 0},   {RIGHT, UP, PipePiece::TR, 0},
        {RIGHT, DOWN, PipePiece::TR, 90},     {RIGHT, CENTER, PipePiece::SPIGOT, 270},
        {UP, DOWN, PipePiece::HORIZ, 90},     {UP, RIGHT, PipePiece::TR, 0},
        {UP, LEFT, PipePiece::TR, 270},       {UP, CENTER, PipePiece::SPIGOT, 180},
        {DOWN, UP, PipePiece::HORIZ, 90},     {DOWN, RIGHT, PipePiece::TR, 90},
        {DOWN, LEFT, PipePiece::TR, 180},     {DOWN, CENTER, PipePiece::SPIGOT, 0},
        // Pairs outside the table.
        {CENTER, CENTER, PipePiece::SPIGOT, 0}, {UP, UP, PipePiece::HORIZ, 0},
        {LEFT, LEFT, PipePiece::HORIZ, 0},
    };
    const runtime::BitmapDataPtr sheet =
        vozevozeruvu::BitmapLibraryManager::getBitmapData(AssetLibrary::PathsSheetBitmap);
    auto piece = make(PieceType::PIPE, PieceShape::CROSS);
    unsigned walk = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("entry " + std::to_string(c.entry) + " exit " + std::to_string(c.exit));
        // Each case gets a new walk number. With a repeated number the piece would take the next
        // pair for a second pass of the same walk and show PLUS.
        piece->hilightPath(c.entry, c.exit, ++walk);
        EXPECT_EQ(piece->pathCell(), c.cell);
        // Brings the angle into the range from 0 up to 360, so that -90 and 270 count as the same
        // turn.
        EXPECT_DOUBLE_EQ(std::fmod(piece->pathAngle() + 360, 360), c.angle);
        // The sheet is a row of cells 128 pixels wide, and the cell number picks the column.
        EXPECT_EQ(piece->pathDisplay()->bitmapData()->image(), sheet->image().copy(c.cell * 128, 0, 128, 128));
    }
}

TEST_F(PipePieceTest, HighlightLiesAboveTheLiquidAndBelowTheGlass)
{
    for (const QString& type : {PieceType::PIPE, PieceType::SOURCE, PieceType::DRAIN, PieceType::FROZEN_PIPE}) {
        SCOPED_TRACE(type.toStdString());
        auto piece = make(type, type == PieceType::PIPE || type == PieceType::FROZEN_PIPE ? PieceShape::STRAIGHT
                                                                                          : PieceShape::SPIGOT);
        piece->hilightPath(UP, DOWN, 1);
        auto* container = piece->pathDisplay()->parent();
        ASSERT_TRUE(container);
        auto* content = container->parent();
        ASSERT_TRUE(content);
        // The highlight picture sits in a container of its own, and it is that container which
        // must come directly before the glass in the child order.
        EXPECT_EQ(content->getChildIndex(container) + 1, content->getChildIndex(piece->glassDisplay().get()));
        // Turned about the cell's centre.
        EXPECT_EQ(container->x(), 64);
        EXPECT_EQ(piece->pathDisplay()->x(), -64);
    }
}

TEST_F(PipePieceTest, ASecondPassOfOneWalkShowsPlusAndANewWalkItsOwnPair)
{
    auto cross = make(PieceType::PIPE, PieceShape::CROSS);
    cross->hilightPath(LEFT, RIGHT, 7);
    // Same walk number as the call before but another pair, while the first highlight is still
    // showing: this is what turns the two lines into PLUS.
    cross->hilightPath(DOWN, UP, 7);
    EXPECT_EQ(cross->pathCell(), PipePiece::PLUS);
    EXPECT_DOUBLE_EQ(cross->pathAngle(), 0);
    cross->hilightPath(DOWN, UP, 8);
    EXPECT_EQ(cross->pathCell(), PipePiece::HORIZ);
    EXPECT_DOUBLE_EQ(cross->pathAngle(), 90);
    // Once the highlight has faded away, the same walk shows its pair again.
    advance(2000);
    ASSERT_FALSE(cross->pathDisplay()->visible());
    cross->hilightPath(LEFT, RIGHT, 8);
    EXPECT_EQ(cross->pathCell(), PipePiece::HORIZ);
    EXPECT_DOUBLE_EQ(cross->pathAngle(), 0);
}

TEST_F(PipePieceTest, HighlightFadesInThenOutUnlessHeld)
{
    auto shown = make(PieceType::PIPE, PieceShape::STRAIGHT);
    auto held = make(PieceType::PIPE, PieceShape::STRAIGHT);
    shown->hilightPath(UP, DOWN, 1);
    held->hilightPath(UP, DOWN, 1, true);
    EXPECT_TRUE(shown->pathDisplay()->visible());
    // The fade starts from zero, so the highlight is visible by flag but still transparent until
    // time passes. After 300 ms it is opaque, and by 1600 ms it has removed itself.
    EXPECT_DOUBLE_EQ(shown->pathDisplay()->alpha(), 0);
    advance(300);
    EXPECT_DOUBLE_EQ(shown->pathDisplay()->alpha(), 1);
    advance(1300);
    EXPECT_FALSE(shown->pathDisplay()->visible());
    advance(5000);
    EXPECT_TRUE(held->pathDisplay()->visible());
    EXPECT_DOUBLE_EQ(held->pathDisplay()->alpha(), 1);
    // A held highlight has no fade-out of its own and goes only when asked, and then at once.
    held->removePathHilight();
    EXPECT_FALSE(held->pathDisplay()->visible());
}

TEST_F(PipePieceTest, ANewerHighlightSurvivesTheEndOfAnOlderFadeOut)
{
    auto piece = make(PieceType::PIPE, PieceShape::ELBOW);
    piece->hilightPath(RIGHT, UP, 1);
    advance(1000); // the first highlight is fading out now
    piece->hilightPath(RIGHT, UP, 2, true);
    advance(1000); // past the end the first fade-out would have had
    // The clock stands at 2000 ms, while the first highlight alone would have ended by 1600. Its
    // leftover fade must not hide the newer one or lower its alpha.
    EXPECT_TRUE(piece->pathDisplay()->visible());
    EXPECT_DOUBLE_EQ(piece->pathDisplay()->alpha(), 1);

    // And a newer highlight that fades by itself is removed by its own fade-out only.
    auto other = make(PieceType::PIPE, PieceShape::ELBOW);
    other->hilightPath(RIGHT, UP, 1);
    advance(1000);
    other->hilightPath(RIGHT, UP, 2);
    // At 1700 ms the older fade would be over, but the newer highlight began at 1000 and lasts
    // until about 2600, so it still shows. The next step, to 2700, passes its own end.
    advance(700);
    EXPECT_TRUE(other->pathDisplay()->visible());
    advance(1000);
    EXPECT_FALSE(other->pathDisplay()->visible());
}

TEST_F(PipePieceTest, HighlightingLeavesTheSharedSheetUnchanged)
{
    const runtime::BitmapDataPtr sheet =
        vozevozeruvu::BitmapLibraryManager::getBitmapData(AssetLibrary::PathsSheetBitmap);
    const QImage before = sheet->image().copy();
    auto frozen = make(PieceType::FROZEN_PIPE, PieceShape::CROSS);
    frozen->hilightPath(LEFT, RIGHT, 1);
    // The second pass makes the piece show PLUS in place of its first cell; even that change must
    // not write into the library's sheet.
    frozen->hilightPath(UP, DOWN, 1);
    auto straight = make(PieceType::PIPE, PieceShape::STRAIGHT);
    straight->hilightPath(UP, DOWN, 2);
    EXPECT_EQ(sheet->image(), before);
    EXPECT_EQ(straight->pathDisplay()->bitmapData()->image(), before.copy(PipePiece::HORIZ * 128, 0, 128, 128));
    // Each piece owns its highlight picture, so redrawing one cannot alter another.
    EXPECT_NE(straight->pathDisplay()->bitmapData(), frozen->pathDisplay()->bitmapData());
}

TEST_F(PipePieceTest, ColoursTintTheShapesPictures)
{
    auto drain = std::static_pointer_cast<DrainPiece>(make(PieceType::DRAIN, PieceShape::SPIGOT));
    drain->setPipeColor(&Color::RED);
    drain->setLiquidColor(&Color::VIOLET);
    // Both sides are picture pointers, so the colour filter has to return the same shared picture
    // whenever it is asked for the same colour and bitmap. The comparisons of ring, liquid source
    // and sprite sheet rely on this too.
    EXPECT_EQ(drain->glassDisplay()->bitmapData(), Color::RED.getBitmapWithColorFilter(AssetLibrary::SpigotClearBitmap));
    EXPECT_EQ(drain->ring()->bitmapData(), Color::RED.getBitmapWithColorFilter(AssetLibrary::DrainRingBitmap));
    EXPECT_EQ(drain->fullSource(), Color::VIOLET.getBitmapWithColorFilter(AssetLibrary::SpigotFullBitmap));
    EXPECT_EQ(drain->drainClip()->spriteSheet(),
              Color::VIOLET.getBitmapWithColorFilter(AssetLibrary::DrainingSlimeSheet));
    // No colour changes nothing.
    drain->setPipeColor(nullptr);
    EXPECT_EQ(drain->glassDisplay()->bitmapData(), Color::RED.getBitmapWithColorFilter(AssetLibrary::SpigotClearBitmap));

    // Made without the helper, because the helper would set a pipe colour and the untinted glass
    // could not be seen.
    auto frozen = std::static_pointer_cast<FrozenPipePiece>(
        GamePieceFactory::createGamePiece(PieceType::FROZEN_PIPE, PieceShape::ELBOW));
    // Untinted glass until a pipe colour comes; the frost stays on top.
    EXPECT_EQ(frozen->glassDisplay()->bitmapData(),
              vozevozeruvu::BitmapLibraryManager::getBitmapData(AssetLibrary::ElbowClearBitmap));
    auto* content = frozen->frost()->parent();
    ASSERT_TRUE(content);
    frozen->hilightPath(UP, RIGHT, 1);
    // Highlighting adds a container to this content, so the check comes after it: the frost has to
    // remain the last child, in front of everything else.
    EXPECT_EQ(content->getChildIndex(frozen->frost().get()), content->numChildren() - 1);
}

TEST_F(PipePieceTest, ShutdownStopsTheFillAndDropsThePictures)
{
    for (const QString& type : {PieceType::PIPE, PieceType::DRAIN, PieceType::PORTAL, PieceType::FROZEN_PIPE}) {
        SCOPED_TRACE(type.toStdString());
        auto piece = make(type, type == PieceType::PIPE || type == PieceType::FROZEN_PIPE ? PieceShape::STRAIGHT
                                                                                          : PieceShape::SPIGOT);
        piece->startFilling(DOWN, type == PieceType::PIPE || type == PieceType::FROZEN_PIPE ? UP : CENTER, 120);
        piece->hilightPath(DOWN, UP, 1);
        frames(6); // a drain is swallowing by now
        piece->shutdown();
        // The helper's listener is added after the shutdown, so -1 shows that no fill or swallow
        // carries on and reports completion.
        EXPECT_EQ(framesToComplete(*piece, 80), -1);
        EXPECT_EQ(piece->numChildren(), 0);
        // After shutdown these accessors return null, so callers must not dereference them any
        // more.
        EXPECT_FALSE(piece->fullSource());
        EXPECT_FALSE(piece->pathDisplay());
    }
}

// Pieces mid-fill, written out for a person to look at; the liquid must show where it has run.
TEST_F(PipePieceTest, PiecesMidFillDrawTheirLiquid)
{
    stage().setColor(0x404858);
    struct Spec {
        QString type, shape;
        int entry, exit;
        double rotation;
    };
    // The order matters further down: entry 0 is the straight pipe whose pixels are sampled, and
    // entry 2 is the cross that gets the highlight.
    const Spec specs[] = {
        {PieceType::PIPE, PieceShape::STRAIGHT, UP, DOWN, 0},   {PieceType::PIPE, PieceShape::ELBOW, RIGHT, UP, 0},
        {PieceType::PIPE, PieceShape::CROSS, LEFT, RIGHT, 0},   {PieceType::SOURCE, PieceShape::SPIGOT, CENTER, DOWN, 0},
        {PieceType::DRAIN, PieceShape::SPIGOT, DOWN, CENTER, 0}, {PieceType::PORTAL, PieceShape::SPIGOT, DOWN, CENTER, 0},
        {PieceType::FROZEN_PIPE, PieceShape::ELBOW, RIGHT, UP, 0}, {PieceType::PORTAL, PieceShape::SPIGOT, CENTER, DOWN, 0},
        {PieceType::BLOCKER, PieceShape::BLOCK, UP, DOWN, 0},
    };
    std::vector<GamePiecePtr> pieces;
    int i = 0;
    for (const Spec& s : specs) {
        auto piece = GamePieceFactory::createGamePiece(s.type, s.shape);
        piece->setLiquidColor(&Color::GREEN);
        piece->setSecondaryColor(&Color::VIOLET);
        piece->setPipeColor(&Color::BLUE);
        // Four pieces to a row: the source at index 3 lands at x = 16 + 3 * 196 = 604, y = 50, and
        // index 4 starts the next row at x = 16, y = 240.
        piece->setPosition(16 + (i % 4) * 196, 50 + (i / 4) * 190);
        stage().addChild(piece);
        if (auto sign = piece->getAttachment()) {
            // A sign's position is relative to its piece, but it becomes a child of the stage, so
            // the piece's position has to be added. The source's sign at (59, -19) moves to (663,
            // 31).
            sign->setPosition(sign->x() + piece->x(), sign->y() + piece->y());
            stage().addChild(sign);
        }
        // Below 120 a frozen pipe runs eight times slower and would show hardly any liquid after 7
        // frames. At 120 it is nearly full by then, yet one frame short of completing.
        piece->startFilling(s.entry, s.exit, s.type == PieceType::FROZEN_PIPE ? 120 : 40);
        pieces.push_back(piece);
        ++i;
    }
    std::static_pointer_cast<PipePiece>(pieces[2])->hilightPath(DOWN, UP, 1, true);
    frames(7);
    const QString path = testsupport::Screenshot::save(stage(), QStringLiteral("pieces-mid-fill"));
    EXPECT_FALSE(path.isEmpty());
    const QImage shot = stage().renderToImage();
    // The straight pipe was entered at its top: liquid green near the top, none near the bottom.
    const QColor top = shot.pixelColor(16 + 64, 50 + 10);
    const QColor bottom = shot.pixelColor(16 + 64, 50 + 110);
    // Measures how far green exceeds red instead of green alone, since the grey-blue background
    // has some green as well: there the excess is only 8 (0x48 against 0x40). The bottom sample is
    // then judged against the top one.
    EXPECT_GT(top.green(), top.red() + 40);
    EXPECT_LT(bottom.green() - bottom.red(), top.green() - top.red() - 40);
}

} // namespace
