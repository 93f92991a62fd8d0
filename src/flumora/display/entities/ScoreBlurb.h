#pragma once
#include "runtime/Bitmap.h"
#include "runtime/Sprite.h"

namespace flumora {

// The "100" that pops up and rises from a tile. It animates from construction and sends
// UIEvent "showComplete" after 0.9 s; the owner then removes it and calls shutdown().
class ScoreBlurb : public runtime::Sprite {
public:
    // The points are accepted and not shown: the picture always reads 100.
    explicit ScoreBlurb(int points = 100);
    ~ScoreBlurb() override;
    void shutdown();

    int points() const { return m_points; }
    // The container that carries the animation, and the picture inside it.
    const runtime::SpritePtr& inner() const { return m_inner; }
    const runtime::BitmapPtr& picture() const { return m_picture; }

private:
    int m_points;
    runtime::SpritePtr m_inner;
    runtime::BitmapPtr m_picture;
};
using ScoreBlurbPtr = std::shared_ptr<ScoreBlurb>;

} // namespace flumora
