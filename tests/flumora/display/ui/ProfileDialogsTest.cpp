/*
 * Drives the profile list dialog and the name, question and notice dialogs it opens, by pressing
 * options, clicking rows and sending keys to the stage. A test shows a dialog through the fixture,
 * acts on it, then reads back the rows, the child dialogs and the reports that reached the owner.
 * Keys are given to the stage without a target, so their effect depends on which object holds the
 * focus at that moment. Reports pile up during a test, so the tests that show one dialog after
 * another in a loop clear them at the start of each round.
 */
#include "support/DialogTestFixture.h"
#include "flumora/GameStateModel.h"
#include "flumora/Profiles.h"
#include "flumora/display/ui/EnterNameModal.h"
#include "flumora/display/ui/ProfileModal.h"
#include "runtime/KeyboardEvent.h"

using flumora::EnterNameModal;
using flumora::ProfileModal;

namespace {

class ProfileDialogsTest : public dialogtest::DialogTestFixture {
protected:
    // One key a character, as the window hands them over: the text of the key, and as its
    // character code the first UTF-16 unit of it.
    void typeText(const QString& text)
    {
        // Splitting by code point makes an emoji one key press whose text is two UTF-16 units.
        // Walking the string by QChar would send two presses, each with half a character.
        for (const char32_t c : text.toUcs4()) {
            const QString typed = QString::fromUcs4(&c, 1);
            const QChar first = typed.at(0);
            runtime::KeyboardEvent down(runtime::KeyboardEvent::KEY_DOWN, true, false, first.unicode(), first.toUpper().unicode());
            down.text = typed;
            stage().keyDown(down);
            runtime::KeyboardEvent up(runtime::KeyboardEvent::KEY_UP, true, false, first.unicode(), first.toUpper().unicode());
            stage().keyUp(up);
        }
    }
    // For keys that type nothing, such as Enter or Backspace: the character code is 0, the text
    // stays unset, and the key code alone identifies the key.
    void key(std::uint32_t code)
    {
        runtime::KeyboardEvent down(runtime::KeyboardEvent::KEY_DOWN, true, false, 0, code);
        stage().keyDown(down);
        runtime::KeyboardEvent up(runtime::KeyboardEvent::KEY_UP, true, false, 0, code);
        stage().keyUp(up);
    }
    // Replaces the name dialog's text by typing over all of it.
    void enter(EnterNameModal& dialog, const QString& name)
    {
        // With everything selected, a single Backspace empties the field however long its text
        // was, so the new name starts from nothing.
        dialog.selectText();
        key(runtime::KeyboardEvent::BACKSPACE);
        typeText(name);
    }
    static QStringList rows(const ProfileModal& dialog) { return dialog.getRemainingIds(); }
    // Also true for an empty field with both ends at 0, so the tests check the text next to it.
    static bool allSelected(const runtime::TextField& field)
    {
        return field.selectionBeginIndex() == 0 && field.selectionEndIndex() == int(field.text().size());
    }
    bool focused(const runtime::DisplayObject& obj) { return stage().focus() == &obj; }
    // The buttons stay inside the frame, which stays centred on the UI rectangle.
    void expectRowInsideTheBubble(const flumora::AbstractModalDialog& dialog)
    {
        // Measured in the bubble's own coordinates, so both margins count from its edges: in a
        // bubble 300 wide the row must lie between 15 and 285. The 0.01 absorbs rounding.
        const runtime::Rect row = dialog.buttonContainer()->getBounds(dialog.spriteBubble().get());
        EXPECT_GE(row.left(), 15 - 0.01);
        EXPECT_LE(row.right(), dialog.bubbleWidth() - 15 + 0.01);
        const runtime::Rect bubble = dialog.bubblePicture()->getBounds(&stage());
        const runtime::Rect ui = flumora::AppContext::uiRect();
        EXPECT_NEAR(bubble.center().x(), ui.center().x(), 10) << "baked outline aside";
    }
};

} // namespace

TEST_F(ProfileDialogsTest, TheListShowsTheProfilesWithTheCurrentOneSelected)
{
    auto dialog = shown(ProfileModal::create({"Ann", "Bo", "Cy"}, QStringLiteral("Bo")));
    EXPECT_EQ(rows(*dialog), (QStringList{"Ann", "Bo", "Cy"}));
    EXPECT_EQ(dialog->listBox()->getSelectedItem()->label, QStringLiteral("Bo"));
    EXPECT_DOUBLE_EQ(dialog->listBox()->y(), 35);
    EXPECT_DOUBLE_EQ(dialog->listBox()->width(), 390 + 3);
    // Joined as label=action, so that one comparison covers the wording, the action and the order
    // of the buttons.
    QStringList labels;
    for (const auto& o : dialog->options())
        labels << o.label + QLatin1Char('=') + o.action;
    EXPECT_EQ(labels, (QStringList{"accept=accept", "New=new", "Delete=delete", "Cancel=cancel"}));
    expectRowInsideTheBubble(*dialog);
    screenshot(QStringLiteral("profiles"));
}

