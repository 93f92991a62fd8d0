/*
 * Turns a cursor descriptor into a sprite by looking its picture up by name in the asset library,
 * offsetting it and adding a shadow; a missing picture gives an empty sprite with the shadow
 * filter, not null.
 */
#include "flumora/display/ui/MouseCursorIconFactory.h"
#include "flumora/display/AssetLibrary.h"
#include "runtime/Bitmap.h"
#include "runtime/Filters.h"
#include "vozevozeruvu/display/BitmapLibraryManager.h"
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCursorIcons, "flumora.cursor")

namespace flumora {

runtime::SpritePtr MouseCursorIconFactory::createCursor(const Descriptor& descriptor)
{
    auto icon = std::make_shared<runtime::Sprite>();
    icon->setMouseEnabled(false);
    icon->setMouseChildren(false);

    const QString pictureName = descriptor.idString() + QStringLiteral("Bitmap");
    if (const vozevozeruvu::Asset* asset = AssetLibrary::byName(pictureName)) {
        auto picture = std::make_shared<runtime::Bitmap>(vozevozeruvu::BitmapLibraryManager::getBitmapData(*asset),
                                                         true, true);
        // ARROW gives "ArrowCursorBitmap" at (-3, -3), so the picture's pixel (3, 3) falls on the
        // icon's origin.
        picture->setPosition(descriptor.x, descriptor.y);
        icon->addChild(picture);
    } else {
        qCWarning(lcCursorIcons) << "no cursor picture" << pictureName << "- the icon stays empty";
    }

    icon->setFilters({std::make_shared<runtime::DropShadowFilter>(4, 45, 0x171629, 1, 16, 16)});
    return icon;
}

} // namespace flumora
