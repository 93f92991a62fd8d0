/*
 * Shows a number by baking a new right-aligned picture for each value, after disposing of the one
 * before; asDisplayObject needs the counter to be held by a shared_ptr.
 */
#include "flumora/display/BitmapCounter.h"
#include "flumora/display/BakedText.h"
#include "flumora/display/SummaryScreen.h"

namespace flumora {

BitmapCounter::BitmapCounter(int size, std::uint32_t color) : runtime::Bitmap(nullptr, true, true), m_size(size), m_color(color)
{
}

BitmapCounter::~BitmapCounter() = default;

void BitmapCounter::setScore(int value, double, double)
{
    if (bitmapData())
        bitmapData()->dispose();
    m_value = value;
    const runtime::BitmapPtr baked = BakedText::make(QString::number(value), m_size, m_color, SummaryScreen::STROKE_FILTER,
                                                     SummaryScreen::SHADOW_FILTER, QStringLiteral("right"));
    // Only the bitmap data is taken over; the Bitmap that `make` wrapped around it is dropped.
    setBitmapData(baked->bitmapData());
}

void BitmapCounter::shutdown()
{
    if (bitmapData())
        bitmapData()->dispose();
    setBitmapData(nullptr);
}

runtime::DisplayObjectPtr BitmapCounter::asDisplayObject()
{
    return sharedFromThis();
}

} // namespace flumora