// The choice and the names left go to the application itself (ApplicationCommands); what the
// owner hears is the bare action.
TEST_F(ProfileDialogsTest, AcceptReportsTheBareActionAfterTheEdits)
{
    auto dialog = shown(ProfileModal::create({"Ann", "Bo", "Cy"}, QStringLiteral("Ann")));
    pressOption(*dialog, QStringLiteral("Delete"));
    pressOption(*dialog->questionModal(), QStringLiteral("yes"));
    // With Ann deleted the rows are Bo and Cy, so index 1 is Cy, a different choice from the one
    // the dialog opened with.
    clickOn(*dialog->listBox()->items()[1]);
    EXPECT_EQ(dialog->getRemainingIds(), (QStringList{"Bo", "Cy"}));
    EXPECT_TRUE(actions().empty()) << "the edits report nothing";
    pressOption(*dialog, QStringLiteral("accept"));
    ASSERT_EQ(actions(), std::vector<QString>{"accept"});
    // Missing params and an empty set both count as a bare action.
    EXPECT_TRUE(!reports[0].params || reports[0].params->isEmpty());
}

TEST_F(ProfileDialogsTest, DeleteAsksFirstAndWarnsOnlyForStoredProfiles)
{
    auto single = shown(ProfileModal::create({"Player 1"}, QStringLiteral("Player 1")));
    pressOption(*single, QStringLiteral("Delete"));
    EXPECT_FALSE(single->questionModal()) << "the last profile stays";
    // The first dialog leaves the stage before the second is shown, so that only one is there to
    // take clicks and focus.
    stage().removeChild(single.get());
    single->shutdown();

    // Names handed to create count as stored, so deleting Bo brings the warning about lost
    // progress. Cy, typed in further down, gets the bare question.
    auto dialog = shown(ProfileModal::create({"Ann", "Bo"}, QStringLiteral("Bo")));
    pressOption(*dialog, QStringLiteral("Delete"));
    ASSERT_TRUE(dialog->questionModal());
    EXPECT_EQ(dialog->questionModal()->txtMessage()->text(),
              QStringLiteral("Really delete 'Bo'?\n \n  Saved progress will be lost."));
    EXPECT_EQ(dialog->questionModal()->parent(), dialog.get());
    pressOption(*dialog->questionModal(), QStringLiteral("no"));
    EXPECT_FALSE(dialog->questionModal());
    EXPECT_EQ(rows(*dialog), (QStringList{"Ann", "Bo"}));

    pressOption(*dialog, QStringLiteral("New"));
    enter(*dialog->nameModal(), QStringLiteral("Cy"));
    key(runtime::KeyboardEvent::ENTER);
    ASSERT_EQ(rows(*dialog), (QStringList{"Ann", "Bo", "Cy"}));
    // The profile just added has become the selected row, so Delete asks about Cy without a click
    // on the list.
    pressOption(*dialog, QStringLiteral("Delete"));
    ASSERT_TRUE(dialog->questionModal());
    EXPECT_EQ(dialog->questionModal()->txtMessage()->text(), QStringLiteral("Really delete 'Cy'?"))
        << "added while the dialog is open: nothing stored to lose";
    pressOption(*dialog->questionModal(), QStringLiteral("yes"));
    EXPECT_EQ(rows(*dialog), (QStringList{"Ann", "Bo"}));
    // Adding, declining and deleting are settled inside the dialog, so the owner has heard nothing
    // up to here.
    EXPECT_TRUE(reports.empty());
}

TEST_F(ProfileDialogsTest, NamesGoIntoTheDialogsAsTextNotMarkup)
{
    // If a name went unescaped into the html text of a row or a message, its tags would be read as
    // formatting and vanish from text().
    auto dialog = shown(ProfileModal::create({"<b>Bo</b>", "Ann"}, QStringLiteral("<b>Bo</b>")));
    EXPECT_EQ(dialog->listBox()->items()[0]->txtLabel()->text(), QStringLiteral("<b>Bo</b>"));
    pressOption(*dialog, QStringLiteral("Delete"));
    EXPECT_TRUE(dialog->questionModal()->txtMessage()->text().startsWith(QStringLiteral("Really delete '<b>Bo</b>'?")));
    pressOption(*dialog->questionModal(), QStringLiteral("no"));

    pressOption(*dialog, QStringLiteral("New"));
    // Differs from the stored name only in the case of its letters and tags, so it is refused, and
    // the notice must quote it exactly as typed.
    enter(*dialog->nameModal(), QStringLiteral("<B>bo</B>"));
    key(runtime::KeyboardEvent::ENTER);
    ASSERT_TRUE(dialog->noticeModal());
    EXPECT_EQ(dialog->noticeModal()->txtMessage()->text(), QStringLiteral("You already have a profile named '<B>bo</B>.'"));
}

