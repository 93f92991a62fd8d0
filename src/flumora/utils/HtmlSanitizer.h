#pragma once
#include <QString>

namespace flumora {

// Makes message HTML from level files (and from the level server) safe to show: only the text
// markup the game itself writes survives. Kept tags: b, i, u, br, p, span without attributes, and
// font with its color, size and face (each checked for a plain value). Every other tag, every
// other attribute, comments, declarations and processing instructions are dropped; the contents
// of script and style elements go with them. Text is kept as it stands, white space, line breaks
// and entities included; a stray "<", ">" or "&" is escaped.
class HtmlSanitizer {
public:
    HtmlSanitizer() = delete;

    static QString sanitize(const QString& html);
};

} // namespace flumora
