#pragma once
#include "runtime/TextField.h"
#include <QString>
#include <cstdint>

namespace vozevozeruvu {

// Makes the HTML text and the display-only text fields of the game.
class TextFactory {
public:
    // HTML for the text in that face, size, colour (0xRRGGBB), weight and style, in a paragraph of
    // the given alignment ("left", "center", "right") when one is given. The text goes in as it is,
    // so markup inside it stays live; "\r" and "\n" break the line. `font` is a name registered
    // with registerFont (or a font family); empty means the default face.
    static QString getHtmlText(const QString& text, double size, std::uint32_t color, bool bold = false,
                               bool italic = false, const QString& font = {}, const QString& align = {});

    // A display-only text field in the embedded fonts, already laid out and sized to its text
    // (auto-size left, multi-line, not selectable). The size, colour and weight are its default
    // format, used where the HTML says nothing.
    static runtime::TextFieldPtr createTextField(const QString& html, double size = 12, std::uint32_t color = 0x000000,
                                                 bool bold = false, bool italic = false);
    // The same kind of field whose default face is the device font.
    static runtime::TextFieldPtr createDeviceTextField(const QString& html, double size = 12,
                                                       std::uint32_t color = 0x000000, bool bold = false,
                                                       bool italic = false);

    // Font names the game passes (e.g. "FontLibrary_helvetica") and the families they stand for.
    // Also installed as a Qt font substitution, so HTML that names the alias directly still finds it.
    static void registerFont(const QString& name, const QString& family);
    // The family a name stands for: its registered family, else the name itself.
    static QString resolveFont(const QString& name);

    static QString defaultFont();
    static void setDefaultFont(const QString& name);
    static QString deviceFont();   // "Droid Sans" unless changed
    static void setDeviceFont(const QString& name);

private:
    static runtime::TextFieldPtr makeField(const QString& html, const QString& font, double size, std::uint32_t color,
                                           bool bold, bool italic);
};

} // namespace vozevozeruvu
