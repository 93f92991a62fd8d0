#include "flumora/display/SummaryScreen.h"
#include "flumora/AppContext.h"
#include "flumora/display/FontLibrary.h"
#include "flumora/display/entities/FireworksLayer.h"
#include "runtime/Shape.h"
#include "flumora/display/entities/Rainbow.h"
#include "flumora/display/entities/TrophyBadge.h"
#include "flumora/display/ui/QuestionModal.h"
#include "flumora/events/UIEvent.h"
#include "support/Screenshot.h"
#include "support/StageFixture.h"
#include "support/TestApplication.h"
#include <gtest/gtest.h>

using flumora::SummaryScreen;
using flumora::UIEvent;

namespace {

class SummaryScreenTest : public testsupport::StageFixture {
public:
    void SetUp() override
    {
        StageFixture::SetUp();
        flumora::FontLibrary::registerFonts();
        summary = std::make_shared<SummaryScreen>(flumora::AppContext::screenRect());
        stage().addChild(summary);
        summary->addEventListener(UIEvent::BUTTON_SELECT,
                                  [this](runtime::Event& e) { actions.push_back(static_cast<UIEvent&>(e).action); });
        summary->addEventListener(UIEvent::HIDE_COMPLETE, [this](runtime::Event&) { ++hidden; });
    }
    void TearDown() override
    {
        summary->shutdown();
        StageFixture::TearDown();
    }

    void showWin(const QString& trophy = QStringLiteral("GoldTrophy"))
    {
        summary->show(1200, 300, 450, 900, 1950, trophy);
    }
    void clickAt(const runtime::Rect& r) { click(r.center().x(), r.center().y()); }
    void clickOn(const flumora::TextButton& button) { clickAt(button.getBounds(&stage())); }
    void clickBadge() { clickAt(summary->trophy()->spriteTrophy()->getBounds(&stage())); }
    void answer(const QString& label)
    {
        ASSERT_TRUE(summary->question());
        const auto& options = summary->question()->options();
        for (std::size_t i = 0; i < options.size(); ++i)
            if (options[i].label == label)
                return clickAt(summary->question()->getButtonList()[i]->getBounds(&stage()));
        FAIL() << "no button " << label.toStdString();
    }

