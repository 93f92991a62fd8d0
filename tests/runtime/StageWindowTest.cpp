// The window: where the stage shows, how widget points map to the stage, keys and closing.
#include "runtime/KeyboardEvent.h"
#include "runtime/MouseEvent.h"
#include "runtime/Sprite.h"
#include "runtime/StageWindow.h"
#include "runtime/Tween.h"
#include "support/StageFixture.h"
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <chrono>

using namespace runtime;

namespace {

// Drives a StageWindow the way Qt does, by resizing it and sending it hand-made mouse and key
// events, and reads the outcome on the fixture's stage. Widget points pass through the viewport
// before a MouseEvent reaches a sprite, and Qt keys turn into KeyboardEvents heard on the stage.
// The screen rectangle starts at x -115, so a mapping that left out the origin would show. Tests
// of this class build their own window on the fixture's stage; the loop tests further down share
// one that runs its frames on a wall clock moved by hand.
class StageWindowTest : public testsupport::StageFixture {
protected:
    const Rect screen{-115, 0, 1024, 600};
};

TEST_F(StageWindowTest, LetterboxesOrStretchesTheScreenRectangle)
{
    StageWindow window(stage(), screen);
    // The scale is the smaller of 2048 / 1024 and 600 / 600, so 1, and the 1024 pixels left over
    // make a bar of 512 on each side. Widget x 1024 is then 1024 - 512 - 115 = 397 on the stage.
    window.resize(2048, 600); // twice as wide as the screen's aspect
    EXPECT_EQ(window.viewport(), QRectF(512, 0, 1024, 600));
    const Point centre = window.widgetToStage(QPointF(1024, 300));
    EXPECT_NEAR(centre.x(), 397, 1e-9);
    EXPECT_NEAR(centre.y(), 300, 1e-9);
    const Point corner = window.widgetToStage(QPointF(512, 0));
    EXPECT_NEAR(corner.x(), -115, 1e-9);

    window.setAspectCorrection(false);
    EXPECT_EQ(window.viewport(), QRectF(0, 0, 2048, 600));
    // Without the correction each axis has its own scale, here 2 across and 1 down, so the right
    // edge maps to 2048 / 2 - 115 = 909.
    EXPECT_NEAR(window.widgetToStage(QPointF(2048, 600)).x(), 909, 1e-9);
}

TEST_F(StageWindowTest, MousePressReachesTheStageAtTheMappedPoint)
{
    auto target = std::make_shared<Sprite>();
    target->graphics().beginFill(0xFF0000);
    target->graphics().drawRect(0, 0, 10, 10);
    // The square covers 400 to 410 across and 300 to 310 down, which puts the press below inside
    // it.
    target->setPosition(400, 300);
    stage().addChild(target);
    StageWindow window(stage(), screen);
    window.resize(1024, 600);
    double stageX = 0;
    target->on<MouseEvent>(MouseEvent::MOUSE_DOWN, [&](MouseEvent& e) { stageX = e.stageX; });
    // At 1024 by 600 the scale is 1 and there are no bars, so only the origin counts: widget x 515
    // is stage x 400, the sprite's left edge.
    const QPointF at(515 + 2, 302); // stage (402, 302)
    QMouseEvent press(QEvent::MouseButtonPress, at, window.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
    EXPECT_NEAR(stageX, 402, 1e-9);
    EXPECT_TRUE(stage().isPointerDown());

    int clicks = 0;
    // The listener can come after the press because the click is sent on the release. It hears
    // both releases below, so a count of 1 also shows that the right button made no click.
    target->addEventListener(MouseEvent::CLICK, [&](Event&) { ++clicks; });
    // The last button argument is what is still held after the event: the right button goes up
    // while the left stays down.
    QMouseEvent other(QEvent::MouseButtonRelease, at, window.mapToGlobal(at), Qt::RightButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &other);
    EXPECT_TRUE(stage().isPointerDown()) << "only the left button counts";
    QMouseEvent release(QEvent::MouseButtonRelease, at, window.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &release);
    EXPECT_FALSE(stage().isPointerDown());
    EXPECT_EQ(clicks, 1);
}

TEST_F(StageWindowTest, KeysBecomeKeyboardEventsWithTheirCodes)
{
    StageWindow window(stage(), screen);
    int escapes = 0;
    // The hook comes on top of the event and does not replace it: ESCAPE is still expected among
    // the codes below.
    window.onEscape = [&] { ++escapes; };
    std::vector<std::uint32_t> codes;
    stage().on<KeyboardEvent>(KeyboardEvent::KEY_DOWN, [&](KeyboardEvent& e) { codes.push_back(e.keyCode); });
    const std::pair<int, QString> keys[] = {{Qt::Key_Return, "\r"}, {Qt::Key_Escape, ""}, {Qt::Key_Left, ""}, {Qt::Key_A, "a"}};
    for (const auto& [key, text] : keys) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&window, &e);
    }
    EXPECT_EQ(codes, (std::vector<std::uint32_t>{KeyboardEvent::ENTER, KeyboardEvent::ESCAPE, KeyboardEvent::LEFT, 65}));
    EXPECT_EQ(escapes, 1);
}

