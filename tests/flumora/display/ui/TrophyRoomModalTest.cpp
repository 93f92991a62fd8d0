/*
 * Builds the trophy room from level definitions, campaign records and awards, then checks its
 * paging, button layout, locks, pictures and reports. Locks depend on the results held by the
 * campaign model as well as on the records passed to create, so tests that need open levels call
 * finish first. A click on an open level leads to a difficulty question inside the room, and only
 * its "play" answer produces a levelSelect report. Pictures are compared by pointer with the baked
 * bitmaps from FilterUtil, which outlive a room.
 */
#include "support/DialogTestFixture.h"
#include "flumora/DifficultyLevel.h"
#include "flumora/GameStateModel.h"
#include "flumora/awards/AwardDef.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/ui/TrophyRoomModal.h"
#include "runtime/MouseEvent.h"
#include "flumora/utils/FilterUtil.h"
#include "flumora/utils/MetricCalculator.h"

using flumora::AssetLibrary;
using flumora::AwardDef;
using flumora::DifficultyLevel;
using flumora::FilterUtil;
using flumora::MetricCalculator;
using flumora::TrophyRoomModal;
using flumora::UIEvent;

namespace {

// Indexes count from 0 but names from 1: index 0 is "Level 1". The tests meet the same offset
// between a button's position in the list and the number printed on it.
QList<flumora::LevelDef> levels(int count)
{
    QList<flumora::LevelDef> out;
    for (int i = 0; i < count; ++i)
        out.append(flumora::LevelDef(unsigned(i), QStringLiteral("Level %1").arg(i + 1)));
    return out;
}

// The first and last awards are earned, the two between are not, so one list covers both the real
// picture and the mystery picture.
const QList<AwardDef> kAwards = AwardDef::convertRawArray({true, false, false, true});

class TrophyRoomModalTest : public dialogtest::DialogTestFixture {
protected:
    // The campaign as the application holds it, with `count` finished levels.
    QVariantList finish(int count, const QString& trophy = MetricCalculator::GOLD_TROPHY)
    {
        // The campaign model belongs to the application, so the application has to be running
        // before the model is fetched.
        startApp();
        flumora::GameStateModel& campaign = *app->campaignStateModel();
        for (int i = 0; i < count; ++i) {
            // The index goes first, because the score and trophy set after it are stored for the
            // level it selects. Scores differ by level: three levels get 100, 101 and 102.
            campaign.setLevelIndex(unsigned(i));
            campaign.setLevelScore(100 + i);
            campaign.setLevelTrophy(trophy);
        }
        return campaign.getLevelMetrics();
    }

    // Counts the level buttons whose parent is the page itself. Award icons can share the last
    // page with levels, so they are left out: 100 levels give 26, 26, 26 and 22 whether or not
    // awards follow.
    std::vector<int> levelsPerPage(const TrophyRoomModal& room) const
    {
        std::vector<int> out;
        for (const auto& page : room.trophyPages()) {
            int n = 0;
            for (const auto& e : room.buttons())
                n += !e.isAward && e.button->parent() == page.get();
            out.push_back(n);
        }
        return out;
    }

    // The pointers refer to entries in the room's own list, so they are good only until the room's
    // shutdown empties it.
    std::vector<const TrophyRoomModal::Entry*> awardIcons(const TrophyRoomModal& room) const
    {
        std::vector<const TrophyRoomModal::Entry*> out;
        for (const auto& e : room.buttons())
            if (e.isAward)
                out.push_back(&e);
        return out;
    }

    // Asks for a picture with the same shadow filter and the same name as the room's trophies, so
    // the result can be compared by pointer with what a button shows.
    static flumora::FilteredBitmapDataPtr shadowed(const vozevozeruvu::Asset& asset)
    {
        return FilterUtil::getFilteredBitmap(asset, TrophyRoomModal::TROPHY_SHADOW, QStringLiteral("shadow"));
    }
};

} // namespace

