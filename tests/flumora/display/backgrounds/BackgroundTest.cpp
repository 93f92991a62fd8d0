/*
 * Checks that a background's pieces pop up in the order of their x positions compared as text, not
 * as numbers. One test fixes how a position becomes text; the other steps the stage frame by frame
 * and notes when each piece first moves.
 */
#include "flumora/display/backgrounds/Background.h"
#include "support/StageFixture.h"
#include <map>
#include <vector>

using namespace flumora;

namespace {

class PoppingBackground : public Background {
public:
    using Background::popupLayer;
};

TEST(BackgroundPositionText, ShortestDecimalText)
{
    // Negative zero must lose its sign, or two pieces at the same place could get different texts.
    const std::pair<double, const char*> cases[] = {
        {100, "100"}, {20, "20"}, {5, "5"}, {-40, "-40"}, {12.5, "12.5"}, {0, "0"}, {-0.0, "0"}, {0.1, "0.1"},
    };
    for (const auto& [x, text] : cases)
        EXPECT_EQ(Background::positionText(x), QString::fromLatin1(text)) << x;
}

class BackgroundPopupTest : public testsupport::StageFixture {};

// Piece i starts rising 1 + 0.15 i seconds after the call, in the order of the x texts.
TEST_F(BackgroundPopupTest, PiecesRiseInTheOrderOfTheirXComparedAsText)
{
    struct Case {
        std::vector<double> xs;
        std::vector<double> order;
    };
    // Characters decide, not values: "250" precedes "35" because 2 sorts before 3, and "100"
    // precedes "12.5" because 0 sorts before 2. The minus sign sorts before the digits.
    const Case cases[] = {
        {{0, 35, 250}, {0, 250, 35}},
        {{5, 20, 100, -40, 12.5}, {-40, 100, 12.5, 20, 5}},
    };
    for (const Case& c : cases) {
        auto layer = std::make_shared<runtime::Sprite>();
        layer->setY(40);
        std::vector<runtime::DisplayObjectPtr> pieces;
        for (double x : c.xs) {
            auto piece = std::make_shared<runtime::Sprite>();
            piece->setPosition(x, 10);
            layer->addChild(piece);
            pieces.push_back(piece);
        }
        const double t0 = stage().now();
        PoppingBackground::popupLayer(*layer);
        // The layer's own y of 40 is taken off, so on the stage the piece starts at 570 + 40 =
        // 610.
        for (const auto& piece : pieces)
            EXPECT_EQ(piece->y(), 600 - 40 + 10) << "start position below the screen";

        std::map<double, double> started; // x → seconds after the call
        // Long enough for the last of five pieces, which starts at 1 + 0.15 * 4 = 1.6 s.
        while (stage().now() - t0 < 4000) {
            frames(1);
            for (const auto& piece : pieces)
                if (piece->y() != 570 && !started.count(piece->x()))
                    started[piece->x()] = (stage().now() - t0) / 1000;
        }
        ASSERT_EQ(started.size(), c.order.size());
        for (std::size_t i = 0; i < c.order.size(); ++i)
            EXPECT_NEAR(started[c.order[i]], 1 + 0.15 * static_cast<double>(i), 0.04) << "x " << c.order[i];
        advance(2000);
        for (const auto& piece : pieces)
            EXPECT_EQ(piece->y(), 10) << "back home";
    }
}

} // namespace
