/*
 * Exercises the controls that dialogs are built from: list box, tick box, slider and radio button.
 * They are built directly, driven by their own methods or by pointer moves on the fixture's stage,
 * and then read back through their state, the positions of their parts and the events they sent.
 * No application is started, so the controls are tested apart from settings and saved data. Small
 * helpers turn labels into records and a box's contents into plain vectors that can be compared in
 * one line.
 */
#include "support/DialogTestFixture.h"
#include "flumora/display/ui/CheckboxControl.h"
#include "flumora/display/ui/ListBox.h"
#include "flumora/display/ui/RadioControl.h"
#include "flumora/display/ui/SliderControl.h"
#include "runtime/MouseEvent.h"
#include <QtGlobal>

using flumora::CheckboxControl;
using flumora::ListBox;
using flumora::RadioControl;
using flumora::SliderControl;

namespace {

ListBox::RecordList records(std::initializer_list<const char*> labels)
{
    ListBox::RecordList out;
    for (const char* l : labels)
        out.append({QString::fromUtf8(l)});
    return out;
}

// Reads the data list, whereas activeRows reads the row objects. Tests that use both notice when
// the two no longer agree.
std::vector<QString> labelsOf(const ListBox& box)
{
    std::vector<QString> out;
    for (const auto& r : box.getData())
        out.push_back(r.label);
    return out;
}

// Comparing the whole vector also catches a second row that stayed active, which a look at the
// selected row alone would miss.
std::vector<bool> activeRows(const ListBox& box)
{
    std::vector<bool> out;
    for (const auto& row : box.items())
        out.push_back(row->getActive());
    return out;
}

class FormControlsTest : public dialogtest::DialogTestFixture {};

} // namespace