TEST_F(StageWindowTest, EveryMappedKeyHasItsCodeAndOthersHaveNone)
{
    StageWindow window(stage(), screen);
    std::vector<std::uint32_t> down, up;
    stage().on<KeyboardEvent>(KeyboardEvent::KEY_DOWN, [&](KeyboardEvent& e) { down.push_back(e.keyCode); });
    stage().on<KeyboardEvent>(KeyboardEvent::KEY_UP, [&](KeyboardEvent& e) { up.push_back(e.keyCode); });
    // Both lists are compared whole with this table, so a key with code 0 must still send its
    // events; a swallowed one would shift the rest. Function keys count up from 112, which gives
    // F15 112 + 14 = 126, and F16 is already past the mapped range.
    const std::pair<int, std::uint32_t> keys[] = {
        {Qt::Key_Return, KeyboardEvent::ENTER}, {Qt::Key_Enter, KeyboardEvent::ENTER},
        {Qt::Key_Escape, KeyboardEvent::ESCAPE}, {Qt::Key_Space, KeyboardEvent::SPACE},
        {Qt::Key_Backspace, KeyboardEvent::BACKSPACE}, {Qt::Key_Tab, 9},
        {Qt::Key_Left, KeyboardEvent::LEFT}, {Qt::Key_Up, KeyboardEvent::UP},
        {Qt::Key_Right, KeyboardEvent::RIGHT}, {Qt::Key_Down, KeyboardEvent::DOWN},
        {Qt::Key_Shift, 16}, {Qt::Key_Control, 17}, {Qt::Key_Alt, 18},
        {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34}, {Qt::Key_End, 35}, {Qt::Key_Home, 36},
        {Qt::Key_Insert, 45}, {Qt::Key_Delete, 46},
        {Qt::Key_A, 65}, {Qt::Key_Z, 90}, {Qt::Key_0, 48}, {Qt::Key_9, 57},
        {Qt::Key_F1, 112}, {Qt::Key_F12, 123}, {Qt::Key_F15, 126},
        {Qt::Key_F16, 0}, {Qt::Key_Comma, 0}, {Qt::Key_CapsLock, 0}, {Qt::Key_Meta, 0},
    };
    std::vector<std::uint32_t> expected;
    for (const auto& [key, code] : keys) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &release);
        expected.push_back(code);
    }
    EXPECT_EQ(down, expected);
    EXPECT_EQ(up, expected) << "a release has the code of its press";
}

TEST_F(StageWindowTest, AKeyEventCarriesItsTextAndModifiers)
{
    StageWindow window(stage(), screen);
    // Holds copies, since the listener gets only a reference to the event being dispatched and the
    // checks come after both dispatches.
    std::vector<KeyboardEvent> heard;
    for (const QString& type : {KeyboardEvent::KEY_DOWN, KeyboardEvent::KEY_UP})
        stage().on<KeyboardEvent>(type, [&](KeyboardEvent& e) { heard.push_back(e); });
    QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::ShiftModifier | Qt::ControlModifier, "B");
    QCoreApplication::sendEvent(&window, &press);
    // Text and modifiers differ from the press on purpose, so values carried over from it would
    // show. The character code follows the text, 66 for B and 98 for b, while the key code is 66
    // both times.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_B, Qt::AltModifier, "b");
    QCoreApplication::sendEvent(&window, &release);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].type(), KeyboardEvent::KEY_DOWN);
    EXPECT_EQ(heard[0].charCode, std::uint32_t('B'));
    EXPECT_EQ(heard[0].text, "B");
    EXPECT_TRUE(heard[0].shiftKey && heard[0].ctrlKey && !heard[0].altKey);
    EXPECT_EQ(heard[1].type(), KeyboardEvent::KEY_UP);
    EXPECT_EQ(heard[1].charCode, std::uint32_t('b'));
    EXPECT_TRUE(!heard[1].shiftKey && !heard[1].ctrlKey && heard[1].altKey);
    EXPECT_EQ(heard[1].keyCode, 66u);
}

TEST_F(StageWindowTest, OwnerMayRefuseTheCloseRequest)
{
    StageWindow window(stage(), screen);
    bool allow = false;
    int asked = 0;
    // The hook's answer becomes the result of close(): false keeps the window visible, true lets
    // it go. Each close() asks once, hence the two at the end.
    window.onCloseRequest = [&] {
        ++asked;
        return allow;
    };
    window.show();
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    allow = true;
    EXPECT_TRUE(window.close());
    EXPECT_EQ(asked, 2);
}

