#pragma once
#include "flumora/utils/FilteredBitmapData.h"
#include "runtime/Bitmap.h"
#include "runtime/Filters.h"
#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include "runtime/TextField.h"
#include <QString>
#include <cstdint>
#include <memory>

namespace flumora {

// One speech bubble with a pointer: a light rounded box, baked once with a bevel and a dark
// outline, with the text centred in it. The bubble stands above the point where it is placed,
// its tip pointing down at it. It takes no pointer input. The text is message HTML from level
// files, so it is sanitised first; "click" is worded "touch". Make it with std::make_shared.
class TutorialBubble : public runtime::Sprite {
public:
    static constexpr double TEXT_SIZE = 18;
    static constexpr std::uint32_t BUBBLE_COLOR = 0xEEEEEE;
    static constexpr std::uint32_t CONTINUE_COLOR = 0x409FFF;
    static const runtime::BevelFilter BEVEL_FILTER;
    static const runtime::GlowFilter STROKE_FILTER;

    // A tap bubble (of a step that waits for nothing) ends with the continue line. A text that
    // contains "whirl" always gets the narrow bubble.
    explicit TutorialBubble(const QString& text, bool isTap, bool narrow = false);
    ~TutorialBubble() override;

    // Which way the pointer points. Down: the box stands above the point where the bubble is
    // placed (the usual bubble). Otherwise the box stands below, right of or left of the
    // bubble's origin, the pointer's tip on the origin itself.
    enum class Pointing { Down, Up, Left, Right };
    // Turns the pointer that way (the picture is baked again).
    void point(Pointing pointing);
    Pointing pointing() const { return m_pointing; }
    bool pointsUp() const { return m_pointing == Pointing::Up; }
    // The box's top and bottom edges (its outline aside), in the bubble's own coordinates.
    double boxTop() const { return m_inner ? m_inner->y() - m_height / 2 : 0; }
    double boxBottom() const { return m_inner ? m_inner->y() + m_height / 2 : 0; }
    // The box with its outline (the pointer left out) and the pointer's tip, in the bubble's
    // own coordinates, as they stand or as they would stand with the pointer turned that way.
    runtime::Rect boxRect() const { return boxRectFor(m_pointing); }
    runtime::Rect boxRectFor(Pointing pointing) const;
    runtime::Point tipFor(Pointing pointing) const;

    // Grows in from nothing after 0.2 s, with the pop sound.
    void show();
    void hide() {}
    // Stops the bubble's tweens, disposes of the baked picture and removes the inner container.
    void shutdown();

    // The text after sanitising and rewording (without the continue line).
    const QString& text() const { return m_text; }
    bool isNarrow() const { return m_narrow; }
    bool isTap() const { return m_isTap; }
    double bubbleWidth() const { return m_width; }
    double bubbleHeight() const { return m_height; }
    const runtime::TextFieldPtr& textField() const { return m_field; }
    const std::shared_ptr<runtime::Sprite>& inner() const { return m_inner; }
    const runtime::BitmapPtr& picture() const { return m_picture; }

    // "click" → "touch" and "Click" → "Touch", anywhere in the text (case-sensitive).
    static QString rewriteClicks(const QString& text);

    // Bakes the box of a bubble of that text, pointing down, ahead of the bubble: the next bubble
    // that needs a box of that size and way takes it instead of baking its own. Only the last few
    // boxes baked ahead are kept.
    static void bakeAhead(const QString& text, bool isTap, bool narrow = false);
    // Boxes baked ahead and not taken yet.
    static int boxesAhead();
    // Disposes of every box baked ahead and not taken (the end of the run they were baked for).
    static void dropBoxesAhead();

private:
    void bake();
    // The box with its pointer, beveled and outlined; `bounds` receives where the box's own
    // drawing lies (its centre is the origin).
    static FilteredBitmapDataPtr bakeBox(double width, double height, Pointing pointing, runtime::Rect* bounds);
    // The box with its pointer as a vector drawing, and where that lies.
    static void drawBox(runtime::Shape& shape, double width, double height, Pointing pointing);
    static runtime::Rect boxBounds(double width, double height, Pointing pointing);
    runtime::Point innerPositionFor(Pointing pointing) const;

    QString m_text;
    bool m_isTap;
    bool m_narrow;
    Pointing m_pointing = Pointing::Down;
    double m_width = 0;
    double m_height = 0;
    runtime::TextFieldPtr m_field;
    std::shared_ptr<runtime::Sprite> m_inner;
    runtime::BitmapPtr m_picture;
    FilteredBitmapDataPtr m_baked;
};
using TutorialBubblePtr = std::shared_ptr<TutorialBubble>;

} // namespace flumora
