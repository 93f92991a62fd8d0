#pragma once
#include "flumora/display/ui/Counter.h"
#include "runtime/Bitmap.h"
#include <cstdint>
#include <memory>

namespace flumora {

// A summary line's number: drawn at once in its final value, outlined and shadowed like the
// summary's labels. It never counts up.
class BitmapCounter : public runtime::Bitmap, public Counter {
public:
    BitmapCounter(int size, std::uint32_t color);
    ~BitmapCounter() override;

    // Redraws the number at once; duration and delay are ignored.
    void setScore(int value, double duration, double delay = 0) override;
    void shutdown() override;
    runtime::DisplayObjectPtr asDisplayObject() override;

    int size() const { return m_size; }
    std::uint32_t color() const { return m_color; }
    // The value drawn last.
    int value() const { return m_value; }

private:
    int m_size;
    std::uint32_t m_color;
    int m_value = 0;
};
using BitmapCounterPtr = std::shared_ptr<BitmapCounter>;

} // namespace flumora