TEST_F(TrophyRoomModalTest, PagesHoldTwentySixLevelsAndTheAwardsFollowTheLastLevel)
{
    struct Case {
        int levels;
        std::vector<int> pages;
        std::size_t awardsShown;
    };
    // 100 levels fill three pages of 26 and leave 22 for the fourth. With 52 the second page is
    // exactly full and no award is shown, while 3 levels leave space for all four.
    const Case cases[] = {{100, {26, 26, 26, 22}, 4}, {52, {26, 26}, 0}, {3, {3}, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levels);
        auto room = TrophyRoomModal::create(levels(c.levels), {}, 0, 0, kAwards);
        EXPECT_EQ(levelsPerPage(*room), c.pages);
        const auto icons = awardIcons(*room);
        ASSERT_EQ(icons.size(), c.awardsShown);
        EXPECT_EQ(room->buttons().size(), std::size_t(c.levels) + c.awardsShown) << "levels first, then awards";
        if (icons.empty())
            continue;
        // On the last page, in the given order, in one run after the last level.
        const auto& last = room->buttons()[std::size_t(c.levels) - 1];
        // Levels come first in the list, so the last one sits at index levels - 1, and with 100
        // levels that is 99. The awards belong to the final page, which is that level's page too.
        EXPECT_EQ(icons[0]->button->parent(), room->trophyPages().back().get());
        const double afterLast = last.button->x() + last.button->width() + 4;
        // Awards obey the same row break as levels. If the last level starts at 570 and is 60
        // wide, the next start would be 634, past 625, so the first award opens a new row at 0.
        EXPECT_DOUBLE_EQ(icons[0]->button->x(), afterLast > 625 ? 0 : afterLast);
        for (std::size_t i = 0; i < icons.size(); ++i) {
            // Earned or not, an award keeps its place in the given order, and only its picture
            // differs.
            EXPECT_EQ(icons[i]->trophyId, kAwards[qsizetype(i)].id);
            if (i > 0) {
                EXPECT_DOUBLE_EQ(icons[i]->button->y(), icons[0]->button->y());
                EXPECT_DOUBLE_EQ(icons[i]->button->x(), icons[i - 1]->button->x() + icons[i - 1]->button->width() + 4);
            }
        }
        // Unearned awards show the mystery picture.
        EXPECT_EQ(icons[1]->picture->bitmapData(), shadowed(AssetLibrary::MysteryTrophyBitmap));
        EXPECT_EQ(icons[0]->picture->bitmapData(), shadowed(AssetLibrary::LightTrophyBitmap));
        room->shutdown();
    }
}

TEST_F(TrophyRoomModalTest, LevelButtonsFlowInRowsThatBreakPast625)
{
    auto room = TrophyRoomModal::create(levels(26), {}, 0);
    const auto& b = room->buttons();
    // Follows the layout rule step by step with 4 px gaps. The limit applies to where the next
    // button would start, not to its right edge. With buttons 60 wide the starts are 0, 64 and so
    // on up to 576; the next would be 640, so the row breaks after ten buttons.
    double x = 0, y = 0;
    for (const auto& e : b) {
        EXPECT_DOUBLE_EQ(e.button->x(), x);
        EXPECT_DOUBLE_EQ(e.button->y(), y);
        x += e.button->width() + 4;
        if (x > 625) {
            x = 0;
            y += e.button->height() + 4;
        }
    }
    EXPECT_GT(b.back().button->y(), 0) << "more than one row";
    EXPECT_DOUBLE_EQ(room->trophyPages()[0]->y(), 41);
    EXPECT_DOUBLE_EQ(b[0].picture->scaleX(), 0.7);
}

