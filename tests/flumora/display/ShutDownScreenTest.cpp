// A screen or dialog that has been shut down may still be held for a while (its owner lets go of
// it later, a latch may keep it): it must hear nothing more, neither from the buttons it had nor
// from the stage, which outlives everything; and once it is gone, nothing may call into it.
#include "flumora/AppContext.h"
#include "flumora/Application.h"
#include "flumora/GameEnvironment.h"
#include "flumora/GameStateModel.h"
#include "flumora/display/ChampionScreen.h"
#include "flumora/display/FontLibrary.h"
#include "flumora/display/GameUIOverlay.h"
#include "flumora/display/PauseMenu.h"
#include "flumora/display/StoryScreen.h"
#include "flumora/display/SummaryScreen.h"
#include "flumora/display/TitleScreen.h"
#include "flumora/display/entities/TrophyBadge.h"
#include "flumora/display/ui/EnterNameModal.h"
#include "flumora/display/ui/QuestionModal.h"
#include "flumora/display/ui/SliderControl.h"
#include "flumora/events/UIEvent.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/MouseEvent.h"
#include "support/StageFixture.h"
#include <gtest/gtest.h>
#include <array>
#include <functional>
#include <vector>

using flumora::UIEvent;

namespace {

// What the stage is listened for by the screens and their buttons.
const std::array<QString, 3> kStageTypes = {runtime::MouseEvent::MOUSE_UP, runtime::MouseEvent::MOUSE_MOVE,
                                            runtime::KeyboardEvent::KEY_UP};

// One screen under test, with what is needed to press it. Both screen and the shutdown closure own
// the screen, so both have to be released before it can die. The presses own the buttons, which
// therefore outlive the screen.
struct Built {
    runtime::DisplayObjectPtr screen;
    std::function<void()> shutdown;
    // What the screen listened to for presses, with the event a press sends there.
    std::vector<std::pair<runtime::DisplayObjectPtr, QString>> presses;
};

// Makes stage() and advance() public, because the build functions in the case table are lambdas
// outside the class and reach them through a reference to the fixture.
class ShutDownScreenTest : public testsupport::StageFixture {
public:
    using StageFixture::advance;
    using StageFixture::stage;

protected:
    void SetUp() override
    {
        // Drops any application an earlier test left behind before the new stage is set up.
        flumora::Application::resetForTests();
        StageFixture::SetUp();
        flumora::FontLibrary::registerFonts();
        stage().setVisibleRect(flumora::AppContext::screenRect());
    }

