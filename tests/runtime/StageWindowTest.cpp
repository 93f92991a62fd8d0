// The window: where the stage shows, how widget points map to the stage, keys and closing.
#include "runtime/KeyboardEvent.h"
#include "runtime/MouseEvent.h"
#include "runtime/Sprite.h"
#include "runtime/StageWindow.h"
#include "support/StageFixture.h"
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

using namespace runtime;

namespace {

class StageWindowTest : public testsupport::StageFixture {
protected:
    const Rect screen{-115, 0, 1024, 600};
};

TEST_F(StageWindowTest, LetterboxesOrStretchesTheScreenRectangle)
{
    StageWindow window(stage(), screen);
    window.resize(2048, 600); // twice as wide as the screen's aspect
    EXPECT_EQ(window.viewport(), QRectF(512, 0, 1024, 600));
    const Point centre = window.widgetToStage(QPointF(1024, 300));
    EXPECT_NEAR(centre.x(), 397, 1e-9);
    EXPECT_NEAR(centre.y(), 300, 1e-9);
    const Point corner = window.widgetToStage(QPointF(512, 0));
    EXPECT_NEAR(corner.x(), -115, 1e-9);

    window.setAspectCorrection(false);
    EXPECT_EQ(window.viewport(), QRectF(0, 0, 2048, 600));
    EXPECT_NEAR(window.widgetToStage(QPointF(2048, 600)).x(), 909, 1e-9);
}

TEST_F(StageWindowTest, MousePressReachesTheStageAtTheMappedPoint)
{
    auto target = std::make_shared<Sprite>();
    target->graphics().beginFill(0xFF0000);
    target->graphics().drawRect(0, 0, 10, 10);
    target->setPosition(400, 300);
    stage().addChild(target);
    StageWindow window(stage(), screen);
    window.resize(1024, 600);
    double stageX = 0;
    target->on<MouseEvent>(MouseEvent::MOUSE_DOWN, [&](MouseEvent& e) { stageX = e.stageX; });
    const QPointF at(515 + 2, 302); // stage (402, 302)
    QMouseEvent press(QEvent::MouseButtonPress, at, window.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
    EXPECT_NEAR(stageX, 402, 1e-9);
    EXPECT_TRUE(stage().isPointerDown());
}

TEST_F(StageWindowTest, KeysBecomeKeyboardEventsWithTheirCodes)
{
    StageWindow window(stage(), screen);
    int escapes = 0;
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

TEST_F(StageWindowTest, OwnerMayRefuseTheCloseRequest)
{
    StageWindow window(stage(), screen);
    bool allow = false;
    int asked = 0;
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
    auto resizeTo = [&](int w, int h) {
        window.resize(w, h);
        for (int i = 0; i < 20 && window.size() != QSize(w, h); ++i)
            QCoreApplication::processEvents();
        ASSERT_EQ(window.size(), QSize(w, h));
    };
    resizeTo(1280, 800);
    EXPECT_EQ(window.viewport(), QRectF(0, 25, 1280, 750));
    EXPECT_DOUBLE_EQ(window.outputScaleForSize(), 1.25);
    EXPECT_TRUE(window.isResizeSettling());
    EXPECT_DOUBLE_EQ(stage().outputScale(), 1) << "not while the size may still change";
    window.settleOutputScale(); // what the settling resize does when it ends
    EXPECT_DOUBLE_EQ(stage().outputScale(), 1.25);
    EXPECT_FALSE(window.isResizeSettling());

    resizeTo(800, 500); // smaller than the stage: pictures of a pixel a unit
    window.settleOutputScale();
    EXPECT_DOUBLE_EQ(stage().outputScale(), 1);
}

} // namespace
