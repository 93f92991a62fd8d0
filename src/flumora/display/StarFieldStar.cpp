/*
 * Builds one star's picture and centres it on the star's origin. The constructor draws two random
 * numbers, one choosing between a pipe picture and the dot and one choosing the colour, then wraps
 * the result in a single bitmap child. Both kinds of picture go through BitmapData::withRecipe, so
 * each is described by a function that can draw it again.
 */
#include "flumora/display/StarFieldStar.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/Color.h"
#include "runtime/Graphics.h"
#include "runtime/Random.h"
#include "runtime/Shape.h"
#include "vozevozeruvu/display/BitmapLibraryManager.h"
#include <cmath>

namespace flumora {

StarFieldStar::StarFieldStar(double radius, double pieceChance)
{
    // The number is a whole one from 0 up to the chance: 70 gives 0 to 69, of which 1, 2 and 3
    // pick a pipe and the other 67 values, 0 included, leave the dot.
    const double n = std::floor(runtime::Random::next() * pieceChance);
    const std::vector<const Color*> colors = Color::getColors();
    m_color = colors[static_cast<std::size_t>(runtime::Random::nextInt(static_cast<int>(colors.size())))];

    if (n == 1)
        m_pieceAsset = &AssetLibrary::PipeSpigotBitmap;
    else if (n == 2)
        m_pieceAsset = &AssetLibrary::ElbowClearBitmap;
    else if (n == 3)
        m_pieceAsset = &AssetLibrary::StraightClearBitmap;

    runtime::BitmapDataPtr picture;
    double half = radius;
    if (m_pieceAsset) {
        // The library's picture is shared: tint a copy of our own.
        const runtime::BitmapDataPtr shared = vozevozeruvu::BitmapLibraryManager::getBitmapData(*m_pieceAsset);
        // The recipe holds the shared picture and the tint by value, so it needs nothing from the
        // star when it runs.
        picture = runtime::BitmapData::withRecipe([shared, tint = runtime::FilterPtr(m_color->asFilter())] {
            const int size = static_cast<int>(PIPE_SIZE);
            auto tinted = std::make_shared<runtime::BitmapData>(size, size, true, 0x00000000);
            tinted->applyFilter(*shared, shared->rect().intersected(tinted->rect()), QPoint(0, 0), *tint);
            return tinted;
        });
        half = PIPE_SIZE / 2;
    } else {
        picture = makeDot(radius);
    }
    m_bitmap = std::make_shared<runtime::Bitmap>(picture, false, true);
    m_bitmap->setPosition(-half, -half);
    addChild(m_bitmap);
    setMouseEnabled(false);
    setMouseChildren(false);
}

runtime::BitmapDataPtr StarFieldStar::makeDot(double radius)
{
    return runtime::BitmapData::withRecipe([radius] { return drawDot(radius); });
}

runtime::BitmapDataPtr StarFieldStar::drawDot(double radius)
{
    runtime::Shape disc;
    runtime::Graphics& g = disc.graphics();
    g.beginGradientFill(runtime::Graphics::GradientType::Radial, {0xFFFFFF, 0xCCCCCC, 0xBBBBBB, 0xBBBBBB, 0xFFFFFF},
                        {1, 0.54, 0.23, 0.1, 0}, {0, 35, 95, 145, 250},
                        runtime::Graphics::createGradientBox(2 * radius, 2 * radius, 0, -radius, -radius));
    g.drawCircle(0, 0, radius);
    g.endFill();
    // Rounding up keeps the rim: radius 2.3 needs 4.6 pixels and gets 5. The minimum of 1 avoids
    // an empty picture at radius 0.
    const int size = std::max(1, static_cast<int>(std::ceil(2 * radius)));
    auto picture = std::make_shared<runtime::BitmapData>(size, size, true, 0x00000000);
    picture->draw(disc, runtime::Matrix(1, 0, 0, 1, radius, radius), nullptr, nullptr, true);
    return picture;
}

} // namespace flumora
