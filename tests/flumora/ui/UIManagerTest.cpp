/*
 * Checks the display lists that a single shared UIManager builds from two sprites on an 800 by 600
 * stage. The fixture creates the manager over both layers before each test and resets it and the
 * cursor afterwards, so cursor requests and dialogs do not carry over from one test to the next.
 * Dialogs are read back from the modal container, where each one stands directly after its own
 * blocker, and child order is compared through raw pointers.
 */
#include "flumora/ui/UIManager.h"
#include "flumora/display/ui/MouseCursor.h"
#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include <gtest/gtest.h>
#include <stdexcept>

using flumora::MouseCursor;
using flumora::UIManager;

namespace {

// Catches std::logic_error and its subclasses only; another exception type escapes and fails the
// test. When fn returns normally the marker text comes back, so a missing throw shows up as a text
// mismatch.
std::string errorOf(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "(no error)";
}

// The rectangle starts at the local origin, so the sprite's position is also its top left corner.
// The filled area gives the sprite both its size and something for a hit test to meet.
runtime::SpritePtr box(double w, double h)
{
    auto s = std::make_shared<runtime::Sprite>();
    s->graphics().beginFill(0x336699);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    return s;
}

// Lists children from bottom to top. The pointers own nothing, so compare them only while the
// container or the test still holds the objects.
std::vector<runtime::DisplayObject*> childrenOf(const runtime::DisplayObjectContainer& c)
{
    std::vector<runtime::DisplayObject*> out;
    for (const auto& child : c.children())
        out.push_back(child.get());
    return out;
}

} // namespace

class UIManagerTest : public ::testing::Test {
protected:
    // The layers already exist here because their member initialisers run with the constructor.
    // The interactive layer is added first, which puts the static layer above it on the stage.
    void SetUp() override
    {
        stage = std::make_unique<runtime::Stage>(800, 600);
        stage->addChild(interactiveLayer);
        stage->addChild(staticLayer);
        // The HUD is wider than the stage on purpose: 1024 wide at x -115, it runs from -115 to
        // 909 and sticks out past both 0 and 800. The blocker test at the end relies on these
        // numbers.
        hud = box(1024, 600);
        hud->setX(-115);
        UIManager& ui = UIManager::create(staticLayer, interactiveLayer);
        ui.addInteractiveOverlay(hud);
    }
    // Runs before the fixture's members are destroyed, so both resets happen while the stage and
    // layers are still alive.
    void TearDown() override
    {
        UIManager::reset();
        MouseCursor::reset();
    }
    // Looks the instance up on every call. After UIManager::reset() it throws, so a test that
    // resets cannot use ui() or modals() again.
    UIManager& ui() { return UIManager::getInstance(); }
    runtime::DisplayObjectContainer& modals() { return *ui().modalContainer(); }

    std::unique_ptr<runtime::Stage> stage;
    std::shared_ptr<runtime::Sprite> interactiveLayer = std::make_shared<runtime::Sprite>();
    std::shared_ptr<runtime::Sprite> staticLayer = std::make_shared<runtime::Sprite>();
    runtime::SpritePtr hud;
};

TEST_F(UIManagerTest, MisuseErrorsKeepTheirExactTexts)
{
    // Texts are compared in full, including the line break and the blank after it, so a change to
    // a message has to be made here too.
    EXPECT_EQ(errorOf([&] { UIManager direct(staticLayer, interactiveLayer); }),
              "UIManager instantiation failed.\n Use UIManager.getInstance() instead.");
    // Drops the instance made in SetUp; otherwise getInstance() would succeed and errorOf would
    // return its marker. TearDown resets again, so a reset without an instance has to be harmless.
    UIManager::reset();
    EXPECT_EQ(errorOf([] { UIManager::getInstance(); }), "No UIManager instance found.\n Use UIManger.create().");
}

TEST_F(UIManagerTest, CreationSetsUpLayersAndCursor)
{
    // The static layer covers the interactive one, so both flags must be off for the pointer to
    // reach the HUD and the dialogs below.
    EXPECT_FALSE(staticLayer->mouseEnabled());
    EXPECT_FALSE(staticLayer->mouseChildren());
    // The cursor layer sits on top of the static layer and starts on the arrow.
    EXPECT_EQ(staticLayer->getChildAt(staticLayer->numChildren() - 1), MouseCursor::getInstance());
    EXPECT_EQ(MouseCursor::getInstance()->requestedIconId(), QStringLiteral("ArrowCursor"));
    // The modal container stands above the HUD overlay.
    EXPECT_EQ(childrenOf(*interactiveLayer), (std::vector<runtime::DisplayObject*>{hud.get(), ui().modalContainer().get()}));
    EXPECT_EQ(modals().numChildren(), 0);
}

TEST_F(UIManagerTest, WaitingOverridesTheRequestUntilCleared)
{
    const auto cursor = MouseCursor::getInstance();
    ui().setCursorWaiting(true);
    EXPECT_EQ(cursor->requestedIconId(), QStringLiteral("WaitCursor"));
    // A request made while waiting is remembered but not shown: the cursor stays on WaitCursor and
    // turns to RotateCursor only when waiting ends.
    ui().setCursor(QStringLiteral("RotateCursor"));
    EXPECT_EQ(cursor->requestedIconId(), QStringLiteral("WaitCursor"));
    ui().setCursorWaiting(false);
    EXPECT_EQ(cursor->requestedIconId(), QStringLiteral("RotateCursor"));
    ui().setCursor(QStringLiteral("StopCursor"));
    EXPECT_EQ(cursor->requestedIconId(), QStringLiteral("StopCursor"));
}

