#pragma once
#include <QSize>
#include <cstdint>

namespace runtime {

// The hard cap on every picture the runtime makes: bitmaps, offscreen layers, filter results and
// cached copies. Whatever asks for more (a bake of runaway text, a corrupt size) gets no picture:
// it draws nothing, and the refusal is logged once.
class PictureLimit {
public:
    PictureLimit() = delete;

    // No screen the game fills is wider than an 8K one (7680), nor is any sprite sheet (3328).
    static constexpr int MAX_SIDE = 8192;
    // A full 8K frame (133 MB): the largest offscreen layer a full-screen effect can need.
    static constexpr std::int64_t MAX_PIXELS = std::int64_t(7680) * 4320;

    // Whether a picture of that size is within the cap; says nothing either way.
    static bool fits(int width, int height);
    static bool fits(const QSize& size) { return fits(size.width(), size.height()); }
    // Whether a picture of that size may be made. A refusal logs one line naming `what`; the same
    // refusal again (the same picture asked for on every frame) logs nothing more.
    static bool allows(int width, int height, const char* what);
    static bool allows(const QSize& size, const char* what) { return allows(size.width(), size.height(), what); }

    // How many pictures have been refused since the program started (tests and benchmarks read it).
    static std::int64_t refusals();
};

} // namespace runtime
