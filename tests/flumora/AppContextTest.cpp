#include "AppContext.h"
#include "GameEnvironment.h"
#include <gtest/gtest.h>

using namespace flumora;

TEST(AppContext, ScreenRectIsOneSharedRectangle)
{
    const runtime::Rect& a = AppContext::screenRect();
    const runtime::Rect& b = AppContext::screenRect();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a, runtime::Rect(-115, 0, 1024, 600));
    EXPECT_EQ(a.right(), 909);
    EXPECT_EQ(a.bottom(), 600);
}

TEST(AppContext, LevelViewAndUiRectsAreFreshAtEachRead)
{
    runtime::Rect level = AppContext::levelViewRect();
    EXPECT_EQ(level, runtime::Rect(-65, 150, 949, 420));
    level.translate(500, 500);
    level.setWidth(1);
    EXPECT_EQ(AppContext::levelViewRect(), runtime::Rect(-65, 150, 949, 420));

    runtime::Rect ui = AppContext::uiRect();
    EXPECT_EQ(ui, runtime::Rect(-115, 90, 1024, 510));
    ui.setHeight(0);
    EXPECT_EQ(AppContext::uiRect(), runtime::Rect(-115, 90, 1024, 510));
    EXPECT_EQ(AppContext::screenRect(), runtime::Rect(-115, 0, 1024, 600));
}

TEST(AppContext, SwitchesAndEditionIds)
{
    EXPECT_FALSE(AppContext::cacheAsBitmap);
    EXPECT_TRUE(AppContext::ID_MATRIX.isIdentity());
    EXPECT_EQ(GameEnvironment::WEB, QStringLiteral("web"));
    EXPECT_EQ(GameEnvironment::LOCAL, QStringLiteral("local"));
    EXPECT_EQ(GameEnvironment::STANDALONE, QStringLiteral("standalone"));
}