TEST_F(TrophyRoomModalTest, MoreLevelsTurnsThePagesAndComesBackToTheFirst)
{
    // Ten levels fit on one page, so there is nothing to turn to and the button stays hidden.
    auto single = shown(TrophyRoomModal::create(levels(10), {}, 0));
    EXPECT_FALSE(single->btnMore()->visible());
    stage().removeChild(single.get());
    single->shutdown();

    auto room = shown(TrophyRoomModal::create(levels(100), {}, 0, 3));
    ASSERT_TRUE(room->btnMore()->visible());
    EXPECT_EQ(room->pageIndex(), 0u) << "the start index has no effect";
    std::vector<unsigned> seen;
    // 100 levels make four pages, so the fourth click wraps round to page 0. After a click exactly
    // one page is visible, the one pageIndex names.
    for (int i = 0; i < 4; ++i) {
        clickOn(*room->btnMore());
        seen.push_back(room->pageIndex());
        for (std::size_t p = 0; p < room->trophyPages().size(); ++p)
            EXPECT_EQ(room->trophyPages()[p]->visible(), p == room->pageIndex());
    }
    EXPECT_EQ(seen, (std::vector<unsigned>{1, 2, 3, 0}));
    // Bottom right of the first page.
    const runtime::Rect page = room->trophyPages()[0]->getBounds(&stage());
    const runtime::Rect more = room->btnMore()->getBounds(&stage());
    EXPECT_NEAR(more.right(), page.right(), 0.01);
    EXPECT_NEAR(more.bottom(), page.bottom(), 0.01);
    // Turning pages is the room's own business and is not reported to its listener.
    EXPECT_TRUE(reports.empty());
}

TEST_F(TrophyRoomModalTest, LevelsAreOpenUpToTheNextUnplayedOne)
{
    // Levels 1 to 5 are finished, so level 6 is the next one to play and stays open, while 7 to 30
    // carry a lock.
    const QVariantList metrics = finish(5);
    auto room = TrophyRoomModal::create(levels(30), metrics, 900);
    for (const auto& e : room->buttons()) {
        const int number = e.number->text().toInt();
        SCOPED_TRACE(number);
        EXPECT_EQ(e.locked, number > 6);
        EXPECT_EQ(bool(e.lock), number > 6);
        EXPECT_EQ(e.trophyId, number <= 5 ? MetricCalculator::GOLD_TROPHY : MetricCalculator::NO_TROPHY);
    }
    EXPECT_EQ(room->buttons()[0].picture->bitmapData(), shadowed(AssetLibrary::GoldTrophyBitmap));
    // Index 5 is level 6: open, but not yet won, so it has the empty trophy picture.
    EXPECT_EQ(room->buttons()[5].picture->bitmapData(), shadowed(AssetLibrary::NoTrophyBitmap));
    EXPECT_EQ(room->txtYourScore()->text(), QStringLiteral("Your Score: 900"));

    // A second opening shows the same baked pictures.
    auto again = TrophyRoomModal::create(levels(30), metrics, 900);
    EXPECT_EQ(again->buttons()[0].picture->bitmapData(), room->buttons()[0].picture->bitmapData());
}

TEST_F(TrophyRoomModalTest, WithoutAnyResultEveryLevelIsLocked)
{
    // The records passed in count only when the campaign holds results too.
    QVariantMap gold{{QStringLiteral("trophy"), MetricCalculator::GOLD_TROPHY}};
    // The pass without the application has to come first, since nothing in the loop stops the
    // application once it has started. In the second pass the campaign is there but holds no
    // results, and the levels are still locked.
    for (bool withApp : {false, true}) {
        SCOPED_TRACE(withApp);
        if (withApp)
            startApp();
        auto room = TrophyRoomModal::create(levels(4), QVariantList{gold, gold}, 0);
        for (const auto& e : room->buttons()) {
            EXPECT_TRUE(e.locked);
        }
    }
}

TEST_F(TrophyRoomModalTest, ABrokenTrophyInARecordShowsAsNoTrophy)
{
    // Both levels are finished, but with a trophy name the room does not know. The name falls back
    // to no trophy, and the level stays open because the lock follows the result, not the kind of
    // trophy.
    const QVariantList metrics = finish(2, QStringLiteral("DiamondTrophy"));
    auto room = TrophyRoomModal::create(levels(3), metrics, 0);
    EXPECT_EQ(room->buttons()[0].trophyId, MetricCalculator::NO_TROPHY);
    EXPECT_EQ(room->buttons()[0].picture->bitmapData(), shadowed(AssetLibrary::NoTrophyBitmap));
    EXPECT_FALSE(room->buttons()[0].locked);
}

