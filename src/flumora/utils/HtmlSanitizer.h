#pragma once
#include <QString>

namespace flumora {

// Makes message HTML from level files (and from the level server) safe to show: only the text
// markup the game itself writes survives. Kept tags: b, i, u, br, p, span without attributes, and
// font with its color, size and face (each checked for a plain value, the whole value). Font
// sizes are held between MIN_FONT_SIZE and MAX_FONT_SIZE (a relative "+n" counts from the size
// around it, as the text field reads it), and a closing font tag without its opening one goes.
// Every other tag, every other attribute, comments, declarations and processing instructions are
// dropped; the contents of script and style elements go with them. Text is kept as it stands,
// white space, line breaks and entities included; a stray "<", ">" or "&" is escaped.
class HtmlSanitizer {
public:
    HtmlSanitizer() = delete;

    // Sizes in pixels. Every line of a tutorial bubble makes its baked picture taller: at twice
    // the bubble's own 18 pixels a word still fits its 230-pixel line, and larger letters only
    // make the bubble grow.
    static constexpr double MAX_FONT_SIZE = 36;
    // Smaller letters cannot be read on the bubble.
    static constexpr double MIN_FONT_SIZE = 8;

    // `fontSize` is the size the text is shown in.
    static QString sanitize(const QString& html, double fontSize);
};

} // namespace flumora
