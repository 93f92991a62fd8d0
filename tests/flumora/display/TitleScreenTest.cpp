/*
 * Drives a title screen on a test stage and checks its menus, entrance and exit timing, wait for a
 * profile, question box, links and layout. Fixture tests build the screen with make() or enter(),
 * or take it from a running Application, then move the clock with advance() in milliseconds and
 * click at a button's position on the stage. Listeners collect the selected actions in one list
 * and count the show and hide events, so a test reads the outcome there and in menu(). The moment
 * of a press matters: during the entrance, a menu fade or the exit it must have no effect.
 */
#include "flumora/display/TitleScreen.h"
#include "flumora/AppContext.h"
#include "flumora/Application.h"
#include "flumora/GameEnvironment.h"
#include "flumora/display/FontLibrary.h"
#include "flumora/display/ui/QuestionModal.h"
#include "flumora/events/UIEvent.h"
#include "flumora/display/backgrounds/assets/NightHills.h"
#include "support/Screenshot.h"
#include "support/StageFixture.h"
#include "flumora/display/backgrounds/BackgroundLayer.h"
#include "flumora/display/backgrounds/assets/HillsBackground.h"
#include "vozevozeruvu/bridge/TouchHostBridge.h"
#include "vozevozeruvu/savestate/SOSaveStateManagerImpl.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

using flumora::TitleScreen;
using flumora::UIEvent;

