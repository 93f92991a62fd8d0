/*
 * Checks the help text box, which ignores the mouse, starts with a placeholder text and keeps its
 * 450 by 89 field when a longer text is set.
 */
#include "flumora/display/ui/TextButtonInfo.h"
#include "flumora/display/FontLibrary.h"
#include <gtest/gtest.h>

using flumora::TextButtonInfo;

TEST(TextButtonInfo, FixedBoxStartsWithHelloAndTakesNewText)
{
    flumora::FontLibrary::registerFonts();
    auto info = std::make_shared<TextButtonInfo>();
    EXPECT_EQ(info->txtInfo()->text(), QStringLiteral("hello"));
    EXPECT_FALSE(info->mouseEnabled());
    // Long enough to wrap, so a box that grew with its text would fail the size checks.
    info->setText(QStringLiteral("Tap a pipe to turn it. Longer help text wraps onto a second line of the box."));
    EXPECT_TRUE(info->txtInfo()->text().startsWith(QStringLiteral("Tap a pipe")));
    EXPECT_DOUBLE_EQ(info->txtInfo()->fieldWidth(), 450);
    EXPECT_DOUBLE_EQ(info->txtInfo()->fieldHeight(), 89);
    EXPECT_TRUE(info->txtInfo()->htmlText().contains(QStringLiteral("right")));
}