TEST_F(ProfileDialogsTest, ANameDifferingOnlyInCaseIsADuplicateAndTheNameDialogStaysReady)
{
    auto dialog = shown(ProfileModal::create({"Player 1"}, QStringLiteral("Player 1")));
    pressOption(*dialog, QStringLiteral("New"));
    auto name = dialog->nameModal();
    ASSERT_TRUE(name);
    EXPECT_TRUE(focused(*name->txtYourName())) << "the input takes the keyboard when it shows";
    // Goes straight into the input without a click, which works only because the input already has
    // the focus.
    typeText(QStringLiteral("pLAYER 1"));
    pressOption(*name, QStringLiteral("Save"));

    ASSERT_TRUE(dialog->noticeModal());
    EXPECT_EQ(dialog->noticeModal()->txtMessage()->text(), QStringLiteral("You already have a profile named 'pLAYER 1.'"));
    EXPECT_EQ(dialog->nameModal(), name) << "still open beneath the notice";
    // A higher child index is drawn later, so the notice lies on top of the name dialog.
    EXPECT_GT(dialog->getChildIndex(dialog->noticeModal().get()), dialog->getChildIndex(name.get()));
    pressOption(*dialog->noticeModal(), QStringLiteral("ok"));
    EXPECT_FALSE(dialog->noticeModal());
    // Closing the notice returns the focus and selects the refused name, so the next typing
    // replaces it: the row added below is 'Bo', not 'pLAYER 1Bo'.
    EXPECT_TRUE(focused(*name->txtYourName()));
    EXPECT_TRUE(allSelected(*name->txtYourName()));
    EXPECT_EQ(name->txtYourName()->text(), QStringLiteral("pLAYER 1"));

    typeText(QStringLiteral("Bo"));
    key(runtime::KeyboardEvent::ENTER);
    EXPECT_FALSE(dialog->nameModal());
    // The test's own pointer keeps the closed dialog alive, so it can be asked for its parent.
    // Null shows that it really left the display list and was not merely forgotten by the profile
    // dialog.
    EXPECT_EQ(name->parent(), nullptr);
    EXPECT_EQ(rows(*dialog), (QStringList{"Player 1", "Bo"}));
    EXPECT_EQ(dialog->listBox()->getSelectedItem()->label, QStringLiteral("Bo"));
}

TEST_F(ProfileDialogsTest, AnEmptyNameIsReplacedByTheDefaultToAcceptOrChange)
{
    // The second round stores 'player 1', which equals the default name apart from case. In both
    // rounds the first Save on an empty input only fills in the default. The second Save treats
    // that like a typed name, so it is added in the first round and refused as a duplicate in the
    // second.
    for (const bool defaultExists : {false, true}) {
        SCOPED_TRACE(defaultExists);
        reports.clear();
        const QStringList stored = defaultExists ? QStringList{"Ann", "player 1"} : QStringList{"Ann"};
        auto dialog = shown(ProfileModal::create(stored, QStringLiteral("Ann")));
        pressOption(*dialog, QStringLiteral("New"));
        auto name = dialog->nameModal();
        pressOption(*name, QStringLiteral("Save"));
        EXPECT_EQ(name->txtYourName()->text(), QStringLiteral("Player 1"));
        EXPECT_TRUE(allSelected(*name->txtYourName()));
        EXPECT_TRUE(focused(*name->txtYourName()));
        EXPECT_EQ(dialog->nameModal(), name) << "nothing is saved yet";

        pressOption(*name, QStringLiteral("Save"));
        if (defaultExists) {
            EXPECT_TRUE(dialog->noticeModal());
            // The refused default leaves the list as it was, with 'player 1' still in its stored
            // spelling.
            EXPECT_EQ(rows(*dialog), stored);
        } else {
            EXPECT_FALSE(dialog->nameModal());
            EXPECT_EQ(rows(*dialog), (QStringList{"Ann", "Player 1"}));
        }
        stage().removeChild(dialog.get());
        dialog->shutdown();
    }
}

