#pragma once
#include "runtime/Sprite.h"
#include <QString>
#include <memory>

namespace flumora {

// Builds the icons of the custom pointer from the cursor pictures of the asset catalogue.
class MouseCursorIconFactory {
public:
    // One icon: the catalogue picture id + "Bitmap", with its top left at (x, y) from the pointer,
    // so the hot spot lies (−x, −y) into the picture.
    struct Descriptor {
        const char* id;
        int x;
        int y;
        QString idString() const { return QString::fromLatin1(id); }
    };

    static const Descriptor ARROW;
    static const Descriptor MOVE;
    static const Descriptor ROTATE;
    static const Descriptor WAIT;
    static const Descriptor STOP;

    MouseCursorIconFactory() = delete;

    // A new icon: a container that takes no pointer input, holding the smoothed picture at (x, y),
    // with the cursor's drop shadow.
    static runtime::SpritePtr createCursor(const Descriptor& descriptor);
};

inline constexpr MouseCursorIconFactory::Descriptor MouseCursorIconFactory::ARROW{"ArrowCursor", -3, -3};
inline constexpr MouseCursorIconFactory::Descriptor MouseCursorIconFactory::MOVE{"MoveCursor", -30, -30};
inline constexpr MouseCursorIconFactory::Descriptor MouseCursorIconFactory::ROTATE{"RotateCursor", -20, -20};
inline constexpr MouseCursorIconFactory::Descriptor MouseCursorIconFactory::WAIT{"WaitCursor", -27, -27};
inline constexpr MouseCursorIconFactory::Descriptor MouseCursorIconFactory::STOP{"StopCursor", -27, -27};

} // namespace flumora