TEST_F(TrophyRoomModalTest, ChoosingALevelAsksForADifficultyAndReportsBoth)
{
    const QVariantList metrics = finish(5);
    // The saved difficulty is what the question offers first. A value is set here so that the
    // check below can tell it from the player's own choice later on.
    app->campaignStateModel()->savableDifficulty = DifficultyLevel::MEDIUM;
    auto room = shown(TrophyRoomModal::create(levels(30), metrics, 0, 0, kAwards));

    // Index 10 is level 11. With five levels finished, the open ones end at level 6.
    clickOn(*room->buttons()[10].button); // locked
    EXPECT_FALSE(room->difficultyModal());
    clickOn(*room->buttons().back().button); // an award icon
    EXPECT_FALSE(room->difficultyModal());

    clickOn(*room->buttons()[3].button);
    // Keeps its own reference, so the question can still be examined after the room has let go of
    // it.
    auto ask = room->difficultyModal();
    ASSERT_TRUE(ask);
    EXPECT_EQ(room->getChildAt(room->numChildren() - 1), ask) << "above everything in the room";
    EXPECT_EQ(ask->getDifficulty(), DifficultyLevel::MEDIUM);
    screenshot(QStringLiteral("trophy-room-difficulty"));
    pressOption(*ask, QStringLiteral("back"));
    EXPECT_FALSE(room->difficultyModal());
    EXPECT_EQ(ask->parent(), nullptr);
    EXPECT_EQ(ask->modalBlocker(), nullptr) << "the question is shut down";
    EXPECT_FALSE(ask->hasEventListener(UIEvent::BUTTON_SELECT)) << "and no longer heard";
    // Going back reports nothing and leaves the player on the same page.
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(room->pageIndex(), 0u);

    clickOn(*room->buttons()[2].button);
    ASSERT_TRUE(room->difficultyModal());
    // Chooses something other than the saved MEDIUM, so the report shows that it carries the
    // answer given in the question.
    clickOn(*room->difficultyModal()->btnHardcore());
    pressOption(*room->difficultyModal(), QStringLiteral("play"));
    ASSERT_EQ(actions(), std::vector<QString>{"levelSelect"});
    ASSERT_TRUE(reports[0].params.has_value());
    // The reported index counts from 0: the third button gives 2, the level printed as 3.
    EXPECT_EQ(reports[0].params->value(QStringLiteral("index")).toInt(), 2);
    EXPECT_EQ(reports[0].params->value(QStringLiteral("difficulty")).toString(), DifficultyLevel::HARD);
    EXPECT_EQ(room->selectedIndex(), 2u);

    // Choosing a level does not close the room by itself; it still answers its own buttons
    // afterwards.
    pressOption(*room, QStringLiteral("done"));
    EXPECT_EQ(actions(), (std::vector<QString>{"levelSelect", "done"}));
}

TEST_F(TrophyRoomModalTest, TheFrameIsFortyPixelsShortOfTheContentAndTheScoreSitsBesideTheRow)
{
    auto room = shown(TrophyRoomModal::create(levels(26), {}, 1234));
    // Everything below is measured in the bubble's coordinates, so content, button row and score
    // line can be compared directly.
    const runtime::DisplayObject* bubble = room->spriteBubble().get();
    // Everything but the score line, which comes in after the frame is laid out.
    runtime::Rect content;
    for (const auto& child : room->content()->children())
        if (child != room->txtYourScore())
            content = content.united(child->getBounds(bubble));
    const runtime::Rect row = room->buttonContainer()->getBounds(bubble);
    EXPECT_NEAR(content.top(), 15, 0.01);
    // The row starts 30 px below a height that is 40 px too small, which puts it 10 px above the
    // real bottom of the content. If the content ends at 400, the row begins at 390.
    EXPECT_NEAR(row.top(), content.bottom() - 40 + 30, 0.01) << "the content reports itself 40 px short";
    EXPECT_NEAR(row.right(), room->bubbleWidth() - 15, 0.01);
    const runtime::Rect score = room->txtYourScore()->getBounds(bubble);
    EXPECT_NEAR(score.bottom(), row.bottom(), 0.01);
    EXPECT_NEAR(score.left(), 15, 0.01);
    EXPECT_NEAR(room->bubbleHeight(), row.bottom() + 15, 0.01);
    EXPECT_FALSE(room->content()->scrollRect().has_value()) << "the whole grid shows";
    screenshot(QStringLiteral("trophy-room-one-page"));
}