namespace {

// Flattens a menu to its texts. A spacer becomes "-", so its position is compared as well, not
// only the entries around it.
std::vector<QString> labels(const TitleScreen::MenuList& list)
{
    std::vector<QString> out;
    for (const auto& e : list)
        out.push_back(e.isSpacer() ? QStringLiteral("-") : e.label);
    return out;
}

// Builds the expected list for labels() and for the recorded actions. The comparison is by exact
// text, so the back entry has to be spelled with its escaped less-than sign, as the menu stores
// it.
std::vector<QString> words(std::initializer_list<const char*> list)
{
    std::vector<QString> out;
    for (const char* w : list)
        out.push_back(QString::fromUtf8(w));
    return out;
}

TEST(TitleMenus, ThisEditionsMenus)
{
    // The main list is compared after it has passed through clearDL, while the difficulty list is
    // compared as stored.
    EXPECT_EQ(labels(TitleScreen::clearDL(TitleScreen::MAIN_OPTIONS)), words({"start game", "trophy room", "quit"}));
    EXPECT_EQ(labels(TitleScreen::DIFFICULTY_OPTIONS),
              words({"relaxed (easy)", "casual (normal)", "hardcore (hard)", "-", "&lt; back"}));

    // The flags stand in the argument order of getMenuPlayOptions. A save replaces "new game" with
    // "continue" and "start over"; the match entry appears only in the rows where match is set,
    // and mirror changes its label.
    struct Case {
        bool save, match, mirror;
        std::vector<QString> expected;
    };
    const Case cases[] = {
        {true, true, true, words({"continue", "start over", "mirror match mode", "-", "&lt; back"})},
        {true, false, false, words({"continue", "start over", "-", "&lt; back"})},
        {false, true, false, words({"new game", "match mode", "-", "&lt; back"})},
        {false, false, false, words({"new game", "-", "&lt; back"})},
    };
    for (const Case& c : cases) {
        // Names the flags of the failing row, since the expectations below share their line
        // numbers across all rows.
        SCOPED_TRACE(testing::Message() << c.save << c.match << c.mirror);
        const auto menu = TitleScreen::getMenuPlayOptions(c.save, c.match, c.mirror);
        EXPECT_EQ(labels(menu), c.expected);
        for (const auto& e : menu) {
            // Both "match mode" and "mirror match mode" contain this word, and both must send the
            // same action, so the action alone does not tell a receiver which of the two was
            // shown.
            if (e.label.contains(QLatin1String("match"))) {
                EXPECT_EQ(e.action, QStringLiteral("playMatch"));
            }
        }
    }
}

// Owns the title under test and records what it sends. The helpers find buttons by label and click
// them through the stage, so visibility, position and input blocking all take part in a press.
class TitleScreenTest : public testsupport::StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        // Registered before a test builds a title, because several tests measure text and button
        // edges to within a pixel.
        flumora::FontLibrary::registerFonts();
    }
    // Takes things down from the inside out: the title, then the application that may have made
    // it, then the shared Application state, and the stage last. The title can already be shut
    // down here, as in the exit test, so shutdown() has to accept a second call.
    void TearDown() override
    {
        if (title)
            title->shutdown();
        title.reset();
        // Only the first-run test sets app. The storage directory is reset here because the
        // temporary folder behind it is deleted together with the fixture.
        if (app) {
            stage().removeChild(app.get());
            app.reset();
            flumora::Application::resetForTests();
            vozevozeruvu::SOSaveStateManagerImpl::setStorageDirectory({});
        }
        // Done for every test: the bridge of the icon test holds a reference to a vector local to
        // that test, so it must not stay installed afterwards.
        flumora::Application::setNw(nullptr);
        StageFixture::TearDown();
    }

    // Builds the title and puts it on the stage without showing it. The listeners are attached
    // before any show() call, so no completion event can be missed.
    void make(bool hasSaveGame)
    {
        title = std::make_shared<TitleScreen>(flumora::GameEnvironment::STANDALONE, hasSaveGame, false, false,
                                              flumora::AppContext::screenRect());
        stage().addChild(title);
        title->addEventListener(UIEvent::BUTTON_SELECT,
                                [this](runtime::Event& e) { actions.push_back(static_cast<UIEvent&>(e).action); });
        title->addEventListener(UIEvent::SHOW_COMPLETE, [this](runtime::Event&) { ++shown; });
        title->addEventListener(UIEvent::HIDE_COMPLETE, [this](runtime::Event&) { ++hidden; });
    }
    // Shown with a profile in place, as on every run after the first.
    void enter(bool hasSaveGame = false)
    {
        make(hasSaveGame);
        title->show();
        // Without a profile the title holds back every menu press, so the tests that use enter()
        // could not open a menu.
        title->showProfile(QStringLiteral("Ann"), false);
        // Six seconds pass the end of the entrance at 5.8 s, so the buttons answer on return and
        // shown is already 1.
        advance(6000);
    }
    // Finds a button by the exact label of its entry. menuOptions() and buttons() run in parallel,
    // so the index of one serves the other; an unknown label gives null.
    flumora::TextButtonPtr button(const char* label) const
    {
        for (std::size_t i = 0; i < title->menuOptions().size(); ++i)
            if (title->menuOptions()[i].label == QString::fromUtf8(label))
                return title->buttons()[i];
        return nullptr;
    }
    // Clicks the centre of the button and does not say whether the title accepted the click; the
    // caller checks actions or menu(). If the label is missing, the assertion ends this helper
    // only, and the calling test goes on.
    void press(const char* label)
    {
        const auto b = button(label);
        ASSERT_TRUE(b) << label << " is not in the menu";
        const runtime::Point p = b->getBounds(&stage()).center();
        click(p.x(), p.y());
    }
    // Clicks an option of the open question box, pairing options() and getButtonList() by index.
    // The return inside the loop leaves after the first match, so FAIL is reached only when no
    // option has the label.
    void answer(const QString& label)
    {
        ASSERT_TRUE(title->question());
        const auto& options = title->question()->options();
        for (std::size_t i = 0; i < options.size(); ++i)
            if (options[i].label == label) {
                const runtime::Point p = title->question()->getButtonList()[i]->getBounds(&stage()).center();
                return click(p.x(), p.y());
            }
        FAIL() << "no button " << label.toStdString();
    }
    std::vector<QString> menu() const { return labels(title->menuOptions()); }

    // Made by make() or taken over from app->titleScreen(); TearDown shuts it down in both cases.
    std::shared_ptr<TitleScreen> title;
    std::shared_ptr<flumora::Application> app; // only where a test starts the game
    // Fresh for each test, so the application finds no saved profile in it.
    QTemporaryDir store;
    // Grows over the whole test and is not cleared in between, so comparing it with one entry also
    // proves that earlier presses sent nothing.
    std::vector<QString> actions;
    int shown = 0;
    int hidden = 0;
};