TEST_F(FormControlsTest, ListBoxStartsOnItsFirstRowAndStacksRowsInsideTheFrame)
{
    auto box = std::make_shared<ListBox>(records({"Ann", "Bo", "Cy"}), 390, 200);
    stage().addChild(box);

    ASSERT_EQ(box->items().size(), 3u);
    EXPECT_EQ(activeRows(*box), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(box->getSelectedItem()->label, QStringLiteral("Ann"));
    const double h = box->items()[0]->height();
    EXPECT_GE(h, ListBox::ROW_HEIGHT);
    // Rows begin 2 inside the frame and follow each other without a gap: with a height of 25 they
    // would lie at y = 2, 27 and 52. The back box is 390 - 4 = 386 wide, which leaves 2 free on
    // either side.
    for (std::size_t i = 0; i < box->items().size(); ++i) {
        EXPECT_DOUBLE_EQ(box->items()[i]->x(), 2);
        EXPECT_DOUBLE_EQ(box->items()[i]->y(), 2 + double(i) * h);
        EXPECT_DOUBLE_EQ(box->items()[i]->backBox()->width(), 390 - 4);
        EXPECT_TRUE(box->items()[i]->buttonMode());
        EXPECT_FALSE(box->items()[i]->mouseChildren());
    }
    // Inactive rows are barely visible but still take the pointer.
    EXPECT_DOUBLE_EQ(box->items()[1]->backBox()->alpha(), 0.01);
    EXPECT_DOUBLE_EQ(box->items()[0]->backBox()->alpha(), 1);

    clickOn(*box->items()[2]);
    EXPECT_EQ(box->selectedIndex(), 2u);
    EXPECT_EQ(activeRows(*box), (std::vector<bool>{false, false, true}));

    // An index past the last row is accepted and leaves nothing selected. Callers of
    // getSelectedItem must therefore be ready for an empty optional.
    box->setSelectedIndex(7);
    EXPECT_EQ(activeRows(*box), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(box->getSelectedItem().has_value());
}

TEST_F(FormControlsTest, DeletingMovesTheSelectionToTheRowThatTakesThePlace)
{
    struct Case {
        unsigned selected;
        std::vector<QString> left;
        unsigned selectedAfter;
    };
    const Case cases[] = {
        {2, {"Ann", "Bo"}, 1}, // the last row: the one before it
        {0, {"Bo", "Cy"}, 0},  // otherwise the row that follows moves up
        {1, {"Ann", "Cy"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        auto box = std::make_shared<ListBox>(records({"Ann", "Bo", "Cy"}), 390, 200);
        // Copied before the deletion, because the record is no longer in getData() when the last
        // check needs its label.
        const QString gone = box->getData()[c.selected].label;
        box->setSelectedIndex(c.selected);
        box->deleteItem();
        EXPECT_EQ(labelsOf(*box), c.left);
        EXPECT_EQ(box->selectedIndex(), c.selectedAfter);
        ASSERT_EQ(box->items().size(), 2u);
        // Index, active row and label must agree. When row 1 of Ann, Bo, Cy is deleted, the index
        // stays 1 but now stands for Cy.
        EXPECT_TRUE(box->items()[c.selectedAfter]->getActive());
        EXPECT_EQ(box->items()[c.selectedAfter]->label(), box->getSelectedItem()->label);
        // The remaining rows close up, so the second one lies directly below the first whichever
        // row was deleted.
        EXPECT_DOUBLE_EQ(box->items()[1]->y(), 2 + box->items()[0]->height());
        ASSERT_EQ(box->getRemovedData().size(), 1);
        EXPECT_EQ(box->getRemovedData()[0].label, gone);
    }

    // A box keeps its last row: with a single record deleteItem changes nothing and enters nothing
    // in the removed data.
    auto single = std::make_shared<ListBox>(records({"Ann"}), 390, 200);
    single->deleteItem();
    EXPECT_EQ(labelsOf(*single), std::vector<QString>{"Ann"});
    EXPECT_TRUE(single->getRemovedData().isEmpty());
}

TEST_F(FormControlsTest, AddingFillsTheBoxUntilOneMoreRowWouldNotFit)
{
    // Rows are as tall as their label; the box is made to hold exactly four of them.
    const double h = std::make_shared<ListBox>(records({"x"}), 100, 100)->items()[0]->height();
    // The box counts as full when one more row would exceed its height. With 3 rows, 4 * h is not
    // more than 4 * h, so a row still fits; with 4 rows, 5 * h is more, so addItem refuses. The
    // offset of 2 above the first row is not part of this sum.
    auto box = std::make_shared<ListBox>(records({"Ann"}), 300, 4 * h);
    EXPECT_TRUE(box->addItem({QStringLiteral("Bo")}));
    EXPECT_TRUE(box->addItem({QStringLiteral("Cy")}));
    EXPECT_FALSE(box->isListFull()) << "4 rows of h are not more than 4 h";
    EXPECT_TRUE(box->addItem({QStringLiteral("Di")}));
    EXPECT_TRUE(box->isListFull());
    // A refused row returns false and leaves the data, the selection and the added list as they
    // were, which the checks below confirm.
    EXPECT_FALSE(box->addItem({QStringLiteral("Ed")}));

    EXPECT_EQ(labelsOf(*box), (std::vector<QString>{"Ann", "Bo", "Cy", "Di"}));
    EXPECT_EQ(box->selectedIndex(), 3u) << "the row added last is selected";
    EXPECT_EQ(activeRows(*box), (std::vector<bool>{false, false, false, true}));
    // Ann came with the constructor and Ed was refused, so three rows count as added.
    EXPECT_EQ(box->getAddedData().size(), 3);
    // Rows added later span the whole box, so the clip cuts them at its right edge.
    EXPECT_DOUBLE_EQ(box->items()[3]->backBox()->width(), 300);
    EXPECT_DOUBLE_EQ(box->items()[0]->backBox()->width(), 296);
    EXPECT_DOUBLE_EQ(box->items()[3]->y(), 2 + 3 * h);
    EXPECT_EQ(box->itemContainer()->scrollRect(), std::optional<runtime::Rect>(runtime::Rect(0, 0, 300, 4 * h)));
}

TEST_F(FormControlsTest, LabelLookupsIgnoreLetterCaseAndRememberWhatWasAdded)
{
    auto box = std::make_shared<ListBox>(records({"Player 1", "Bo"}), 390, 200);
    EXPECT_TRUE(box->hasItemByLabel(QStringLiteral("player 1")));
    // The whole label has to match; its beginning is not enough.
    EXPECT_FALSE(box->hasItemByLabel(QStringLiteral("player")));
    EXPECT_FALSE(box->isRecentByLabel(QStringLiteral("Player 1"))) << "given at construction";

    box->addItem({QStringLiteral("Zed")});
    box->deleteItem(); // the new row is selected, so it goes again
    // The two lookups answer different questions: hasItemByLabel looks at the rows present now,
    // while isRecentByLabel also knows rows that were added and have since been deleted.
    EXPECT_FALSE(box->hasItemByLabel(QStringLiteral("ZED")));
    EXPECT_TRUE(box->isRecentByLabel(QStringLiteral("zed"))) << "added since, even though deleted";
}

TEST_F(FormControlsTest, RowLabelsAreShownAsTextNotMarkup)
{
    auto box = std::make_shared<ListBox>(records({"<b>Bo</b> & Cy"}), 390, 200);
    // The label must come back character for character. Read as markup, it would lose its tags and
    // become "Bo & Cy".
    EXPECT_EQ(box->items()[0]->txtLabel()->text(), QStringLiteral("<b>Bo</b> & Cy"));
}

TEST_F(FormControlsTest, ShutdownLetsGoOfTheRowsButNotOfTheOwnersList)
{
    // The test keeps this list as its owner would. Adding a row to the box and shutting the box
    // down must both leave it at two records.
    const ListBox::RecordList mine = records({"Ann", "Bo"});
    auto box = std::make_shared<ListBox>(mine, 390, 200);
    stage().addChild(box);
    box->addItem({QStringLiteral("Cy")});
    // Held weakly, so the test does not itself keep the row alive and can see when it is freed.
    std::weak_ptr<flumora::ListItem> row = box->items()[0];
    box->shutdown();
    EXPECT_TRUE(box->items().empty());
    EXPECT_TRUE(box->getData().isEmpty());
    EXPECT_EQ(box->itemContainer()->numChildren(), 0);
    EXPECT_EQ(mine.size(), 2);
    // The clock is moved on before the row is checked, so a reference that is held only until a
    // later frame does not fail the test.
    advance(40);
    EXPECT_TRUE(row.expired());
}

TEST_F(FormControlsTest, CheckBoxTogglesBeforeItsOwnerHearsTheClick)
{
    auto box = std::make_shared<CheckboxControl>(QStringLiteral("Only for this level"));
    box->setPosition(100, 300);
    stage().addChild(box);
    std::vector<bool> seen;
    // Notes the state as a listener from outside finds it during the event. If the box toggled
    // after telling its listeners, the first entry would be false.
    box->addEventListener(runtime::MouseEvent::CLICK, [&](runtime::Event&) { seen.push_back(box->checked()); });

    EXPECT_FALSE(box->checked());
    EXPECT_TRUE(box->spriteOff()->visible());
    EXPECT_FALSE(box->spriteOn()->visible());

    clickOn(*box->txtLabel()); // the label is part of the control
    // The sprite only supplies the place to click, since clickOn uses nothing but its bounds. This
    // second click switches the box off again.
    clickOn(*box->spriteOff());
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    box->setChecked(true);
    EXPECT_TRUE(box->spriteOn()->visible());
    EXPECT_FALSE(box->spriteOff()->visible());
    // The outline is centred on the edge of the box, so 1 px of it lies outside on each side: 15 +
    // 1 + 1 = 17, starting at -1.
    EXPECT_EQ(box->spriteOn()->getBounds(box.get()), runtime::Rect(-1, -1, 17, 17)) << "15 x 15 box, 2 px outline";
    EXPECT_DOUBLE_EQ(box->txtLabel()->x(), 30);
    EXPECT_DOUBLE_EQ(box->txtLabel()->y(), -3);

    box->shutdown();
    runtime::MouseEvent late(runtime::MouseEvent::CLICK);
    // The listener added by the test still hears the event, which gives the third entry, but the
    // box's own toggling has ended and the state stays true.
    box->dispatchEvent(late);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_TRUE(box->checked()) << "a shut-down box no longer toggles";
    EXPECT_EQ(box->numChildren(), 0);
}

TEST_F(FormControlsTest, SettingTheSliderValuePlacesTheNubWithoutAChange)
{
    struct Case {
        double min, max, start, set, nubX;
    };
    // nubX follows from the track length of 120: 120 * (set - min) / (max - min). For 12.5 between
    // 10 and 20 that is 120 * 2.5 / 10 = 30.
    const Case cases[] = {
        {0, 1, 1, 0.5, 60},
        {0, 1, 1, 1, 120},
        {0, 1, 1, 0, 0},
        {10, 20, 15, 15, 60},
        {10, 20, 15, 12.5, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        auto slider = std::make_shared<SliderControl>(c.min, c.max, c.start);
        stage().addChild(slider);
        int changes = 0;
        slider->addEventListener(runtime::Event::CHANGE, [&](runtime::Event&) { ++changes; });
        EXPECT_DOUBLE_EQ(slider->nub()->x(), 120 * (c.start - c.min) / (c.max - c.min));
        // Setting the value from code sends no CHANGE, so an owner can fill the slider from its
        // settings without hearing its own update.
        slider->setValue(c.set);
        EXPECT_DOUBLE_EQ(slider->value(), c.set);
        EXPECT_DOUBLE_EQ(slider->nub()->x(), c.nubX);
        EXPECT_EQ(changes, 0);
        stage().removeChild(slider.get());
    }
}

TEST_F(FormControlsTest, DraggingTheNubChangesTheValueOnEveryMove)
{
    auto slider = std::make_shared<SliderControl>(0, 1, 1);
    slider->setPosition(200, 300);
    stage().addChild(slider);
    std::vector<double> values;
    slider->addEventListener(runtime::Event::CHANGE, [&](runtime::Event& e) {
        // As the event does not bubble, an owner has to listen on the slider itself and not on a
        // parent.
        EXPECT_FALSE(e.bubbles());
        values.push_back(slider->value());
    });
    // The nub is 12 wide, and half of its 2 px outline shows on either side.
    EXPECT_DOUBLE_EQ(slider->nub()->width(), 12 + 2);
    EXPECT_DOUBLE_EQ(slider->nub()->y(), (20 + 2) / 2.0);
    EXPECT_FALSE(slider->buttonMode());

    // The slider stands at x = 200 with a track of 120, so at value 1 the nub is at stage x = 320.
    // The press has to hit it there to start a drag.
    press(200 + 120, 310);
    EXPECT_TRUE(slider->isHeld());
    move(200 + 90, 330);
    move(200 + 60, 280); // off the track vertically: the nub stays on its line
    move(200 + 30, 310);
    // One change for each move: stage x = 290 is 90 along the track, and 90 / 120 = 0.75; 60 along
    // gives 0.5 and 30 gives 0.25.
    EXPECT_EQ(values, (std::vector<double>{0.75, 0.5, 0.25}));
    EXPECT_DOUBLE_EQ(slider->nub()->x(), 30);
    // The nub stays at y = 10 during the drag, although the pointer went from 330 to 280 and back
    // to 310.
    EXPECT_DOUBLE_EQ(slider->nub()->y(), 10);

    // Beyond either end the value stops at the limit: x = 100 gives 0 and x = 900 gives 1. These
    // two moves bring the number of changes to five.
    move(100, 310); // beyond the start of the track
    EXPECT_DOUBLE_EQ(slider->value(), 0);
    move(900, 310);
    EXPECT_DOUBLE_EQ(slider->value(), 1);
    // The pointer is let go far away from the slider, which must notice it all the same or it
    // would go on following the pointer.
    stage().pointerUp(runtime::Point(900, 310));
    EXPECT_FALSE(slider->isHeld());
    move(250, 310);
    EXPECT_EQ(values.size(), 5u) << "no change once released";
    EXPECT_DOUBLE_EQ(slider->value(), 1);

    // Pressing the track away from the nub does not grab it.
    press(200 + 10, 310);
    // The nub is at 120, the far end, so the press at 10 missed it and this move must change
    // nothing.
    move(200 + 20, 310);
    EXPECT_EQ(values.size(), 5u);
    release(200 + 20, 310);
}

TEST_F(FormControlsTest, ASliderTakenOffTheStageStopsFollowingThePointer)
{
    auto slider = std::make_shared<SliderControl>(0, 1, 1);
    slider->setPosition(200, 300);
    stage().addChild(slider);
    int changes = 0;
    slider->addEventListener(runtime::Event::CHANGE, [&](runtime::Event&) { ++changes; });
    // Takes hold of the nub first, so that the slider is removed in the middle of a drag.
    press(320, 310);
    stage().removeChild(slider.get());
    move(250, 310);
    EXPECT_EQ(changes, 0);
    release(250, 310);

    stage().addChild(slider); // and follows it again when put back
    press(320, 310);
    // The value was still 1, so the press at 320 met the nub again. This move ends 60 along the
    // track, and 60 / 120 = 0.5 arrives as a single change.
    move(260, 310);
    EXPECT_EQ(changes, 1);
    EXPECT_DOUBLE_EQ(slider->value(), 0.5);
    release(260, 310);
}

TEST_F(FormControlsTest, RadioShowsItsDotOnlyWhenActiveAndLeavesClicksToItsOwner)
{
    auto radio = std::make_shared<RadioControl>(QStringLiteral("Casual (Medium)"));
    radio->setPosition(300, 300);
    stage().addChild(radio);
    EXPECT_FALSE(radio->isActive());
    EXPECT_FALSE(radio->shapeDot()->visible());
    clickOn(*radio->shapeCircle());
    EXPECT_FALSE(radio->isActive()) << "no grouping or toggling of its own";
    radio->setActive(true);
    EXPECT_TRUE(radio->shapeDot()->visible());
    // The optional second argument sets the starting state; without it, as above, the radio starts
    // inactive.
    EXPECT_TRUE(std::make_shared<RadioControl>(QStringLiteral("x"), true)->isActive());
    // The hit must be the radio itself and not one of its shapes, at a point given in the radio's
    // own coordinates.
    EXPECT_EQ(stage().hitTest(radio->localToGlobal(runtime::Point(8, 12))), radio.get()) << "the whole disc";
    EXPECT_TRUE(radio->buttonMode());
}

// Places the controls side by side, the tick box and the radio in both states, and saves a picture
// of them. Two pixels are then checked, so a selected row that looks like the others fails without
// anyone viewing the picture.
TEST_F(FormControlsTest, LookOfTheControls)
{
    auto box = std::make_shared<ListBox>(records({"Player 1", "Ann", "<Bo>"}), 390, 200);
    box->setPosition(0, 100);
    box->setSelectedIndex(1);
    stage().addChild(box);
    auto check = std::make_shared<CheckboxControl>(QStringLiteral("colorblind mode"));
    check->setPosition(450, 120);
    check->setChecked(true);
    stage().addChild(check);
    auto unchecked = std::make_shared<CheckboxControl>(QStringLiteral("windowed mode"));
    unchecked->setPosition(450, 150);
    stage().addChild(unchecked);
    auto slider = std::make_shared<SliderControl>(0, 1, 0.46);
    slider->setPosition(450, 190);
    stage().addChild(slider);
    auto on = std::make_shared<RadioControl>(QStringLiteral("Relaxed (Easy)"), true);
    on->setPosition(450, 230);
    stage().addChild(on);
    auto off = std::make_shared<RadioControl>(QStringLiteral("Hardcore (Hard)"));
    off->setPosition(450, 260);
    stage().addChild(off);
    screenshot(QStringLiteral("form-controls"));
    const QImage image = stage().renderToImage();
    // The selected row's box is lit; the other rows show the dark frame through theirs.
    const runtime::Point lit = box->items()[1]->localToGlobal(runtime::Point(300, 10));
    // Both points lie 300 into the row, well to the right of the short labels, so they meet the
    // back box and not the text.
    const runtime::Point dim = box->items()[0]->localToGlobal(runtime::Point(300, 10));
    // Stage positions become image pixels by subtracting the left edge of the visible rectangle:
    // with that edge at -100, stage x = 302 is pixel 402. The y value is used unchanged, which
    // takes the top edge as 0.
    const QPoint litPx(int(lit.x() - stage().visibleRect().x()), int(lit.y()));
    const QPoint dimPx(int(dim.x() - stage().visibleRect().x()), int(dim.y()));
    // The wide gap between the limits, 150 and 80, keeps the test independent of the exact shades.
    EXPECT_GT(qBlue(image.pixel(litPx)), 150);
    EXPECT_LT(qBlue(image.pixel(dimPx)), 80);
}