TEST_F(TrophyRoomModalTest, ShutdownEmptiesTheRoomButKeepsTheBakedPictures)
{
    auto room = shown(TrophyRoomModal::create(levels(30), {}, 0, 0, kAwards));
    // Holds the bitmap across the shutdown. Baked pictures are shared between rooms, so a closing
    // room must drop its buttons without disposing of them.
    const auto picture = room->buttons()[0].picture->bitmapData();
    stage().removeChild(room.get());
    room->shutdown();
    EXPECT_TRUE(room->buttons().empty());
    EXPECT_TRUE(room->trophyPages().empty());
    EXPECT_EQ(room->content()->numChildren(), 0);
    EXPECT_FALSE(picture->isDisposed());
    EXPECT_EQ(shadowed(AssetLibrary::NoTrophyBitmap), picture);
}

TEST_F(TrophyRoomModalTest, ShutdownTakesAnOpenQuestionAlongAndHearsNothingMore)
{
    // The one finished level is needed so that the first button is open and its click brings up
    // the question.
    auto room = shown(TrophyRoomModal::create(levels(30), finish(1), 0, 0, kAwards));
    clickOn(*room->buttons()[0].button);
    const auto question = room->difficultyModal();
    ASSERT_TRUE(question);
    // The question and this button are held here because the room gives up its own parts on
    // shutdown, and their listeners can only be checked on live objects.
    const auto more = room->btnMore();
    stage().removeChild(room.get());
    room->shutdown();
    EXPECT_FALSE(room->difficultyModal());
    EXPECT_EQ(question->parent(), nullptr);
    EXPECT_EQ(question->modalBlocker(), nullptr) << "shut down";
    EXPECT_FALSE(question->hasEventListener(UIEvent::BUTTON_SELECT));
    EXPECT_FALSE(more->hasEventListener(runtime::MouseEvent::CLICK)) << "\"More levels...\" is no longer heard";
    EXPECT_TRUE(reports.empty());
}

TEST_F(TrophyRoomModalTest, LookOfTheRoom)
{
    const QVariantList metrics = finish(5);
    QVariantList mixed = metrics;
    const QString trophies[] = {MetricCalculator::BRONZE_TROPHY, MetricCalculator::SILVER_TROPHY,
                                MetricCalculator::GOLD_TROPHY, MetricCalculator::PLATINUM_TROPHY,
                                MetricCalculator::GOLD_TROPHY};
    for (int i = 0; i < 5; ++i) {
        QVariantMap r = mixed[i].toMap();
        // toMap returns a copy, so the changed record has to be written back into the list. The
        // campaign itself still holds gold for all five levels; only the records passed in differ.
        r[QStringLiteral("trophy")] = trophies[i];
        mixed[i] = r;
    }
    auto room = shown(TrophyRoomModal::create(levels(40), mixed, 4321, 0, kAwards));
    room->setY(room->y() - 40); // as the application shows it
    screenshot(QStringLiteral("trophy-room"));
    clickOn(*room->btnMore());
    screenshot(QStringLiteral("trophy-room-last-page"));
    // 40 levels make two pages, 26 and 14, so one click reaches the last.
    EXPECT_EQ(room->pageIndex(), 1u);
}
