/*
 * Drives the pause menu on a test stage by clicks at its buttons' on-screen centres, then checks
 * what it reports, shows and takes down. The fixture puts a fresh menu on the stage and appends
 * the action of every BUTTON_SELECT it hears from it to one list, which the tests compare with the
 * presses they made. Resuming reports at once, while going to the main menu opens a question first
 * and reports after "yes". The recording hangs on the menu object, so a test that makes another
 * menu has to listen again.
 */
#include "flumora/display/PauseMenu.h"
#include "flumora/display/FontLibrary.h"
#include "flumora/display/ui/OptionsModal.h"
#include "flumora/display/ui/QuestionModal.h"
#include "flumora/events/UIEvent.h"
#include "flumora/AppContext.h"
#include "runtime/Shape.h"
#include "support/Screenshot.h"
#include "support/StageFixture.h"
#include "support/TestApplication.h"
#include <gtest/gtest.h>

using flumora::PauseMenu;
using flumora::UIEvent;

namespace {

class PauseMenuTest : public testsupport::StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        // The fonts must be there before the menu is built, because its text buttons draw their
        // labels when they are made.
        flumora::FontLibrary::registerFonts();
        menu = std::make_shared<PauseMenu>();
        stage().addChild(menu);
        menu->addEventListener(UIEvent::BUTTON_SELECT,
                               [this](runtime::Event& e) { actions.push_back(static_cast<UIEvent&>(e).action); });
    }
    void TearDown() override
    {
        // This shuts down whichever menu the member holds at the end, which may be a replacement a
        // test made.
        menu->shutdown();
        StageFixture::TearDown();
    }

    // The click goes to a point on the stage, not to the button itself, so whatever lies on top
    // there receives it. Tests use this to press hidden or covered buttons.
    void clickOn(const flumora::TextButton& button) { click(button.getBounds(&stage()).center()); }
    void click(const runtime::Point& p) { StageFixture::click(p.x(), p.y()); }
    // The question's button with that label.
    void answer(const QString& label)
    {
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(menu->question());
        const auto& options = menu->question()->options();
        // Options and buttons are matched by position: option i belongs to button i. The return
        // ends the loop with the click, which also matters because the answer may take the
        // question down, and options refers into it.
        for (std::size_t i = 0; i < options.size(); ++i)
            if (options[i].label == label)
                return click(menu->question()->getButtonList()[i]->getBounds(&stage()).center());
        FAIL() << "no button " << label.toStdString();
    }

    std::shared_ptr<PauseMenu> menu;
    std::vector<QString> actions;
};

TEST_F(PauseMenuTest, ShowsAtOnceOrFadesInWhileAnsweringPresses)
{
    menu->show(true);
    EXPECT_DOUBLE_EQ(menu->alpha(), 1);
    EXPECT_TRUE(menu->visible());

    menu->show(false);
    // The menu was fully opaque a moment ago, so a fade always restarts from 0.
    EXPECT_DOUBLE_EQ(menu->alpha(), 0);
    advance(400);
    EXPECT_GT(menu->alpha(), 0);
    EXPECT_LT(menu->alpha(), 1);
    // Pressed part-way through the fade: the buttons do not wait for it to end.
    clickOn(*menu->btnResume());
    EXPECT_EQ(actions, std::vector<QString>{QStringLiteral("resume")});
    // 400 + 700 = 1100 ms have been advanced since show(false), enough for the fade to finish.
    advance(700);
    EXPECT_DOUBLE_EQ(menu->alpha(), 1);
}

TEST_F(PauseMenuTest, MainMenuAsksFirstAndNoLeavesTheMenuAsItWas)
{
    menu->show(true);
    clickOn(*menu->btnMenu());
    ASSERT_TRUE(menu->question());
    EXPECT_TRUE(actions.empty());
    // The question covers the menu: the buttons under it do not answer.
    clickOn(*menu->btnResume());
    EXPECT_TRUE(actions.empty());

    answer(QStringLiteral("no"));
    EXPECT_FALSE(menu->question());
    // Counting the children catches anything the question left behind in the menu, which the null
    // check above would miss.
    EXPECT_EQ(menu->numChildren(), 4);
    EXPECT_TRUE(actions.empty());

    // The second round shows that "no" left the button working and that a new question can be
    // opened.
    clickOn(*menu->btnMenu());
    answer(QStringLiteral("yes"));
    EXPECT_FALSE(menu->question());
    EXPECT_EQ(actions, std::vector<QString>{QStringLiteral("mainMenu")});
}

// The owner takes the menu down inside the choice's own event, on either path.
TEST_F(PauseMenuTest, OwnerCanShutItDownFromTheChoice)
{
    for (const char* path : {"resume", "mainMenu"}) {
        SCOPED_TRACE(path);
        actions.clear();
        menu->show(true);
        // Added after the fixture's own listener, so two listeners hear the same event, and the
        // action must still be recorded once although this one dismantles the menu.
        const auto id = menu->addEventListener(UIEvent::BUTTON_SELECT, [this](runtime::Event&) {
            // The fixture's shared pointer keeps the menu alive here, while its own event is still
            // being dispatched.
            stage().removeChild(menu.get());
            menu->shutdown();
        });
        if (QLatin1String(path) == QLatin1String("resume")) {
            clickOn(*menu->btnResume());
        } else {
            clickOn(*menu->btnMenu());
            answer(QStringLiteral("yes"));
        }
        EXPECT_EQ(actions, std::vector<QString>{QString::fromLatin1(path)});
        EXPECT_EQ(menu->numChildren(), 0);
        EXPECT_FALSE(menu->btnResume());
        // Lets a second pass with the dismantled menu still held, so that any leftover animation
        // or timer would run into it now.
        advance(1000);
        menu->removeEventListener(id);
        // A menu that was shut down has no buttons left, so the next path needs a new one, with
        // the recording attached again. It also gives TearDown a live menu to shut down.
        menu = std::make_shared<PauseMenu>();
        stage().addChild(menu);
        menu->addEventListener(UIEvent::BUTTON_SELECT,
                               [this](runtime::Event& e) { actions.push_back(static_cast<UIEvent&>(e).action); });
    }
}

