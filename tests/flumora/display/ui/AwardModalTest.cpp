/*
 * Builds award notices, puts them on the stage and checks the wording, the layout of icon and
 * text, and the rendered colour of the heading. A second test looks at what shutdown() takes
 * apart. Both notices share one "Ok" option, and neither test presses it.
 */
#include "flumora/AppContext.h"
#include "flumora/awards/AwardDef.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/FontLibrary.h"
#include "flumora/display/ui/AwardModal.h"
#include "flumora/events/UIEvent.h"
#include "runtime/Stage.h"
#include "support/Screenshot.h"
#include "support/StageFixture.h"
#include "vozevozeruvu/display/BitmapLibraryManager.h"
#include <QColor>
#include <QRegularExpression>
#include <gtest/gtest.h>

using flumora::AwardDef;
using flumora::AwardModal;

namespace {

class AwardModalTest : public testsupport::StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        flumora::FontLibrary::registerFonts();
        stage().setVisibleRect(flumora::AppContext::screenRect());
    }
    const AwardModal::OptionList ok = {{QStringLiteral("Ok"), QStringLiteral("dismiss")}};
};

} // namespace

TEST_F(AwardModalTest, TheLightWaterNoticeReadsTrophyEarnedTheIdInYellowAndTheNotification)
{
    auto dialog = AwardModal::create(AwardDef(AwardDef::LIGHT_WATER), ok);
    stage().addChild(dialog);

    EXPECT_EQ(dialog->message(),
              QStringLiteral("<font color='#FFFF40'>TROPHY EARNED:\nLIGHT WATER</font>\n\nfor beating 25 story levels!"));
    // Line ends may come back as newlines, carriage returns or Unicode line and paragraph
    // separators, so the split accepts them all. The double newline in the message yields the
    // empty entry expected below.
    const QStringList lines = dialog->txtMessage()->text().split(QRegularExpression(QStringLiteral("[\\n\\r\\x{2029}\\x{2028}]")));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("TROPHY EARNED:"), QStringLiteral("LIGHT WATER"), QString(),
                                  QStringLiteral("for beating 25 story levels!")}));

    // The award's own picture, at 0.7 with a live shadow, and the text beside it.
    const auto& icon = dialog->icon();
    EXPECT_EQ(icon->bitmapData(),
              vozevozeruvu::BitmapLibraryManager::getBitmapData(flumora::AssetLibrary::LightTrophyBitmap));
    EXPECT_DOUBLE_EQ(icon->scaleX(), 0.7);
    ASSERT_EQ(icon->filters().size(), 1u);
    // The cast gives null for any other kind of filter, which fails the check.
    EXPECT_TRUE(dynamic_cast<runtime::DropShadowFilter*>(icon->filters()[0].get()));
    EXPECT_EQ(icon->x(), 4);
    EXPECT_EQ(icon->y(), 4);
    const auto& field = dialog->txtMessage();
    // The icon's left edge, its 96 px picture at 0.7 and a gap of 4: 4 + 67.2 + 4 = 75.2.
    EXPECT_DOUBLE_EQ(field->x(), 4 + 96 * 0.7 + 4);
    EXPECT_DOUBLE_EQ(field->fieldWidth(), 340);
    EXPECT_DOUBLE_EQ(field->fieldHeight(), field->textHeight() + 15);

    const QImage image = stage().renderToImage();
    testsupport::Screenshot::save(image, QStringLiteral("award_modal"));
    // Somewhere in the first line the text is yellow.
    const runtime::Rect line = field->getBounds(&stage());
    bool yellow = false;
    // Both loops stop at the first yellow pixel, since one is enough.
    for (int x = int(line.left()); x < int(line.right()) && !yellow; ++x) {
        for (int y = int(line.top()); y < int(line.top() + 28) && !yellow; ++y) {
            const QColor c = image.pixelColor(x + 115, y);
            // The heading's #FFFF40 passes with blue at 64, while white letters fail with blue at
            // 255.
            yellow = c.red() > 230 && c.green() > 230 && c.blue() < 100;
        }
    }
    EXPECT_TRUE(yellow);
}

TEST_F(AwardModalTest, ShutdownDropsTheIconAndItsShadow)
{
    auto dialog = AwardModal::create(AwardDef(AwardDef::CHAMP), ok);
    stage().addChild(dialog);
    // A copy of the pointer, so the icon outlives the dialog's own hold on it and can be examined
    // after shutdown().
    const runtime::BitmapPtr icon = dialog->icon();
    // Without a parent to begin with, the null parent expected after shutdown() would prove
    // nothing.
    ASSERT_EQ(icon->parent(), dialog->content().get());

    dialog->shutdown();

    EXPECT_EQ(icon->parent(), nullptr);
    EXPECT_TRUE(icon->filters().empty());
    EXPECT_EQ(dialog->icon(), nullptr);
    EXPECT_EQ(dialog->txtMessage(), nullptr);
    EXPECT_EQ(dialog->modalBlocker(), nullptr);
}
