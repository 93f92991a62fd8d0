#include "flumora/AppContext.h"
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

// What the two switches and the edition ids decide is checked where it shows: the title's
// pictures left uncached (TitleScreenTest), the edition handed to the title and the HUD without
// the web edition's mute button (ApplicationTest). Nothing in this edition caches a picture, so
// the caching transform has nothing to show yet; it draws a cache at scale 1.
TEST(AppContext, TheCachingTransformKeepsACacheAtScaleOne)
{
    const runtime::Rect cache(-115, 0, 1024, 600);
    EXPECT_EQ(AppContext::ID_MATRIX.mapRect(cache), cache);
}