TEST_F(PauseMenuTest, OnlyTwoButtonsCanBeSeenAndTheOptionsRowIsMainMenu)
{
    menu->show(true);
    EXPECT_FALSE(menu->btnOptions()->visible());
    EXPECT_TRUE(menu->btnResume()->visible());
    EXPECT_TRUE(menu->btnMenu()->visible());
    EXPECT_DOUBLE_EQ(menu->btnMenu()->y() - menu->btnResume()->y(), 50);

    // A press where "Options" would be reaches "Main Menu" only.
    clickOn(*menu->btnOptions());
    EXPECT_TRUE(menu->question());
    EXPECT_FALSE(menu->optionsModal());
    EXPECT_TRUE(actions.empty());
}

TEST_F(PauseMenuTest, OptionsShownByAnotherEditionOpenOverTheMenuWithItsDifficultyFlag)
{
    for (const bool allowed : {true, false}) {
        SCOPED_TRACE(allowed);
        auto own = std::make_shared<PauseMenu>(allowed);
        stage().addChild(own);
        // The fixture records only its own menu, so this one needs a separate list.
        std::vector<QString> reported;
        own->addEventListener(UIEvent::BUTTON_SELECT,
                              [&](runtime::Event& e) { reported.push_back(static_cast<UIEvent&>(e).action); });
        own->show(true);
        // The button starts out hidden, and a click at its place would otherwise land on "Main
        // Menu".
        own->btnOptions()->setVisible(true);
        clickOn(*own->btnOptions());
        // Taken before the answer, since the menu's own handle is empty afterwards and the dialog
        // still has to be examined.
        const auto dialog = own->optionsModal();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->parent(), own.get());
        EXPECT_EQ(dialog->allowDifficulty(), allowed);

        // Whatever it answers, the dialog goes and the menu reports nothing.
        UIEvent done(UIEvent::BUTTON_SELECT, false, false, QStringLiteral("done"));
        dialog->dispatchEvent(done);
        EXPECT_FALSE(own->optionsModal());
        EXPECT_FALSE(dialog->parent());
        EXPECT_FALSE(dialog->modalBlocker()) << "shut down";
        EXPECT_TRUE(reported.empty());
        clickOn(*own->btnResume());
        EXPECT_EQ(reported, std::vector<QString>{"resume"}) << "the menu answers again";
        own->shutdown();
        stage().removeChild(own.get());
    }
}

TEST_F(PauseMenuTest, HeadingAndButtonsAreCentredOnTheScreen)
{
    // The screen is 1024 wide and starts at -115, so its middle is -115 + 512 = 397. The half unit
    // of tolerance leaves room for positions rounded to whole pixels.
    for (const runtime::Rect& r : {menu->bmpTitle()->getBounds(menu.get()), menu->btnResume()->getBounds(menu.get()),
                                   menu->btnMenu()->getBounds(menu.get())})
        EXPECT_NEAR(r.center().x(), 397, 0.5);
    EXPECT_DOUBLE_EQ(menu->bmpTitle()->y(), 180);
}

TEST_F(PauseMenuTest, LooksRightOverADimmedLevel)
{
    auto ground = std::make_shared<runtime::Shape>();
    ground->graphics().beginFill(0x203040, 1);
    ground->graphics().drawRect(-115, 0, 1024, 600);
    ground->graphics().endFill();
    // Index 0 puts the ground beneath the menu, which SetUp has already added.
    stage().addChildAt(ground, 0);
    menu->show(true);
    advance(100);
    testsupport::Screenshot::save(stage().renderToImage(flumora::AppContext::screenRect(), QSize(1024, 600)),
                                  QStringLiteral("pause-menu"));
    const runtime::Rect heading = menu->bmpTitle()->getBounds(&stage());
    const runtime::Rect resume = menu->btnResume()->getBounds(&stage());
    const runtime::Rect mainMenu = menu->btnMenu()->getBounds(&stage());
    // y grows downwards. The heading's box may reach up to 16 units into the first button's, but
    // the two buttons may not overlap at all.
    EXPECT_LE(heading.bottom(), resume.top() + 16);
    EXPECT_LE(resume.bottom(), mainMenu.top());
}

// The question promises a save only while the campaign's progress is the one in play.
TEST_F(PauseMenuTest, ReturnQuestionMentionsSavingOnlyWhenProgressIsSaved)
{
    struct Case {
        bool started;
        QString expected;
    };
    const Case cases[] = {
        {false, QStringLiteral("Return to main menu? \n \n")},
        {true, QStringLiteral("Return to main menu? \n \n Your progress up to the start of this level will be saved.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.started);
        // Start-up makes the campaign the progress in play.
        const testsupport::TestApplication running(stage(), c.started);
        // Checks the precondition first, so that a wrong text below can only come from the menu.
        ASSERT_EQ(running.app().willSaveProgress(), c.started);
        menu->show(true);
        clickOn(*menu->btnMenu());
        ASSERT_TRUE(menu->question());
        EXPECT_EQ(menu->question()->message(), c.expected);
        // Closes the question without leaving, so the same menu can be asked again in the next
        // case.
        answer(QStringLiteral("no"));
    }
}

} // namespace