// The clock stands at 5.5 s for the first press, at 5.7 s for the second and at 5.8 s for the
// final check. The button therefore answers as soon as its own slide-in has ended, before
// SHOW_COMPLETE is sent.
TEST_F(TitleScreenTest, EntranceEndsAtFivePointEightAndButtonsAnswerOnlyOnceIn)
{
    make(false);
    EXPECT_DOUBLE_EQ(title->buttonRight(), 571);
    EXPECT_DOUBLE_EQ(title->buttonY(), 288);
    title->show();
    title->showProfile(QStringLiteral("Ann"), false);

    // "trophy room" is button 1: its slide-in ends at 5.6 s.
    advance(5500);
    press("trophy room");
    EXPECT_TRUE(actions.empty());
    EXPECT_EQ(shown, 0);
    advance(200);
    press("trophy room");
    EXPECT_EQ(actions, words({"trophyRoom"}));
    EXPECT_EQ(menu(), words({"start game", "trophy room", "quit"}));
    EXPECT_EQ(shown, 0);
    advance(100);
    EXPECT_EQ(shown, 1);

    // Every button stands right-aligned on the menu's edge, one row apart.
    for (std::size_t i = 0; i < title->buttons().size(); ++i) {
        const auto& b = title->buttons()[i];
        EXPECT_NEAR(b->getBounds(title.get()).right(), 571, 1);
        // The rows lie at 288, 336 and 384. The main menu has no spacer, so none of the pointers
        // in this loop is null.
        EXPECT_DOUBLE_EQ(b->y(), 288 + 48.0 * static_cast<double>(i));
    }
}

// The pipe pictures of the title could be cached as bitmaps; this edition's switch leaves them
// uncached, whatever they were before the entrance.
TEST_F(TitleScreenTest, TheEntranceLeavesTheTitlesPicturesUncached)
{
    make(false);
    const auto pieces = title->spriteTitle()->children();
    ASSERT_FALSE(pieces.empty());
    // Switched on first so that the check has something to detect: show() has to clear the flag,
    // not merely leave it alone.
    for (const auto& piece : pieces)
        piece->setCacheAsBitmap(true);
    title->show();
    // No time passes after show(), so the flag must be cleared within that call.
    for (const auto& piece : pieces)
        EXPECT_FALSE(piece->cacheAsBitmap()) << piece->name().toStdString();
}

TEST_F(TitleScreenTest, WithoutAProfilePressesWaitForIt)
{
    make(false);
    title->show();
    advance(5700);
    // At 5.7 s the buttons are in place and only the missing profile holds presses back.
    EXPECT_TRUE(title->waitProfileLatched());
    press("quit");
    EXPECT_TRUE(actions.empty());
    advance(200);
    // At 5.9 s the entrance has completed on schedule, with the presses still blocked.
    EXPECT_EQ(shown, 1);
    // No application answers here; the controller's answer is showProfile.
    press("quit");
    EXPECT_TRUE(actions.empty());
    title->showProfile(QStringLiteral("Player 1"), true);
    EXPECT_FALSE(title->waitProfileLatched());
    press("quit");
    // A single entry: the two earlier presses were dropped, not kept and replayed once the profile
    // arrived.
    EXPECT_EQ(actions, words({"quit"}));
}

// Walks down to the difficulties, back up to the main menu and down again. The option list changes
// at once with the press, but the new buttons take clicks only after their fade, hence the 600 ms
// before each next press.
TEST_F(TitleScreenTest, MenusSwitchWithAFadeThatIgnoresPresses)
{
    enter(false);
    press("start game");
    EXPECT_EQ(menu(), words({"new game", "-", "&lt; back"}));
    // A spacer keeps its place in buttons() as a null pointer. That keeps the indices aligned with
    // menuOptions(), so "back" is still found at index 2.
    EXPECT_EQ(title->buttons()[1], nullptr);
    press("new game"); // still fading in
    EXPECT_EQ(menu(), words({"new game", "-", "&lt; back"}));
    advance(600);
    press("new game"); // no save: straight to the difficulties
    EXPECT_EQ(menu(), words({"relaxed (easy)", "casual (normal)", "hardcore (hard)", "-", "&lt; back"}));
    advance(600);
    press("&lt; back");
    EXPECT_EQ(menu(), words({"new game", "-", "&lt; back"}));
    advance(600);
    press("&lt; back");
    EXPECT_EQ(menu(), words({"start game", "trophy room", "quit"}));
    advance(600);
    press("start game");
    advance(600);
    press("new game");
    advance(600);
    press("casual (normal)");
    // The action has its own name, not the label's: "casual (normal)" sends mediumCampaign. The
    // navigation on the way here sent nothing.
    EXPECT_EQ(actions, words({"mediumCampaign"}));
}