    // Returns the counts in the order of kStageTypes, so two results can be compared as whole
    // arrays.
    std::array<int, 3> stageListeners()
    {
        std::array<int, 3> counts{};
        for (std::size_t i = 0; i < kStageTypes.size(); ++i)
            counts[i] = stage().listenerCount(kStageTypes[i]);
        return counts;
    }
};

// Wraps a screen and its buttons for the test. Null buttons are skipped, so a case may list ones
// the screen does not have, and every button kept is given the same event type.
template <class T>
Built heardThrough(std::shared_ptr<T> s, std::vector<runtime::DisplayObjectPtr> buttons, const QString& sends = runtime::MouseEvent::CLICK)
{
    // The closure captures the shared pointer by value and so keeps the screen alive until the
    // closure itself is cleared.
    Built b{s, [s] { s->shutdown(); }, {}};
    for (auto& button : buttons)
        if (button)
            b.presses.emplace_back(std::move(button), sends);
    return b;
}

// Copies the list into owning base-class pointers, which stay valid after the dialog has dropped
// its own.
std::vector<runtime::DisplayObjectPtr> dialogButtons(const flumora::AbstractModalDialog& dialog)
{
    return {dialog.getButtonList().begin(), dialog.getButtonList().end()};
}

// Takes each screen through the same two stages: shut down but still held and on the stage, then
// destroyed while its buttons live on. The stage's listener counts from before the build are the
// yardstick in both.
TEST_F(ShutDownScreenTest, HearsNothingOnceShutDownAndNothingCallsIntoItOnceGone)
{
    struct Case {
        const char* name;
        std::function<Built(ShutDownScreenTest&)> build;
        // Where this is false, the check that the screen listens on the stage while shown is
        // skipped, but the counts must still match after shutdown.
        bool listensOnStage = true; // itself or through its touch buttons
    };
    const Case cases[] = {
        {"title screen",
         [](ShutDownScreenTest&) {
             auto title = std::make_shared<flumora::TitleScreen>(flumora::GameEnvironment::STANDALONE, true, false, false,
                                                                 flumora::AppContext::screenRect());
             std::vector<runtime::DisplayObjectPtr> buttons(title->buttons().begin(), title->buttons().end());
             buttons.push_back(title->btnProfile());
             Built b = heardThrough(title, buttons);
             // This one is heard through BUTTON_SELECT instead of a click, so it is added by hand
             // with its own type.
             b.presses.emplace_back(title->bntButton(), UIEvent::BUTTON_SELECT);
             return b;
         }},
        {"summary",
         [](ShutDownScreenTest& t) {
             auto summary = std::make_shared<flumora::SummaryScreen>(flumora::AppContext::screenRect());
             // Put on the stage inside the build, because show() needs time to pass before the
             // buttons are ready. The main loop sees that it is already there and does not add it
             // again.
             t.stage().addChild(summary);
             summary->show(1200, 300, 450, 900, 1950, QStringLiteral("NoTrophy"));
             t.advance(3600); // the buttons are in and take presses
             return heardThrough(summary, {summary->btnContinue(), summary->btnRetry(), summary->btnMenu(), summary->trophy()});
         }},
        {"pause menu",
         [](ShutDownScreenTest&) {
             auto menu = std::make_shared<flumora::PauseMenu>();
             return heardThrough(menu, {menu->btnResume(), menu->btnMenu(), menu->btnOptions()});
         }},
        {"champion screen",
         [](ShutDownScreenTest&) {
             auto champion = std::make_shared<flumora::ChampionScreen>(48210);
             return heardThrough(champion, {champion->btnMenu(), champion->btnQuit()});
         }},
        {"story screen",
         [](ShutDownScreenTest&) {
             auto story = std::make_shared<flumora::StoryScreen>(1);
             return heardThrough(story, {story->btnSkip()});
         }},
        {"in-game HUD",
         [](ShutDownScreenTest& t) {
             auto hud = std::make_shared<flumora::GameUIOverlay>(std::make_shared<flumora::GameStateModel>(), true,
                                                                 flumora::AppContext::uiRect());
             t.stage().addChild(hud);
             hud->show(true);
             hud->showActionButtons(true);
             t.advance(1100); // fully shown: its buttons take presses
             return heardThrough(hud, {hud->pauseButton(), hud->fastForwardButton(), hud->skipTutorialButton(),
                                 hud->muteButton(), hud->hintButton()});
         },
         false},
        {"question dialog",
         [](ShutDownScreenTest&) {
             auto question = flumora::QuestionModal::create(
                 QStringLiteral("Really?"), {{QStringLiteral("yes"), QStringLiteral("yes")}, {QStringLiteral("no"), QStringLiteral("close")}});
             return heardThrough(question, dialogButtons(*question));
         },
         false},
        {"name dialog",
         [](ShutDownScreenTest&) {
             auto name = flumora::EnterNameModal::create();
             return heardThrough(name, dialogButtons(*name));
         }},
        {"slider",
         [](ShutDownScreenTest&) {
             // A slider reacts to its nub being pressed down, not to a completed click, hence the
             // different event type.
             auto slider = std::make_shared<flumora::SliderControl>(0, 1, 0.5);
             return heardThrough(slider, {slider->nub()}, runtime::MouseEvent::MOUSE_DOWN);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the build, since some builds already put their screen on the stage and
        // would raise the counts.
        const std::array<int, 3> before = stageListeners();
        Built built = c.build(*this);
        if (!built.screen->stage())
            stage().addChild(built.screen);
        advance(100);
        if (c.listensOnStage) {
            // The arrays differ as soon as one of the three counts does, so a screen need not use
            // all of them. Without this check, equal counts after shutdown could just mean that it
            // never listened.
            ASSERT_NE(stageListeners(), before) << "it listens on the stage while it is shown";
        }
        int heard = 0;
        // The events by which these screens tell their owner something; after shutdown none of
        // them may be sent.
        for (const QString& type : {UIEvent::BUTTON_SELECT, flumora::StoryScreen::CLOSE, runtime::Event::CHANGE})
            built.screen->addEventListener(type, [&heard](runtime::Event&) { ++heard; });
        // Presses every button directly, then sends pointer and key events to the stage. It works
        // from the stored presses and never touches the screen, so it can run again after the
        // screen is gone.
        auto pressAll = [&] {
            for (const auto& [source, type] : built.presses) {
                runtime::MouseEvent press(type, false, false);
                source->dispatchEvent(press);
            }
            for (const QString& type : {runtime::MouseEvent::MOUSE_MOVE, runtime::MouseEvent::MOUSE_UP}) {
                runtime::MouseEvent pointer(type);
                stage().dispatchEvent(pointer);
            }
            // Enter on the stage covers screens that take a key as an answer as well as a press.
            runtime::KeyboardEvent enter(runtime::KeyboardEvent::KEY_UP);
            enter.keyCode = runtime::KeyboardEvent::ENTER;
            stage().dispatchEvent(enter);
        };

        // Shut down while still on the stage, as an owner does before it takes the screen off.
        built.shutdown();
        EXPECT_EQ(stageListeners(), before) << "the stage is no longer listened to";
        pressAll();
        // Gives anything delayed three seconds to show itself before the count is read.
        advance(3000);
        EXPECT_EQ(heard, 0) << "a press after shutdown";

        // Gone while its buttons are still held: a press on them reaches nothing of it.
        if (auto* parent = built.screen->parent())
            parent->removeChild(built.screen.get());
        // A weak pointer watches the screen without keeping it alive.
        std::weak_ptr<runtime::DisplayObject> gone = built.screen;
        built.screen.reset();
        // The closure holds a strong reference of its own; if it were left in place, the screen
        // could not expire.
        built.shutdown = nullptr;
        frames(1); // the stage lets go of what was taken off it
        // Also fails if a listener, a timer or an animation still owns the screen after shutdown.
        ASSERT_TRUE(gone.expired());
        // The buttons are still alive in the stored presses, so a handler left on them that points
        // to the dead screen would be called here.
        pressAll();
        EXPECT_EQ(stageListeners(), before);
    }
}

} // namespace
