/*
 * Runs the options dialog against a real application with a recording host and a temporary store.
 * The tests follow a setting from its control to the config, the sound manager or the progress
 * model, and from there to the stored gameConfig entry. Volumes, the colour-blind box and the
 * difficulty take effect at once, whereas pressing done writes the config to the store. Further
 * cases cover the layout with and without the difficulty row, controls that exist but are hidden,
 * and shutdown. Each test calls startApp before creating a dialog, since config and game state
 * come from the application.
 */
#include "flumora/Config.h"
#include "support/DialogTestFixture.h"
#include "flumora/DifficultyLevel.h"
#include "flumora/GameStateModel.h"
#include "flumora/display/ui/OptionsModal.h"
#include "runtime/MouseEvent.h"

using flumora::Config;
using flumora::DifficultyLevel;
using flumora::OptionsModal;
using flumora::UIEvent;

namespace {

class OptionsModalTest : public dialogtest::DialogTestFixture {
protected:
    // Dereferences the application's config, so it may be used only after startApp.
    Config& config() const { return *flumora::Application::getConfig(); }

    // Drags the slider's nub to a fraction of the track, in a few pointer moves.
    void dragSlider(const flumora::SliderControl& slider, double to)
    {
        // The press starts at the nub's present place, because pressing elsewhere on the track
        // does not grab it. The track is 120 long, so 0.5 ends at 60. The pointer is left down:
        // the caller can look at the state during the drag and has to release it.
        const runtime::Point from = slider.nub()->localToGlobal(runtime::Point(0, 0));
        const runtime::Point end = slider.localToGlobal(runtime::Point(120 * to, 10));
        press(from.x(), from.y());
        move((from.x() + end.x()) / 2, end.y());
        move(end.x(), end.y());
    }

    static bool contains(const runtime::DisplayObjectContainer& parent, const runtime::DisplayObject* child)
    {
        // A negative index means that the object is not a child. This tells a control that was
        // never added from one that was added but is hidden.
        return parent.getChildIndex(child) >= 0;
    }
};

} // namespace

TEST_F(OptionsModalTest, OpeningAndClosingUntouchedStoresTheSameSettings)
{
    struct Case {
        bool fullscreen;
        bool aspect;
    };
    // The two rounds use opposite values for both flags, so a control stuck on one value fails in
    // one of them.
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.fullscreen);
        startApp();
        config().fullscreenMode = c.fullscreen;
        config().aspectCorrection = c.aspect;
        config().musicVolume = 0.3;
        config().soundVolume = 0.8;
        ASSERT_TRUE(app->saveConfig());
        // Saving first makes sure there is an entry, and this copy is what the store must still
        // hold after done.
        const QVariantMap before = *stored(QStringLiteral("gameConfig"));
        // The host may already have been called while the application started, so the checks below
        // count only the calls made after this point.
        const int on = host->fullScreenOnCalls, off = host->exitFullScreenCalls;
        host->aspectCorrections.clear();
        reports.clear();

        auto dialog = shown(OptionsModal::create());
        EXPECT_DOUBLE_EQ(dialog->musicSlider()->value(), 0.3);
        EXPECT_DOUBLE_EQ(dialog->fxSlider()->value(), 0.8);
        // The box shows the opposite of the setting: with fullscreenMode true it is not ticked.
        EXPECT_EQ(dialog->fullscreenCheck()->checked(), !c.fullscreen);
        pressOption(*dialog, QStringLiteral("done"));

        // Compares the whole map, so an untouched dialog may neither change a value nor add a key.
        EXPECT_EQ(*stored(QStringLiteral("gameConfig")), before);
        // Done applies the window mode even if nothing was changed: one call to enter full screen
        // when the setting is on, one call to leave it when it is off.
        EXPECT_EQ(host->fullScreenOnCalls - on, c.fullscreen ? 1 : 0);
        EXPECT_EQ(host->exitFullScreenCalls - off, c.fullscreen ? 0 : 1);
        EXPECT_EQ(host->aspectCorrections, QList<bool>{c.aspect}) << "the box is not in the dialog; its state is";
        EXPECT_EQ(actions(), std::vector<QString>{"done"});

        stage().removeChild(dialog.get());
        dialog->shutdown();
        endApp();
    }
}

