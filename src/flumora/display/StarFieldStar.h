#pragma once
#include "runtime/Bitmap.h"
#include "runtime/Sprite.h"
#include <memory>

namespace vozevozeruvu {
struct Asset;
}

namespace flumora {

class Color;

// One star of a StarField: a picture baked once and centred on the star's origin. Most stars are
// a soft white dot; with odds of 3 in pieceChance (for a chance of 4 or more) the star is a pipe
// picture in one of the liquid colours. The field moves it; the star only holds its 3-D place.
class StarFieldStar : public runtime::Sprite {
public:
    static constexpr double PIPE_SIZE = 128; // the pipe pictures' art cell

    explicit StarFieldStar(double radius, double pieceChance = 70);

    // Position before projection, depth (growing toward the viewer), spin in degrees per frame.
    double xPos = 0;
    double yPos = 0;
    double zDepth = 0;
    double rot = 0;

    // The pipe picture shown, or null for the dot.
    const vozevozeruvu::Asset* pieceAsset() const { return m_pieceAsset; }
    // The colour drawn for the star (every star draws one; only pipe pictures show it).
    const Color* color() const { return m_color; }
    const runtime::BitmapPtr& bitmap() const { return m_bitmap; }

    // The soft white disc of the dots: radial stops (ratio 0-255, colour, alpha), centre to rim.
    // The dot, made again at each new output scale.
    static runtime::BitmapDataPtr makeDot(double radius);
    static runtime::BitmapDataPtr drawDot(double radius);

private:
    const vozevozeruvu::Asset* m_pieceAsset = nullptr;
    const Color* m_color = nullptr;
    runtime::BitmapPtr m_bitmap;
};
using StarFieldStarPtr = std::shared_ptr<StarFieldStar>;

} // namespace flumora