TEST_F(ProfileDialogsTest, NamesAreTrimmedAndBlanksAloneAreRefused)
{
    auto name = shown(EnterNameModal::create());
    // Blanks are not an empty input: no default name takes their place. Enter reports nothing and
    // leaves them selected, so the typing that follows replaces them.
    typeText(QStringLiteral("   "));
    key(runtime::KeyboardEvent::ENTER);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(name->txtYourName()->text(), QStringLiteral("   ")) << "blanks stay, selected";
    EXPECT_TRUE(allSelected(*name->txtYourName()));

    // The blanks and the tab at the ends are cut from the reported name, while the space between
    // the two words stays.
    typeText(QStringLiteral("  Ann Lee \t"));
    pressOption(*name, QStringLiteral("Save"));
    ASSERT_EQ(actions(), std::vector<QString>{"save"});
    EXPECT_EQ(reports[0].params->value(QStringLiteral("name")).toString(), QStringLiteral("Ann Lee"));
    EXPECT_EQ(stage().focus(), name.get()) << "the keyboard leaves the input";
}

TEST_F(ProfileDialogsTest, TheInputTakesAtMostThirtyTwoCharacters)
{
    auto name = shown(EnterNameModal::create());
    typeText(QString(40, QLatin1Char('w')));
    // Read before Enter, which shows that the last eight of the forty presses were refused on
    // input and not cut off when saving.
    EXPECT_EQ(name->txtYourName()->text(), QString(32, QLatin1Char('w')));
    key(runtime::KeyboardEvent::ENTER);
    EXPECT_EQ(reports.at(0).params->value(QStringLiteral("name")).toString().size(), 32);
}

TEST_F(ProfileDialogsTest, ANameKeepsWholeCharactersAndTheLimitCountsThem)
{
    // Four UTF-8 bytes that make one character but two UTF-16 units, so QString::size() counts it
    // as 2.
    const QString smile = QString::fromUtf8("\xF0\x9F\x99\x82");
    auto name = shown(EnterNameModal::create());
    typeText(QStringLiteral("Zoe ") + smile);
    key(runtime::KeyboardEvent::ENTER);
    const QString saved = reports.at(0).params->value(QStringLiteral("name")).toString();
    EXPECT_EQ(saved, QStringLiteral("Zoe ") + smile);
    // Half of a surrogate pair would turn into a replacement character in toUtf8(), and the round
    // trip would then give a different string.
    EXPECT_EQ(QString::fromUtf8(saved.toUtf8()), saved) << "no half of a character that UTF-8 cannot hold";

    // Saving takes the focus off the input, so selectText has to bring it back for the keys below
    // to reach the field.
    name->selectText();
    key(runtime::KeyboardEvent::BACKSPACE);
    // These are 33 characters. The first smile is number 32 and is kept whole, although it brings
    // the text to 33 units; the second is refused.
    typeText(QString(31, QLatin1Char('w')) + smile + smile);
    EXPECT_EQ(name->txtYourName()->text(), QString(31, QLatin1Char('w')) + smile) << "32 characters, 33 units";
}

TEST_F(ProfileDialogsTest, EnterSavesEscapeCancelsAndOnlyWhileTheInputHasTheKeyboard)
{
    struct Case {
        bool allowCancel;
        std::uint32_t key;
        bool inputFocused;
        std::vector<QString> reported;
    };
    // Escape reports cancel even when the dialog has no Cancel option (third row). Without the
    // focus on the input neither key reports anything.
    const Case cases[] = {
        {true, runtime::KeyboardEvent::ENTER, true, {"save"}},
        {true, runtime::KeyboardEvent::ESCAPE, true, {"cancel"}},
        {false, runtime::KeyboardEvent::ESCAPE, true, {"cancel"}},
        {true, runtime::KeyboardEvent::ENTER, false, {}},
        {true, runtime::KeyboardEvent::ESCAPE, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << (c.inputFocused ? " focused" : " unfocused"));
        reports.clear();
        auto name = shown(EnterNameModal::create(QStringLiteral("Enter your name:"), c.allowCancel));
        EXPECT_EQ(name->options().size(), c.allowCancel ? 2u : 1u);
        typeText(QStringLiteral("Di"));
        // The focus goes only after a valid name has been typed, so a missing report cannot be
        // blamed on an empty input.
        if (!c.inputFocused)
            stage().setFocus(nullptr);
        key(c.key);
        EXPECT_EQ(actions(), c.reported);
        // Only a save carries the name. A cancel has no params at all, which is stricter than an
        // empty set.
        if (!reports.empty() && reports[0].action == QStringLiteral("cancel")) {
            EXPECT_FALSE(reports[0].params.has_value());
        }
        stage().removeChild(name.get());
        name->shutdown();
    }
    // Off the stage the dialog no longer hears keys.
    auto name = shown(EnterNameModal::create());
    // With a name typed, Enter would normally save, so the silence below comes from the dialog
    // having left the stage.
    typeText(QStringLiteral("Di"));
    stage().removeChild(name.get());
    reports.clear();
    key(runtime::KeyboardEvent::ENTER);
    EXPECT_TRUE(reports.empty());
}