TEST_F(OptionsModalTest, VolumesChangeWhileTheSliderMovesAndAreStoredOnDone)
{
    startApp();
    auto& sound = vozevozeruvu::SoundManager::getInstance();
    ASSERT_TRUE(app->saveConfig());
    const double storedMusic = stored(QStringLiteral("gameConfig"))->value(QStringLiteral("musicVolume")).toDouble();
    // Must be above 0, or the later check could not tell the stored volume from the 0 that the
    // slider is dragged to.
    ASSERT_GT(storedMusic, 0);
    auto dialog = shown(OptionsModal::create());

    // There is no release between this drag and the next, so both volumes are read while the
    // pointer is still down.
    dragSlider(*dialog->musicSlider(), 0.5);
    EXPECT_DOUBLE_EQ(sound.getMusicVolume(), 0.5);
    dragSlider(*dialog->musicSlider(), 0);
    EXPECT_DOUBLE_EQ(sound.getMusicVolume(), 0) << "silent while dragging";
    EXPECT_DOUBLE_EQ(config().musicVolume, 0);
    // Lets go where the pointer already is, so no further move alters the value, and frees the
    // music nub before the other slider is dragged.
    release(stage().mouseX(), stage().mouseY());
    dragSlider(*dialog->fxSlider(), 0.25);
    release(stage().mouseX(), stage().mouseY());
    EXPECT_DOUBLE_EQ(sound.getSoundVolume(), 0.25);
    EXPECT_DOUBLE_EQ(config().soundVolume, 0.25);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("gameConfig"))->value(QStringLiteral("musicVolume")).toDouble(), storedMusic)
        << "not stored before done";

    pressOption(*dialog, QStringLiteral("done"));
    const QVariantMap after = *stored(QStringLiteral("gameConfig"));
    EXPECT_DOUBLE_EQ(after.value(QStringLiteral("musicVolume")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(after.value(QStringLiteral("soundVolume")).toDouble(), 0.25);
}

TEST_F(OptionsModalTest, ColourBlindBoxWritesTheSettingAtOnceAndStoresItOnDone)
{
    startApp();
    auto dialog = shown(OptionsModal::create());
    EXPECT_FALSE(config().colorBlindMode);
    clickOn(*dialog->colorBlindCheck());
    EXPECT_TRUE(config().colorBlindMode);
    // The test has not saved the config itself, so the entry may be absent; value_or turns that
    // into an empty map, which reads as false.
    EXPECT_FALSE(stored(QStringLiteral("gameConfig")).value_or(QVariantMap()).value(QStringLiteral("colorBlindMode")).toBool());
    pressOption(*dialog, QStringLiteral("done"));
    EXPECT_TRUE(stored(QStringLiteral("gameConfig"))->value(QStringLiteral("colorBlindMode")).toBool());
    EXPECT_EQ(actions(), std::vector<QString>{"done"});
}

TEST_F(OptionsModalTest, TheDownloadLinkLeavesFullScreenAndOpensOnlyThroughTheApplication)
{
    startApp();
    config().fullscreenMode = true;
    auto dialog = shown(OptionsModal::create());
    // Hidden in this edition; an edition that shows it gets this.
    dialog->btnDownload()->setVisible(true);
    const int off = host->exitFullScreenCalls;
    clickOn(*dialog->btnDownload());
    EXPECT_EQ(host->opened, QStringList{flumora::Application::DOWNLOAD_PATH});
    EXPECT_EQ(host->exitFullScreenCalls - off, 1);
    // The link also stores the setting as off without done being pressed, so the change outlasts
    // this run.
    EXPECT_FALSE(stored(QStringLiteral("gameConfig"))->value(QStringLiteral("fullscreenMode")).toBool());
    EXPECT_TRUE(reports.empty()) << "the dialog stays open";
    dialog->shutdown();
}

TEST_F(OptionsModalTest, TheDifficultyRowCanBeLeftOutAndTheBoxesMoveUp)
{
    startApp();
    auto with = OptionsModal::create(true);
    auto without = OptionsModal::create(false);
    EXPECT_TRUE(contains(*with->content(), with->btnDifficulty().get()));
    // The button object exists in this form too and can be asked for, but it is not added to the
    // content.
    EXPECT_FALSE(contains(*without->content(), without->btnDifficulty().get()));
    int labels = 0;
    // The caption is found by its text among the direct children. It is counted, so a doubled
    // caption fails as well as a missing one.
    for (const auto& child : with->content()->children())
        if (auto* t = dynamic_cast<runtime::TextField*>(child.get()); t && t->text() == QStringLiteral("set difficulty:"))
            ++labels;
    EXPECT_EQ(labels, 1);
    for (const auto& child : without->content()->children())
        if (auto* t = dynamic_cast<runtime::TextField*>(child.get())) {
            EXPECT_NE(t->text(), QStringLiteral("set difficulty:"));
        }
    // Without the row the boxes move up by 30: the colour-blind box goes from 159 to 129, and the
    // others follow at steps of 30.
    EXPECT_DOUBLE_EQ(with->colorBlindCheck()->y(), 159);
    EXPECT_DOUBLE_EQ(without->colorBlindCheck()->y(), 129);
    EXPECT_DOUBLE_EQ(without->fullscreenCheck()->y(), 159);
    EXPECT_DOUBLE_EQ(without->aspectCheck()->y(), 189);
    // The download button moves the other way and lies 30 lower when the row is left out.
    EXPECT_DOUBLE_EQ(without->btnDownload()->y(), with->btnDownload()->y() + 30);
    // Shown in this edition: the volumes, the difficulty row and the colour-blind box.
    for (const auto& d : {with, without}) {
        EXPECT_TRUE(d->colorBlindCheck()->visible());
        EXPECT_FALSE(d->fullscreenCheck()->visible());
        EXPECT_FALSE(d->aspectCheck()->visible());
        EXPECT_FALSE(d->btnDownload()->visible());
    }
    EXPECT_FALSE(contains(*with->content(), with->aspectCheck().get())) << "not a Windows host";
    shown(with);
    screenshot(QStringLiteral("options"));
    // Taken off before the second dialog is shown, so that the two do not overlap in its picture.
    stage().removeChild(with.get());
    shown(without);
    screenshot(QStringLiteral("options-no-difficulty"));
}

TEST_F(OptionsModalTest, OnAWindowsHostTheWidescreenBoxIsThereButHidden)
{
    // The argument makes the host report Windows. The box is then part of the content although it
    // stays invisible; on another host it is not added at all.
    startApp(true);
    auto dialog = OptionsModal::create();
    EXPECT_TRUE(contains(*dialog->content(), dialog->aspectCheck().get()));
    EXPECT_FALSE(dialog->aspectCheck()->visible());
}

TEST_F(OptionsModalTest, ChoosingADifficultyChangesTheProgressModelBeforeDone)
{
    startApp();
    flumora::GameStateModel& state = *flumora::Application::getGameState();
    state.difficultyLevel = DifficultyLevel::EASY;
    state.savableDifficulty = DifficultyLevel::EASY;
    auto dialog = shown(OptionsModal::create());
    EXPECT_EQ(dialog->difficultySelection(), DifficultyLevel::EASY);
    EXPECT_EQ(dialog->btnDifficulty()->getLabel(), QStringLiteral("relaxed (easy)"));
    // Kept for comparison after the label has changed. The text is aligned to the right at 150 +
    // 120 + 2 = 272, so a label of another width may move only its left edge.
    const double right = dialog->btnDifficulty()->getBounds(dialog->content().get()).right();
    EXPECT_NEAR(right, 150 + 120 + 2, 0.01) << "the bare text ends at the end of the music track";

    clickOn(*dialog->btnDifficulty());
    // The question is a child of the options dialog, which lets go of it once it is answered. This
    // shared pointer keeps it alive for the checks that follow.
    auto ask = dialog->difficultyModal();
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->parent(), dialog.get());
    EXPECT_EQ(ask->getDifficulty(), DifficultyLevel::EASY);
    clickOn(*ask->btnHardcore());
    pressOption(*ask, QStringLiteral("Ok"));

    EXPECT_FALSE(dialog->difficultyModal());
    EXPECT_EQ(ask->parent(), nullptr);
    EXPECT_EQ(ask->modalBlocker(), nullptr) << "the question is shut down";
    EXPECT_FALSE(ask->hasEventListener(UIEvent::BUTTON_SELECT)) << "and no longer heard";
    EXPECT_TRUE(reports.empty()) << "the options dialog stays open";
    // Ok writes the choice to both fields of the game state straight away, without waiting for
    // done.
    EXPECT_EQ(state.savableDifficulty, DifficultyLevel::HARD);
    EXPECT_EQ(state.difficultyLevel, DifficultyLevel::HARD);
    EXPECT_EQ(dialog->difficultySelection(), DifficultyLevel::HARD);
    EXPECT_EQ(dialog->btnDifficulty()->getLabel(), QStringLiteral("hardcore (hard)"));
    EXPECT_NEAR(dialog->btnDifficulty()->getBounds(dialog->content().get()).right(), right, 0.01);

    // The new button answers like the old one.
    clickOn(*dialog->btnDifficulty());
    ASSERT_TRUE(dialog->difficultyModal());
    EXPECT_EQ(dialog->difficultyModal()->getDifficulty(), DifficultyLevel::HARD);

    // A question still open goes with the dialog, unanswered.
    const auto open = dialog->difficultyModal();
    // The pointer copied above lets the test look at the question after shutdown, which must
    // detach it from its parent, remove its blocker and end the listening.
    dialog->shutdown();
    EXPECT_FALSE(dialog->difficultyModal());
    EXPECT_EQ(open->parent(), nullptr);
    EXPECT_EQ(open->modalBlocker(), nullptr);
    EXPECT_FALSE(open->hasEventListener(UIEvent::BUTTON_SELECT));
    EXPECT_EQ(state.difficultyLevel, DifficultyLevel::HARD);
}

