#pragma once
#include "runtime/Filters.h"
#include "runtime/Tween.h"
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace vozevozeruvu {
struct Asset;
}

namespace flumora {

class FilteredBitmapData;

// The eight named colours of the level files. Each is a constant of this class and no other
// instances exist, so colours compare by address. The constants are constant-initialised, so
// they are safe to use from any other static initialiser.
class Color {
public:
    static const Color RED;
    static const Color ORANGE;
    static const Color YELLOW;
    static const Color GREEN;
    static const Color BLUE;
    static const Color VIOLET;
    static const Color WHITE;
    static const Color GREY;

    Color(const Color&) = delete;
    Color& operator=(const Color&) = delete;

    QString name() const { return QString::fromLatin1(m_name); }
    unsigned hue() const { return m_hue; }               // degrees
    unsigned brightness() const { return m_brightness; } // 0 or 1
    double saturation() const { return m_saturation; }
    std::uint32_t rgb() const { return m_rgb; }          // the plain colour, 0xRRGGBB

    // GREEN, GREY, ORANGE, RED, VIOLET, WHITE, YELLOW, BLUE (a new list at each call).
    static std::vector<const Color*> getColors();
    // The colour of that exact (upper-case) name, or null.
    static const Color* byName(const QString& name);

    // The tween engine's colour-matrix settings for this colour.
    runtime::ColorMatrixVars asMatrixProps() const;
    // saturate(saturation) × hueRotate(hue), with 100 × brightness − 100 added to red, green, blue.
    runtime::ColorMatrixFilter::Matrix tintMatrix() const;
    std::shared_ptr<runtime::ColorMatrixFilter> asFilter() const;
    QString asColorBlindString() const;
    // The asset's picture in this colour, baked once for the whole run (shared: never draw into
    // it or dispose of it).
    std::shared_ptr<FilteredBitmapData> getBitmapWithColorFilter(const vozevozeruvu::Asset& asset) const;
    QString toString() const;

private:
    constexpr Color(const char* name, unsigned hue, unsigned brightness, double saturation, std::uint32_t rgb,
                    char colorBlindLetter)
        : m_name(name), m_hue(hue), m_brightness(brightness), m_saturation(saturation), m_rgb(rgb),
          m_colorBlindLetter(colorBlindLetter)
    {
    }

    const char* m_name;
    unsigned m_hue;
    unsigned m_brightness;
    double m_saturation;
    std::uint32_t m_rgb;
    char m_colorBlindLetter;
};

inline constexpr Color Color::RED{"RED", 289, 0, 1.5, 0x8A3E35, 'R'};
inline constexpr Color Color::ORANGE{"ORANGE", 318, 1, 1.5, 0xE67300, 'O'};
inline constexpr Color Color::YELLOW{"YELLOW", 0, 1, 1, 0xD2D200, 'Y'};
inline constexpr Color Color::GREEN{"GREEN", 23, 1, 1.1, 0x3AF404, 'G'};
inline constexpr Color Color::BLUE{"BLUE", 131, 1, 0.98, 0x66B3FF, 'B'};
inline constexpr Color Color::VIOLET{"VIOLET", 210, 1, 1.4, 0xA95CAF, 'V'};
inline constexpr Color Color::WHITE{"WHITE", 278, 1, 0, 0xE6E6E6, 'W'};
inline constexpr Color Color::GREY{"GREY", 278, 0, 0, 0x3F3F3F, 'X'};

} // namespace flumora
