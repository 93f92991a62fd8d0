/*
 * Checks a cursor object that remembers which icon was asked for but stays invisible, and the
 * factory that builds the icons. MouseCursor is a single shared instance with an order of use:
 * create comes before getInstance, and reset clears it. The tests call reset so that no instance
 * is carried from one to another.
 */
#include "flumora/display/ui/MouseCursor.h"
#include "flumora/display/ui/MouseCursorIconFactory.h"
#include "runtime/Bitmap.h"
#include "runtime/Filters.h"
#include <gtest/gtest.h>
#include <stdexcept>

using flumora::MouseCursor;
using flumora::MouseCursorIconFactory;

namespace {

// Returns the message of a thrown std::logic_error. A missing throw gives "(no error)", which
// fails the comparison with a readable text; exceptions of other types pass through to the test.
std::string errorOf(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace

TEST(MouseCursor, MisuseErrorsKeepTheirExactTexts)
{
    // With an instance left in the process by earlier code, getInstance would succeed and the
    // first message would never appear.
    MouseCursor::reset();
    EXPECT_EQ(errorOf([] { MouseCursor::getInstance(); }), "No MouseCursor instance found.\n Use MouseCursor.create().");
    // The constructor can be reached by make_shared, so direct construction is turned down at run
    // time and not by the compiler.
    EXPECT_EQ(errorOf([] { auto c = std::make_shared<MouseCursor>(); }),
              "MouseCursor instantiation failed.\n Use MouseCursor.getInstance() instead.");
}

TEST(MouseCursor, ShowsNothingWhateverIsAsked)
{
    const auto cursor = MouseCursor::create();
    EXPECT_EQ(MouseCursor::getInstance(), cursor);
    EXPECT_FALSE(cursor->visible());
    EXPECT_FALSE(cursor->mouseEnabled());
    EXPECT_EQ(cursor->currentIconId(), MouseCursor::SYSTEM_CURSOR);

    // Takes the full path of a caller: register an icon, choose it, show it. The wish is kept in
    // requestedIconId, while currentIconId stays on the system cursor and no child is added.
    cursor->addCursorIcon(QStringLiteral("RotateCursor"), MouseCursorIconFactory::createCursor(MouseCursorIconFactory::ROTATE));
    cursor->setCursorIcon(QStringLiteral("RotateCursor"));
    cursor->show();
    EXPECT_FALSE(cursor->visible());
    EXPECT_EQ(cursor->numChildren(), 0);
    EXPECT_EQ(cursor->currentIconId(), QStringLiteral("systemCursor"));
    EXPECT_EQ(cursor->requestedIconId(), QStringLiteral("RotateCursor"));
    MouseCursor::reset();
}

TEST(MouseCursorIconFactory, IconsHoldTheirCataloguePictureAtTheHotSpotOffset)
{
    for (const auto* d : {&MouseCursorIconFactory::ARROW, &MouseCursorIconFactory::MOVE, &MouseCursorIconFactory::ROTATE,
                          &MouseCursorIconFactory::WAIT, &MouseCursorIconFactory::STOP}) {
        SCOPED_TRACE(d->id);
        const auto icon = MouseCursorIconFactory::createCursor(*d);
        EXPECT_FALSE(icon->mouseEnabled());
        EXPECT_FALSE(icon->mouseChildren());
        ASSERT_EQ(icon->numChildren(), 1);
        const auto picture = std::dynamic_pointer_cast<runtime::Bitmap>(icon->getChildAt(0));
        // The cast gives null if the child is not a bitmap, so this has to stop the test before
        // the pointer is used.
        ASSERT_TRUE(picture);
        ASSERT_TRUE(picture->bitmapData());
        EXPECT_GT(picture->bitmapData()->width(), 0);
        EXPECT_TRUE(picture->smoothing());
        // The offset is applied to the picture inside the icon, so the icon's own origin marks the
        // hot spot.
        EXPECT_EQ(picture->x(), d->x);
        EXPECT_EQ(picture->y(), d->y);

        ASSERT_EQ(icon->filters().size(), 1u);
        EXPECT_TRUE(std::dynamic_pointer_cast<runtime::DropShadowFilter>(icon->filters()[0]));
    }
}