TEST_F(OptionsModalTest, AfterShutdownNoControlIsHeard)
{
    startApp();
    // The starting values differ from those sent below (true and 0.1), so a setting that is still
    // written shows up at the end.
    config().colorBlindMode = false;
    config().musicVolume = 0.3;
    config().soundVolume = 0.8;
    auto dialog = shown(OptionsModal::create());
    stage().removeChild(dialog.get());
    dialog->shutdown();

    // Sent straight to the controls: what a listener left behind would hear.
    auto send = [](runtime::DisplayObject& control, const QString& type) {
        runtime::Event e(type);
        control.dispatchEvent(e);
    };
    // The state is changed before the event is sent, so a listener still attached would copy true
    // into the config.
    dialog->colorBlindCheck()->setChecked(true);
    send(*dialog->colorBlindCheck(), runtime::MouseEvent::CLICK);
    // setValue sends no CHANGE of its own, so the event is dispatched by hand on the next line.
    dialog->musicSlider()->setValue(0.1);
    send(*dialog->musicSlider(), runtime::Event::CHANGE);
    dialog->fxSlider()->setValue(0.1);
    send(*dialog->fxSlider(), runtime::Event::CHANGE);
    send(*dialog->btnDownload(), runtime::MouseEvent::CLICK);
    send(*dialog->btnDifficulty(), runtime::MouseEvent::CLICK);

    EXPECT_FALSE(config().colorBlindMode);
    EXPECT_DOUBLE_EQ(config().musicVolume, 0.3);
    EXPECT_DOUBLE_EQ(config().soundVolume, 0.8);
    // A download button still heard would have recorded an address here, and a difficulty button
    // still heard would have opened a question.
    EXPECT_TRUE(host->opened.isEmpty());
    EXPECT_FALSE(dialog->difficultyModal());
}
