#pragma once
#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/Sprite.h"
#include <QString>
#include <cstdint>
#include <memory>

namespace flumora {

// One glowing firework spark. It spins, grows a little and fades as soon as it is made; its
// firework moves it and removes it.
class FireStar : public runtime::Sprite {
public:
    // A spark of the colour, already fading (its tween needs the shared pointer, hence no public
    // constructor).
    static std::shared_ptr<FireStar> create(std::uint32_t color = 0xFF0000);

    // The baked spark of a colour, made at the first call and shared by every spark of that colour
    // for the whole run (never draw into it).
    static runtime::BitmapDataPtr pictureFor(std::uint32_t color);
    // The table key of a colour: "c_" and the colour as a decimal integer.
    static QString keyFor(std::uint32_t color);

    const runtime::BitmapPtr& picture() const { return m_picture; }

private:
    explicit FireStar(std::uint32_t color);
    runtime::BitmapPtr m_picture;
};

} // namespace flumora