// Full screen on a 1280 × 800 screen shows the stage 1.25 times larger: pictures are made at that
// scale, once the size has settled (a drag resizes many times).
TEST_F(StageWindowTest, TheOutputScaleFollowsTheWindowOnceItsSizeHasSettled)
{
    StageWindow window(stage(), screen);
    window.show();
    // A window system may apply a resize only after events have been handled, so this gives it up
    // to 20 rounds. A failed ASSERT leaves just the lambda, not the test.
    auto resizeTo = [&](int w, int h) {
        window.resize(w, h);
        for (int i = 0; i < 20 && window.size() != QSize(w, h); ++i)
            QCoreApplication::processEvents();
        ASSERT_EQ(window.size(), QSize(w, h));
    };
    // The fit is the smaller of 1280 / 1024 = 1.25 and 800 / 600 = 1.33. The stage is then 600 *
    // 1.25 = 750 high, which leaves bars of 25 above and below.
    resizeTo(1280, 800);
    EXPECT_EQ(window.viewport(), QRectF(0, 25, 1280, 750));
    EXPECT_DOUBLE_EQ(window.outputScaleForSize(), 1.25);
    EXPECT_TRUE(window.isResizeSettling());
    EXPECT_DOUBLE_EQ(stage().outputScale(), 1) << "not while the size may still change";
    window.settleOutputScale(); // what the settling resize does when it ends
    EXPECT_DOUBLE_EQ(stage().outputScale(), 1.25);
    EXPECT_FALSE(window.isResizeSettling());

    // The fit here is 800 / 1024 = 0.78, yet the stage's output scale stops at 1.
    resizeTo(800, 500); // smaller than the stage: pictures of a pixel a unit
    window.settleOutputScale();
    EXPECT_DOUBLE_EQ(stage().outputScale(), 1);
}

} // namespace

// The frame loop of a real window on a wall clock of the test's: a still stage runs no frames,
// yet what happens to it sees the clock up to date.
class StageWindowLoopTest : public StageWindowTest {
protected:
    // The base set-up comes first because the window is built on its stage. The wall clock is
    // replaced before the loop starts, so that the loop counts from the test's time 0.
    void SetUp() override
    {
        StageWindowTest::SetUp();
        window = std::make_unique<StageWindow>(stage(), screen);
        window->resize(1024, 600);
        window->setWallClock([this] { return wall; });
        sprite = std::make_shared<Sprite>();
        sprite->graphics().beginFill(0xFF0000);
        sprite->graphics().drawRect(0, 0, 10, 10);
        sprite->setPosition(400, 300);
        stage().addChild(sprite);
        window->startFrameLoop();
    }
    // Lets the event loop run while the wall clock moves on by `ms`, a little at a time.
    void runFor(double ms)
    {
        // AllEvents does not wait for new events, so runFor(100) is 20 passes of 5 ms on the
        // test's clock, whatever they take in real time.
        for (const double end = wall + ms; wall < end;) {
            wall += 5;
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
    }
    // Declared before the window because the window's clock reads it: members are destroyed in
    // reverse order, so the window goes first.
    double wall = 0;
    std::unique_ptr<StageWindow> window;
    std::shared_ptr<Sprite> sprite;
};

TEST_F(StageWindowLoopTest, APressOnAStillStageFindsTheClockAtTheBeat)
{
    // No clock reading is negative, so a press that was never heard cannot pass for one.
    double clockAtPress = -1;
    sprite->on<MouseEvent>(MouseEvent::MOUSE_DOWN, [&](MouseEvent&) { clockAtPress = stage().now(); });
    // No event is processed between this jump and the press, so the press itself has to bring the
    // clock up. At 30 beats a second 2510 ms is 75.3 beats, and the listener must see beat 75,
    // which is 2500 ms, not 2510.
    wall = 2510;
    const QPointF at(515 + 2, 302);
    QMouseEvent press(QEvent::MouseButtonPress, at, window->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &press);
    EXPECT_NEAR(clockAtPress, 75 * 1000.0 / 30, 1e-6);
}

TEST_F(StageWindowLoopTest, WorkThatComesFromOutsideTheFramesIsRunOnTheNextBeat)
{
    runFor(100);
    const auto framesBefore = stage().frameCount();
    // Something outside the frames and input (a network answer, say) starts a tween.
    QMetaObject::invokeMethod(
        window.get(),
        [this] {
            TweenVars v;
            v.x = 500;
            Tween::to(sprite, 0.2, std::move(v));
        },
        Qt::QueuedConnection);
    // The limit is in real time, looked at once per pass, because a pass may wait for an event
    // while the test's clock moves only 5 ms.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (sprite->x() != 500 && std::chrono::steady_clock::now() < giveUp) {
        wall += 5;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    EXPECT_EQ(sprite->x(), 500);
    // The tween lasts 200 ms and a beat 1000 / 30 = 33.3 ms, so reaching 500 takes at least 6
    // frames.
    EXPECT_GE(stage().frameCount(), framesBefore + 6);
}