TEST_F(TitleScreenTest, StartingOverAsksFirst)
{
    enter(true);
    press("start game");
    advance(600);
    EXPECT_EQ(menu(), words({"continue", "start over", "-", "&lt; back"}));

    press("start over");
    // Ends the test if no question is open, since the next line dereferences it.
    ASSERT_TRUE(title->question());
    EXPECT_EQ(title->question()->message(), QStringLiteral("Really start a new game? \n \n  Saved progress will be lost."));
    answer(QStringLiteral("no"));
    EXPECT_FALSE(title->question());
    EXPECT_EQ(menu(), words({"continue", "start over", "-", "&lt; back"}));

    // Pressed with no wait after "no": the menu under the question did not fade, so it takes
    // clicks immediately.
    press("start over");
    answer(QStringLiteral("yes"));
    EXPECT_FALSE(title->question());
    EXPECT_EQ(menu(), words({"relaxed (easy)", "casual (normal)", "hardcore (hard)", "-", "&lt; back"}));
    // Confirming only opens the difficulty list; an action goes out once a difficulty is chosen.
    EXPECT_TRUE(actions.empty());
    // Shown at once, without the fade: the first press counts.
    press("hardcore (hard)");
    EXPECT_EQ(actions, words({"hardCampaign"}));
}

TEST_F(TitleScreenTest, FlagsChangeTheNextPlayMenuOnly)
{
    enter(true);
    press("start game");
    advance(600);
    title->setHasSaveGame(false);
    title->setUnlockables(true, false);
    // The open menu keeps its old entries although both setters have run. The new flags are read
    // when the play menu is opened again below.
    EXPECT_EQ(menu(), words({"continue", "start over", "-", "&lt; back"}));
    press("&lt; back");
    advance(600);
    press("start game");
    EXPECT_EQ(menu(), words({"new game", "match mode", "-", "&lt; back"}));
}

TEST_F(TitleScreenTest, ExitIgnoresPressesAndEndsAfterOnePointFiveSeconds)
{
    enter(false);
    // As the owner does: off the display and shut down as soon as it has gone.
    title->addEventListener(UIEvent::HIDE_COMPLETE, [this](runtime::Event&) {
        stage().removeChild(title.get());
        title->shutdown();
    });
    title->hide();
    advance(100);
    press("quit");
    EXPECT_TRUE(actions.empty());
    // The clock is now at 1.4 s, just before the end of the exit; the next step takes it to 1.6 s.
    advance(1300);
    EXPECT_EQ(hidden, 0);
    advance(200);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(title->numChildren(), 0);
    // Further time must not bring a second HIDE_COMPLETE or a late action from the press made
    // during the exit.
    advance(3000);
    EXPECT_EQ(hidden, 1);
    EXPECT_TRUE(actions.empty());
}