    std::shared_ptr<SummaryScreen> summary;
    std::vector<QString> actions;
    int hidden = 0;
};

// Each press is made too early first (nothing), then after the buttons are in (reported at once).
TEST_F(SummaryScreenTest, PressesCountOnlyOnceTheButtonsAreFullyIn)
{
    struct Case {
        const char* name;
        const char* trophy;
        std::function<void(SummaryScreenTest&)> press;
        const char* expected;
    };
    const Case cases[] = {
        {"play next level", "GoldTrophy", [](SummaryScreenTest& t) { t.clickOn(*t.summary->btnContinue()); }, "continue"},
        {"retry level", "BronzeTrophy", [](SummaryScreenTest& t) { t.clickOn(*t.summary->btnRetry()); }, "retry"},
        {"no-trophy badge", "NoTrophy", [](SummaryScreenTest& t) { t.clickBadge(); }, "retry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        actions.clear();
        showWin(QString::fromLatin1(c.trophy));
        advance(3600);
        c.press(*this);
        EXPECT_TRUE(actions.empty());
        advance(200);
        c.press(*this);
        EXPECT_EQ(actions, std::vector<QString>{QString::fromLatin1(c.expected)});
        summary->hide();
        advance(2100);
    }
}

TEST_F(SummaryScreenTest, ATrophyBadgeIsNotAButton)
{
    for (const char* trophy : {"BronzeTrophy", "SilverTrophy", "GoldTrophy", "PlatinumTrophy"}) {
        SCOPED_TRACE(trophy);
        showWin(QString::fromLatin1(trophy));
        advance(6000);
        clickBadge();
        EXPECT_TRUE(actions.empty());
        EXPECT_FALSE(summary->trophy()->buttonMode());
        summary->hide();
        advance(2100);
    }
}

TEST_F(SummaryScreenTest, NumbersStandAtTheirFinalValuesAndTotalIsTheNewTotal)
{
    summary->show(1200, 300, 450, 900, 1950, QStringLiteral("GoldTrophy"));
    EXPECT_EQ(summary->counter(SummaryScreen::FILL)->value(), 1200);
    EXPECT_EQ(summary->counter(SummaryScreen::MOVES)->value(), 450);
    EXPECT_EQ(summary->counter(SummaryScreen::TIME)->value(), 300);
    EXPECT_EQ(summary->counter(SummaryScreen::TOTAL)->value(), 1950);
    const double totalWidth = summary->counter(SummaryScreen::TOTAL)->width();
    advance(1000);
    EXPECT_EQ(summary->counter(SummaryScreen::TOTAL)->value(), 1950);
    EXPECT_DOUBLE_EQ(summary->counter(SummaryScreen::TOTAL)->width(), totalWidth);

    // A count of several seconds is drawn at once all the same.
    flumora::BitmapCounter counter(21, 0xEAEAEA);
    counter.setScore(88888, 5, 1);
    const double wide = counter.width();
    counter.setScore(1, 5, 1);
    EXPECT_GT(wide, counter.width());
    EXPECT_EQ(counter.value(), 1);
}

TEST_F(SummaryScreenTest, LinesSlideToTheirColumnsAndButtonsCentre)
{
    showWin();
    // Waiting outside the screen: labels past the left edge, counters at the right edge.
    advance(500);
    EXPECT_LT(summary->label(SummaryScreen::FILL)->x() + summary->label(SummaryScreen::FILL)->width(), -115);
    EXPECT_DOUBLE_EQ(summary->counter(SummaryScreen::TOTAL)->x(), 909);
    EXPECT_DOUBLE_EQ(summary->btnContinue()->alpha(), 0);

    advance(4000);
    for (int line = 0; line < SummaryScreen::LINE_COUNT; ++line) {
        SCOPED_TRACE(line);
        const auto& label = summary->label(line);
        const auto& counter = summary->counter(line);
        EXPECT_NEAR(label->x() + label->width(), summary->labelRight(), 1);
        EXPECT_NEAR(counter->x() + counter->width(), summary->numberRight(), 1);
        // Bottom-aligned with its label, two pixels higher.
        EXPECT_NEAR(counter->y() + counter->height(), label->y() + label->height() - 2, 1);
    }
    for (const auto* button : {&summary->btnContinue(), &summary->btnRetry(), &summary->btnMenu()})
        EXPECT_NEAR((*button)->getBounds(summary->buttonContainer().get()).center().x(), SummaryScreen::CENTER, 0.5);
    EXPECT_DOUBLE_EQ(summary->labelRight(), 417);
    EXPECT_DOUBLE_EQ(summary->numberRight(), 581);
}

TEST_F(SummaryScreenTest, MainMenuAsksAndNoKeepsTheSummaryWaiting)
{
    showWin();
    advance(3800);
    clickOn(*summary->btnMenu());
    ASSERT_TRUE(summary->question());
    EXPECT_TRUE(actions.empty());
    answer(QStringLiteral("no"));
    EXPECT_FALSE(summary->question());
    EXPECT_TRUE(actions.empty());

    clickOn(*summary->btnRetry());
    EXPECT_EQ(actions, std::vector<QString>{QStringLiteral("retry")});
    actions.clear();
    clickOn(*summary->btnMenu());
    answer(QStringLiteral("yes"));
    EXPECT_EQ(actions, std::vector<QString>{QStringLiteral("mainMenu")});
}

TEST_F(SummaryScreenTest, HideEndsTwoSecondsLaterAndTheNextShowStartsAfresh)
{
    showWin(QStringLiteral("GoldTrophy"));
    advance(5000);
    const auto firstBadge = summary->trophy();
    EXPECT_FALSE(summary->fireworks()->fireworks().empty());

    summary->hide();
    EXPECT_TRUE(summary->fireworks()->fireworks().empty());
    clickOn(*summary->btnContinue());
    EXPECT_TRUE(actions.empty());
    advance(1900);
    EXPECT_EQ(hidden, 0);
    advance(200);
    EXPECT_EQ(hidden, 1);
    EXPECT_DOUBLE_EQ(summary->btnContinue()->alpha(), 0);

    summary->show(10, 20, 30, 60, 70, QStringLiteral("SilverTrophy"));
    EXPECT_NE(summary->trophy(), firstBadge);
    EXPECT_EQ(summary->trophy()->trophyId(), QStringLiteral("SilverTrophy"));
    EXPECT_EQ(summary->counter(SummaryScreen::TOTAL)->value(), 70);
    EXPECT_DOUBLE_EQ(summary->rainbow()->alpha(), 0);
    advance(3800);
    EXPECT_DOUBLE_EQ(summary->rainbow()->alpha(), 1);
    EXPECT_DOUBLE_EQ(summary->spriteCongrat()->alpha(), 1);
    EXPECT_TRUE(summary->fireworks()->isLaunching());
    clickOn(*summary->btnContinue());
    EXPECT_EQ(actions, std::vector<QString>{QStringLiteral("continue")});
}

// A gold win once everything is in: labels clear of their numbers, the badge clear of both, the
// buttons below the lines.
TEST_F(SummaryScreenTest, LooksRightWithAGoldTrophy)
{
    auto ground = std::make_shared<runtime::Shape>();
    ground->graphics().beginFill(0x10305A, 1);
    ground->graphics().drawRect(-115, 0, 1024, 600);
    ground->graphics().endFill();
    stage().addChildAt(ground, 0);
    summary->show(12400, 3150, 2875, 0, 18425, QStringLiteral("GoldTrophy"));
    advance(6000);
    const runtime::Rect screen = flumora::AppContext::screenRect();
    testsupport::Screenshot::save(stage().renderToImage(screen, QSize(1024, 600)), QStringLiteral("summary-gold"));

    const runtime::Rect badge = summary->trophy()->getBounds(&stage());
    for (int line = 0; line < SummaryScreen::LINE_COUNT; ++line) {
        SCOPED_TRACE(line);
        const runtime::Rect label = summary->label(line)->getBounds(&stage());
        const runtime::Rect number = summary->counter(line)->getBounds(&stage());
        EXPECT_LE(label.right(), number.left() + 16); // the outline margins may touch
        EXPECT_LE(number.right(), badge.left() + 16);
    }
    const runtime::Rect total = summary->label(SummaryScreen::TOTAL)->getBounds(&stage());
    EXPECT_GE(summary->btnContinue()->getBounds(&stage()).top(), total.bottom() - 16);
    EXPECT_LE(summary->btnMenu()->getBounds(&stage()).bottom(), 600);
    EXPECT_LE(badge.right(), screen.right());
}

// The screen made at start-up gets its parts a step at a time, in their stacking order, and one
// whose parts are not all made by its first win makes the rest then: it looks exactly like a
// screen made whole.
TEST_F(SummaryScreenTest, PartsMadeLaterLookTheSame)
{
    const runtime::Rect screen = flumora::AppContext::screenRect();
    auto entering = [&](const std::shared_ptr<SummaryScreen>& shown) {
        stage().removeChildren();
        stage().addChild(shown);
        shown->show(1200, 300, 450, 900, 1950, QStringLiteral("SilverTrophy"));
        advance(1900); // all in but the fireworks, which draw random numbers
        return stage().renderToImage(screen, QSize(1024, 600));
    };
    const QImage whole = entering(summary);
    summary->hide();

    auto stepwise = std::make_shared<SummaryScreen>(screen, SummaryScreen::Parts::Later);
    EXPECT_FALSE(stepwise->rainbow());
    EXPECT_FALSE(stepwise->btnMenu());
    ASSERT_TRUE(stepwise->prepareStep());
    EXPECT_TRUE(stepwise->rainbow());
    EXPECT_EQ(stepwise->getChildIndex(stepwise->rainbow().get()), 3) << "above the layers, below the congratulation";
    const QImage later = entering(stepwise);
    EXPECT_TRUE(stepwise->isPrepared());
    EXPECT_FALSE(stepwise->prepareStep());
    EXPECT_EQ(later, whole);
    stepwise->shutdown();

    auto counted = std::make_shared<SummaryScreen>(screen, SummaryScreen::Parts::Later);
    int steps = 0;
    while (counted->prepareStep())
        ++steps;
    EXPECT_EQ(steps, 2 + SummaryScreen::LINE_COUNT + 3) << "rainbow, congratulation, four lines, three buttons";
    EXPECT_EQ(counted->btnMenu()->x(), summary->btnMenu()->x()) << "placed once the last part is made";
    counted->shutdown();
}

// The question promises a save only while the campaign's progress is the one in play.
TEST_F(SummaryScreenTest, ReturnQuestionMentionsSavingOnlyWhenProgressIsSaved)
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
        ASSERT_EQ(running.app().willSaveProgress(), c.started);
        showWin();
        advance(3800);
        clickOn(*summary->btnMenu());
        ASSERT_TRUE(summary->question());
        EXPECT_EQ(summary->question()->message(), c.expected);
        answer(QStringLiteral("no"));
        summary->hide();
        advance(2100);
    }
}

} // namespace
