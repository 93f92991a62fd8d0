/*
 * Checks that markup from getHtmlText yields text fields with the right content, size and line
 * count. The helper turns text, size and colour into markup, and a field built from that markup is
 * measured without any layout call in between. Replacing the markup later must measure it again.
 */
#include "vozevozeruvu/display/TextFactory.h"
#include <gtest/gtest.h>

using namespace vozevozeruvu;

TEST(TextFactory, AFieldIsSizedToItsTextAtOnceAndMarkupStaysLive)
{
    TextFactory::registerFont(QStringLiteral("FontLibrary_helvetica"), QStringLiteral("Liberation Sans"));
    const QString html = TextFactory::getHtmlText(QStringLiteral("Hello <b>there</b>"), 20, 0xFFFFFF, true, false,
                                                  QStringLiteral("FontLibrary_helvetica"), QStringLiteral("center"));
    EXPECT_TRUE(html.contains(QStringLiteral("Liberation Sans")));
    auto field = TextFactory::createTextField(html, 20, 0xFFFFFF, true);
    EXPECT_EQ(field->text(), QStringLiteral("Hello there"));
    EXPECT_GT(field->textWidth(), 40);
    EXPECT_GT(field->textHeight(), 10);
    EXPECT_GT(field->firstLineAscent(), 0);
    // The field is its text width plus 4, within 2 either way: text 90 wide passes for a field of
    // 92 to 96.
    EXPECT_NEAR(field->width(), field->textWidth() + 4, 2);
    EXPECT_FALSE(field->selectable());

    // A longer text in the same field: it grows to fit.
    const double before = field->width();
    field->setHtmlText(TextFactory::getHtmlText(QStringLiteral("Hello there, and welcome back"), 20, 0xFFFFFF));
    EXPECT_GT(field->width(), before);
}

TEST(TextFactory, CarriageReturnsAndAppendedPiecesBreakLines)
{
    auto one = TextFactory::createTextField(TextFactory::getHtmlText(QStringLiteral("first\rsecond"), 18, 0));
    // The carriage return has to act as a line break, since the markup holds no br tag.
    EXPECT_EQ(one->numLines(), 2);

    const QString message = QStringLiteral("Swap two tiles.");
    const QString tap = TextFactory::getHtmlText(QStringLiteral("<br><br>Touch to continue"), 18, 0x409FFF, false, false,
                                                 {}, QStringLiteral("center"));
    auto bubble = TextFactory::createTextField(message, 18, 0);
    // The tap line is already formatted markup when it is wrapped again with the message, so
    // nested markup has to survive. One message line, the blank line from the doubled break and
    // the prompt give at least three lines.
    bubble->setHtmlText(TextFactory::getHtmlText(message + tap, 18, 0, false, false, {}, QStringLiteral("center")));
    EXPECT_TRUE(bubble->text().contains(QStringLiteral("Touch to continue")));
    EXPECT_GE(bubble->numLines(), 3);
}

TEST(TextFactory, DeviceFieldsUseTheDeviceFace)
{
    auto field = TextFactory::createDeviceTextField(QStringLiteral("0"), 30, 0xFFFFFF, true);
    EXPECT_EQ(field->defaultTextFormat().font, TextFactory::deviceFont());
    EXPECT_EQ(field->text(), QStringLiteral("0"));
    EXPECT_GT(field->textWidth(), 0);
}