TEST_F(TitleScreenTest, IconsOpenTheirLinksWithoutLeavingTheTitle)
{
    std::vector<QUrl> opened;
    auto bridge = std::make_shared<vozevozeruvu::TouchHostBridge>(flumora::Application::APP_ID, nullptr);
    // Records the address in place of opening it, so a click on an icon has no effect outside the
    // test.
    bridge->setUrlOpener([&opened](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    flumora::Application::setNw(bridge);

    make(false);
    title->show();
    // The icons are still hidden at 5 s and shown at 6.4 s. No profile is set here, so their
    // clicks are checked without one.
    advance(5000);
    EXPECT_FALSE(title->socialSprite()->visible());
    advance(1400);
    ASSERT_TRUE(title->socialSprite()->visible());
    const runtime::Rect group = title->socialSprite()->getBounds(&stage());
    EXPECT_NEAR(group.right(), 905, 1);
    EXPECT_NEAR(group.bottom(), 600, 1);

    for (const auto& icon : title->socialButtons()) {
        const runtime::Point p = icon->getBounds(&stage()).center();
        click(p.x(), p.y());
    }
    // The order matters: the clicks follow socialButtons(), and the lists are compared entry by
    // entry.
    const QStringList expected{flumora::Application::BNT_PATH, flumora::Application::TWITTER_PATH,
                               flumora::Application::FACEBOOK_PATH};
    QStringList got;
    for (const QUrl& url : opened)
        got << url.toString();
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(actions.empty());
    EXPECT_EQ(menu(), words({"start game", "trophy room", "quit"}));
}

// A profile name is the player's own text: markup in it is shown as typed.
TEST_F(TitleScreenTest, WelcomeLineShowsTheNameAsTyped)
{
    make(false);
    // The second argument selects the greeting: true gives "Welcome, ...", false gives "Welcome
    // back, ...".
    title->updateWelcome(QStringLiteral("<b>Bo</b> & Co"), true);
    EXPECT_EQ(title->txtWelcome()->text(), QStringLiteral("Welcome, <b>Bo</b> & Co!"));
    // The right edge is what stays fixed, so a longer name must move the start of the line to the
    // left.
    EXPECT_NEAR(title->txtWelcome()->x() + title->txtWelcome()->width(), 775, 0.5);
    title->showProfile(QStringLiteral("Ann"), false);
    EXPECT_EQ(title->txtWelcome()->text(), QStringLiteral("Welcome back, Ann!"));
    EXPECT_FALSE(title->txtWelcome()->visible());
}

// Over the night hills, after the entrance: the menu column, the logo and the icons stay on the
// screen and clear of one another.
TEST_F(TitleScreenTest, LooksRightAfterItsEntrance)
{
    auto hills = std::make_shared<flumora::NightHills>();
    // Added before the title, so the hills are drawn behind it.
    stage().addChild(hills);
    hills->show();
    enter(false);
    advance(3000);
    const runtime::Rect screen = flumora::AppContext::screenRect();
    testsupport::Screenshot::save(stage().renderToImage(screen, QSize(1024, 600)), QStringLiteral("title"));

    const runtime::Rect logo = title->spriteTitle()->getBounds(&stage());
    EXPECT_EQ(title->spriteTitle()->numChildren(), 1);
    EXPECT_GE(logo.left(), screen.left());
    EXPECT_LE(logo.right(), screen.right());
    // Carries the lowest edge reached so far down the column: from the logo to each button in
    // turn, and at the end to the icons. An overlap between neighbours fails at the lower one.
    double lastBottom = logo.bottom();
    for (const auto& b : title->buttons()) {
        const runtime::Rect r = b->getBounds(&stage());
        EXPECT_GE(r.top(), lastBottom);
        EXPECT_GE(r.left(), screen.left());
        lastBottom = r.bottom();
    }
    const runtime::Rect icons = title->socialSprite()->getBounds(&stage());
    EXPECT_GE(icons.top(), lastBottom);
    EXPECT_LE(icons.right(), screen.right());
}

// The title as the application shows it on a first run, on an empty store: the credits scroll
// among the hills, and no press counts until the first profile exists.
TEST_F(TitleScreenTest, FirstRunWaitsForTheFirstProfile)
{
    // Set before the Application is created, so it starts on the empty store and has no profile to
    // load.
    vozevozeruvu::SOSaveStateManagerImpl::setStorageDirectory(store.path());
    app = std::make_shared<flumora::Application>();
    stage().addChild(app);
    advance(4000); // the title arrives at 3.9 s
    title = app->titleScreen();
    ASSERT_TRUE(title);
    // The first getBackground() gives the layer, the second the scene in it. The cast is checked
    // because the credits line can be looked up only in a hills scene.
    auto* hills = dynamic_cast<flumora::HillsBackground*>(app->getBackground()->getBackground().get());
    ASSERT_TRUE(hills);
    EXPECT_EQ(title->ticker()->parent(), hills->spriteAssets.get());
    // The last child index is the topmost one, so the credits are drawn in front of the scenery.
    EXPECT_EQ(hills->spriteAssets->getChildIndex(title->ticker().get()), hills->spriteAssets->numChildren() - 1);

    advance(5600); // 5.7 s into the entrance: the buttons are in, the profile is not
    EXPECT_TRUE(title->waitProfileLatched());
    press("start game");
    EXPECT_EQ(menu(), words({"start game", "trophy room", "quit"}));
    EXPECT_FALSE(flumora::Application::hasProfile());

    advance(200);
    // At 5.9 s the entrance is over and the application has supplied the first profile itself; no
    // test code calls showProfile here.
    EXPECT_FALSE(title->waitProfileLatched());
    EXPECT_EQ(app->getProfileId(), QStringLiteral("Player 1"));
    EXPECT_EQ(title->txtWelcome()->text(), QStringLiteral("Welcome, Player 1!"));
    press("start game");
    EXPECT_EQ(menu(), words({"new game", "-", "&lt; back"}));
    advance(3000);
    testsupport::Screenshot::save(stage().renderToImage(flumora::AppContext::screenRect(), QSize(1024, 600)),
                                  QStringLiteral("title-in-game"));
    // The credits line is in sight, at the bottom of the screen.
    EXPECT_TRUE(title->ticker()->visible());
    EXPECT_DOUBLE_EQ(title->ticker()->alpha(), 1);
    const runtime::Rect credits = title->ticker()->getBounds(&stage());
    EXPECT_GT(credits.top(), 500);
    EXPECT_LE(credits.bottom(), 600);
}

} // namespace
