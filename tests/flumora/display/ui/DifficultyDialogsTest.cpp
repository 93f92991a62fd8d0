/*
 * Checks the two difficulty dialogs from the player's side: radios, tick box and buttons are
 * clicked through the stage, and the reported actions and the dialogs' getters are compared with
 * what was clicked. The cases cover layout, the exclusive choice among three radios and the radio
 * that is active at the start. Only the last test starts the application; the others run the
 * dialogs without a game state.
 */
#include "support/DialogTestFixture.h"
#include "flumora/DifficultyLevel.h"
#include "flumora/GameStateModel.h"
#include "flumora/display/ui/DifficultyModal.h"
#include "flumora/display/ui/InGameDifficultyModal.h"

using flumora::DifficultyLevel;
using flumora::DifficultyModal;
using flumora::InGameDifficultyModal;

namespace {

class DifficultyDialogsTest : public dialogtest::DialogTestFixture {
protected:
    // Flags in the order of radios(), which is easy, medium, hard: {false, false, true} means that
    // only the hard radio is active.
    std::vector<bool> activeRadios(const DifficultyModal& dialog) const
    {
        std::vector<bool> out;
        for (const auto& r : dialog.radios())
            out.push_back(r->isActive());
        return out;
    }
};

} // namespace

TEST_F(DifficultyDialogsTest, InGameOfferReportsTheAnswerAndWhetherItIsForThisLevelOnly)
{
    struct Case {
        const char* press;
        bool tick;
        const char* action;
    };
    // Actions are compared exactly, and their letter case differs: the Yes button reports "yes",
    // the No button "No". Each answer is tried with and without the tick, which must not alter the
    // action.
    const Case cases[] = {{"Yes", false, "yes"}, {"Yes", true, "yes"}, {"No", false, "No"}, {"No", true, "No"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.press) + (c.tick ? " ticked" : " unticked"));
        // Without this the second round would find two actions, and the check for exactly one
        // would fail.
        reports.clear();
        auto dialog = shown(InGameDifficultyModal::create());
        EXPECT_FALSE(dialog->isLevelOnly());
        if (c.tick)
            clickOn(*dialog->levelOnlyCheckbox());
        pressOption(*dialog, QString::fromUtf8(c.press));
        ASSERT_EQ(actions(), std::vector<QString>{QString::fromUtf8(c.action)});
        // Asserted first because the next line dereferences the optional. The event must carry a
        // map, even though it is empty.
        ASSERT_TRUE(reports[0].params.has_value());
        EXPECT_TRUE(reports[0].params->isEmpty());
        stage().removeChild(dialog.get());
        dialog->shutdown();
        EXPECT_EQ(dialog->isLevelOnly(), c.tick) << "the owner may ask after shutting the dialog down";
    }
}

TEST_F(DifficultyDialogsTest, InGameOfferLaysItsQuestionOutUnderACentredTitle)
{
    auto dialog = shown(InGameDifficultyModal::create());
    EXPECT_EQ(dialog->txtTitle()->text(), QStringLiteral("Hey- this one is tough!"));
    EXPECT_EQ(dialog->txtMessage()->text(), QStringLiteral("Want to turn off the clock?"));
    EXPECT_DOUBLE_EQ(dialog->txtMessage()->y(), 41);
    EXPECT_DOUBLE_EQ(dialog->txtMessage()->width(), 370);
    EXPECT_DOUBLE_EQ(dialog->levelOnlyCheckbox()->x(), 85);
    EXPECT_DOUBLE_EQ(dialog->levelOnlyCheckbox()->y(), 92);
    // The title's centre must be at 185, half the message width of 370. The tolerance leaves room
    // for rounding in the measured text width.
    EXPECT_NEAR(dialog->txtTitle()->x() + dialog->txtTitle()->width() / 2, 185, 0.01);
    // The title must stay the last child of the content, so anything added after it would break
    // this.
    EXPECT_EQ(dialog->content()->getChildAt(dialog->content()->numChildren() - 1), dialog->txtTitle());
    screenshot(QStringLiteral("in-game-difficulty"));
}

TEST_F(DifficultyDialogsTest, DifficultyChoiceIsExclusiveAndReportedByItsRadio)
{
    auto dialog = shown(DifficultyModal::create());
    ASSERT_EQ(dialog->options().size(), 2u);
    EXPECT_EQ(dialog->options()[0].label, QStringLiteral("play"));
    EXPECT_EQ(dialog->options()[1].action, QStringLiteral("back"));
    EXPECT_EQ(activeRadios(*dialog), (std::vector<bool>{true, false, false})) << "no application: Relaxed";
    EXPECT_EQ(dialog->getDifficulty(), DifficultyLevel::EASY);
    EXPECT_DOUBLE_EQ(dialog->content()->scaleX(), 1.25);
    const double ys[] = {95, 125, 155};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(dialog->radios()[i]->x(), 53);
        EXPECT_DOUBLE_EQ(dialog->radios()[i]->y(), ys[i]);
    }

    // Starts from the first radio being active, so the check below also shows that the click
    // switched that one off.
    clickOn(*dialog->btnHardcore());
    EXPECT_EQ(activeRadios(*dialog), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(dialog->getDifficulty(), DifficultyLevel::HARD);
    clickOn(*dialog->btnCasual());
    EXPECT_EQ(dialog->getDifficulty(), DifficultyLevel::MEDIUM);
    pressOption(*dialog, QStringLiteral("play"));
    EXPECT_EQ(actions(), std::vector<QString>{"play"});

    // Set directly and not by a click, to reach a state with no active radio. getDifficulty then
    // returns a null string and does not fall back to easy.
    dialog->btnCasual()->setActive(false);
    EXPECT_TRUE(dialog->getDifficulty().isNull()) << "none active";
    screenshot(QStringLiteral("difficulty-play-back"));
}

TEST_F(DifficultyDialogsTest, DifficultyStartsOnTheStoredDifficultyNotThatOfTheLevelInPlay)
{
    startApp();
    flumora::GameStateModel& state = *flumora::Application::getGameState();
    struct Case {
        QString stored;
        std::vector<bool> active;
    };
    // The last name matches none of the three levels, and the dialog then falls back to the first
    // radio.
    const Case cases[] = {{DifficultyLevel::EASY, {true, false, false}},
                          {DifficultyLevel::MEDIUM, {false, true, false}},
                          {DifficultyLevel::HARD, {false, false, true}},
                          {QStringLiteral("nightmareCampaign"), {true, false, false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        state.savableDifficulty = c.stored;
        // For the three known names the level in play is made to differ from the stored one: HARD
        // beside a stored EASY, otherwise EASY. A dialog that read difficultyLevel would light the
        // wrong radio.
        state.difficultyLevel = DifficultyLevel::EASY == c.stored ? DifficultyLevel::HARD : DifficultyLevel::EASY;
        auto dialog = DifficultyModal::create(true);
        EXPECT_EQ(activeRadios(*dialog), c.active);
        dialog->shutdown();
    }

    // With true the dialog has a single Ok button in place of play and back. It still reports
    // "play", so an owner can listen for the same action in both forms.
    auto single = shown(DifficultyModal::create(true));
    ASSERT_EQ(single->options().size(), 1u);
    EXPECT_EQ(single->options()[0].label, QStringLiteral("Ok"));
    pressOption(*single, QStringLiteral("Ok"));
    EXPECT_EQ(actions(), std::vector<QString>{"play"});
    screenshot(QStringLiteral("difficulty-ok"));
}
