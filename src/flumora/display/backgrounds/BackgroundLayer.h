#pragma once
#include "flumora/display/backgrounds/Background.h"
#include "runtime/Sprite.h"
#include "vozevozeruvu/utils/EventLatch.h"
#include <QString>
#include <memory>

namespace flumora {

// The bottom display layer: one scenic background at a time over an opaque black ground. A new
// id plays the old background's exit, then lets the new one enter. The layer owns its
// backgrounds: it adds them, removes them and shuts them down.
class BackgroundLayer : public runtime::Sprite {
public:
    BackgroundLayer();

    // Makes the background of this id the current one. The first load shows it at once; the id of
    // the current background changes nothing; any other id swaps (old exit, black, new entry).
    // An id no background answers to keeps the current background (logged).
    void load(const QString& id);
    // The current background: right after a swapping load already the new one, though it is not
    // on display until the old one has hidden. Null only until the first load of a known id.
    const BackgroundPtr& getBackground() const { return background; }
    // Whether an old background is still hiding before the current one enters.
    bool isSwapping() const { return swapLatch != nullptr; }

private:
    void swapLoad(const QString& id);

    BackgroundPtr background;
    // The latest swap's continuation, while that swap is waiting for its old background to hide.
    std::shared_ptr<vozevozeruvu::EventLatch> swapLatch;
};

} // namespace flumora
