#pragma once
#include "runtime/Bitmap.h"
#include "runtime/Filters.h"
#include "runtime/Sprite.h"
#include <QString>

namespace flumora {

// One line of outlined text baked into a picture and scrolled through a window of the given
// width, one pixel to the left every frame; at the end it starts again from the beginning.
// Make it with std::make_shared and call shutdown() when done.
class TextTicker : public runtime::Sprite {
public:
    static const runtime::GlowFilter STROKE_FILTER;       // house outline, blur 4 × 4
    static const runtime::DropShadowFilter SHADOW_FILTER; // house shadow
    static constexpr double TEXT_SIZE = 24;

    TextTicker(double width, const QString& text);
    ~TextTicker() override;

    // Bakes the line of this text ahead of the first ticker that shows it and keeps it for the
    // run; every ticker of that text then starts from a copy instead of baking its own.
    static void bakeAhead(const QString& text);

    // Does nothing: the line is fixed when the ticker is made.
    void setText(const QString& text);
    // Stops the scrolling and frees the picture.
    void shutdown();

    // The scroll window on the picture (picture coordinates).
    const runtime::Rect& scrollWindow() const { return m_window; }
    const runtime::BitmapPtr& bmpInfo() const { return m_bmpInfo; }

private:
    void step();

    runtime::BitmapPtr m_bmpInfo;
    runtime::Rect m_window;
    runtime::Subscription m_frame;
};
using TextTickerPtr = std::shared_ptr<TextTicker>;

} // namespace flumora