TEST_F(UIManagerTest, DialogsStandOverTheirOwnBlockersAndLeaveWithThem)
{
    auto pause = box(300, 200);
    auto notify = box(200, 100);
    ui().addModal(pause, QStringLiteral("pauseMenu"));
    ui().addModal(notify, QStringLiteral("notifyModal"));
    // Two dialogs make four children: blocker, pause, blocker, notify at indexes 0 to 3.
    ASSERT_EQ(modals().numChildren(), 4);
    EXPECT_EQ(modals().getChildAt(1), pause);
    EXPECT_EQ(modals().getChildAt(3), notify);
    EXPECT_EQ(ui().getModal(QStringLiteral("notifyModal")), notify);
    // Kept to tell the two blockers apart. A count of two after the first removal would not show
    // whether the right blocker went with the pause dialog.
    const runtime::DisplayObject* notifyBlocker = modals().getChildAt(2).get();

    ui().removeModal(QStringLiteral("pauseMenu"));
    EXPECT_EQ(childrenOf(modals()), (std::vector<runtime::DisplayObject*>{const_cast<runtime::DisplayObject*>(notifyBlocker), notify.get()}));
    ui().removeModal(QStringLiteral("notifyModal"));
    EXPECT_EQ(modals().numChildren(), 0);
}

TEST_F(UIManagerTest, RemovingTwiceOrAnUnknownNameChangesNothing)
{
    auto profile = box(300, 200);
    auto trophies = box(300, 200);
    // This dialog stays open throughout, so a repeated removal that took away one pair too many
    // would show in the list and in its parent.
    ui().addModal(trophies, QStringLiteral("trophyRoom"));
    ui().addModal(profile, QStringLiteral("profileModal"));
    ui().removeModal(QStringLiteral("profileModal"));
    const auto afterFirst = childrenOf(modals());
    ui().removeModal(QStringLiteral("profileModal"));
    ui().removeModal(QStringLiteral("storyScreen"));
    EXPECT_EQ(childrenOf(modals()), afterFirst);
    EXPECT_EQ(modals().numChildren(), 2);
    EXPECT_EQ(trophies->parent(), &modals());
    // The name still answers with the removed dialog until another is added under it.
    EXPECT_EQ(ui().getModal(QStringLiteral("profileModal")), profile);
    EXPECT_EQ(ui().getModal(QStringLiteral("storyScreen")), nullptr);
}

TEST_F(UIManagerTest, ReAddingANameTakesTheEarlierDialogAndBlockerAway)
{
    auto first = box(300, 200);
    auto second = box(300, 200);
    ui().addModal(first, QStringLiteral("difficultyChange"));
    // No removal comes in between: adding under a used name must itself detach the first dialog
    // and its blocker, leaving two children instead of four.
    ui().addModal(second, QStringLiteral("difficultyChange"));
    ASSERT_EQ(modals().numChildren(), 2);
    EXPECT_EQ(modals().getChildAt(1), second);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(ui().getModal(QStringLiteral("difficultyChange")), second);

    ui().removeModal(QStringLiteral("difficultyChange"));
    EXPECT_EQ(modals().numChildren(), 0);

    // After a removal the name can be used again as usual.
    ui().addModal(first, QStringLiteral("difficultyChange"));
    EXPECT_EQ(modals().numChildren(), 2);
}

// Each new overlay goes in at the bottom, so the order is the reverse of the calls, with the
// cursor layer still last.
TEST_F(UIManagerTest, LaterStaticOverlaysGoBelowEarlierOnes)
{
    auto statusLine = box(100, 20);
    auto banner = box(400, 100);
    ui().addStaticOverlay(statusLine);
    ui().addStaticOverlay(banner);
    EXPECT_EQ(childrenOf(*staticLayer),
              (std::vector<runtime::DisplayObject*>{banner.get(), statusLine.get(), MouseCursor::getInstance().get()}));
}

TEST_F(UIManagerTest, BlockerCoversTheWholeScreenWhateverTheDialogsSize)
{
    // One dialog is smaller than the screen and one larger, and both stand away from the origin,
    // so a blocker that took its size or place from the dialog would fail. The expected bounds are
    // those of the HUD, in stage coordinates.
    for (const auto& [w, h] : {std::pair{20.0, 10.0}, std::pair{1400.0, 900.0}}) {
        SCOPED_TRACE(w);
        auto dialog = box(w, h);
        dialog->setPosition(300, 250);
        ui().addModal(dialog, QStringLiteral("notifyModal"));
        const auto blocker = modals().getChildAt(modals().getChildIndex(dialog.get()) - 1);
        const runtime::Rect r = blocker->getBounds(stage.get());
        EXPECT_EQ(r, runtime::Rect(-115, 0, 1024, 600));
        ui().removeModal(QStringLiteral("notifyModal"));
    }

    // The dialog covers only 20 by 10 at the origin, so none of the three points touches it and
    // the hit must come from the blocker. The points -110 and 905 lie just inside its edges at
    // -115 and 909.
    ui().addModal(box(20, 10), QStringLiteral("notifyModal"));
    // Near both ends of the screen the pointer meets the blocker, not the HUD below it.
    for (const runtime::Point p : {runtime::Point(-110, 5), runtime::Point(905, 595), runtime::Point(400, 300)}) {
        const runtime::DisplayObject* hit = stage->hitTest(p);
        ASSERT_NE(hit, nullptr);
        EXPECT_NE(hit, hud.get());
        EXPECT_TRUE(modals().contains(hit)) << p.x() << "," << p.y();
    }
}