TEST_F(ProfileDialogsTest, CancelInTheNameDialogAddsNothing)
{
    auto dialog = shown(ProfileModal::create({"Ann"}, QStringLiteral("Ann")));
    pressOption(*dialog, QStringLiteral("New"));
    typeText(QStringLiteral("Bo"));
    pressOption(*dialog->nameModal(), QStringLiteral("Cancel"));
    EXPECT_FALSE(dialog->nameModal());
    EXPECT_EQ(rows(*dialog), QStringList{"Ann"});
    // The cancel of the name dialog ends at the profile dialog and is not passed on to the owner.
    EXPECT_TRUE(reports.empty());
}

TEST_F(ProfileDialogsTest, AFullListOffersNoNewSlot)
{
    QStringList names;
    // Eight names fill the list exactly, so New must be refused before any name is asked for.
    for (int i = 1; i <= 8; ++i)
        names << QStringLiteral("Player %1").arg(i);
    auto dialog = shown(ProfileModal::create(names, QStringLiteral("Player 1")));
    ASSERT_TRUE(dialog->listBox()->isListFull()) << "eight rows fill the 200 px box";
    pressOption(*dialog, QStringLiteral("New"));
    EXPECT_FALSE(dialog->nameModal());
    ASSERT_TRUE(dialog->noticeModal());
    EXPECT_EQ(dialog->noticeModal()->txtMessage()->text(), QStringLiteral("No slots left; delete a profile to add a new one."));
    screenshot(QStringLiteral("profiles-full"));
    pressOption(*dialog->noticeModal(), QStringLiteral("ok"));
    EXPECT_FALSE(dialog->noticeModal());
    EXPECT_TRUE(reports.empty());
}

TEST_F(ProfileDialogsTest, CancelLeavesTheStoredProfilesAsTheyWere)
{
    startApp();
    app->createProfile();
    auto& profiles = *app->profiles();
    profiles.setGameState(QStringLiteral("Ann"), flumora::GameStateModel::getEmptyForm());
    // Taken before the dialog opens, as the state that Cancel has to leave untouched.
    const QStringList before = app->getProfileList();
    const QString current = app->getProfileId();

    // Without arguments the dialog takes its rows and its selection from the application, unlike
    // the explicit lists in the tests above.
    auto dialog = shown(ProfileModal::create());
    EXPECT_EQ(rows(*dialog), before);
    EXPECT_EQ(dialog->listBox()->getSelectedItem()->label, current);
    pressOption(*dialog, QStringLiteral("New"));
    enter(*dialog->nameModal(), QStringLiteral("Cy"));
    key(runtime::KeyboardEvent::ENTER);
    // Row 0 is a stored profile, so Cancel has both an added name and a deleted one to throw away.
    clickOn(*dialog->listBox()->items()[0]);
    pressOption(*dialog, QStringLiteral("Delete"));
    pressOption(*dialog->questionModal(), QStringLiteral("yes"));
    pressOption(*dialog, QStringLiteral("Cancel"));

    ASSERT_EQ(actions(), std::vector<QString>{"cancel"});
    EXPECT_EQ(app->getProfileList(), before);
    EXPECT_EQ(app->getProfileId(), current);
}

TEST_F(ProfileDialogsTest, LookOfTheNameDialog)
{
    auto name = shown(EnterNameModal::create());
    typeText(QStringLiteral("Ann Lee"));
    // The input hangs on the measured size of the message: it begins 22 px below the message's
    // height and is as wide as the message.
    EXPECT_DOUBLE_EQ(name->txtYourName()->y(), name->msg()->height() + 22);
    EXPECT_DOUBLE_EQ(name->txtYourName()->fieldWidth(), name->msg()->width());
    EXPECT_TRUE(name->txtYourName()->border());
    EXPECT_TRUE(name->txtYourName()->background());
    EXPECT_GE(name->txtYourName()->fieldHeight(), name->txtYourName()->textHeight()) << "the letters fit the box";
    expectRowInsideTheBubble(*name);
    screenshot(QStringLiteral("enter-name"));
}
