/*
 * Holds the current scene over a black ground and exchanges it for another by id. The first scene
 * appears at once; a later one waits until the old scene reports that it has hidden, so the two
 * are not shown together.
 */
#include "flumora/display/backgrounds/BackgroundLayer.h"
#include "flumora/AppContext.h"
#include "flumora/display/backgrounds/BackgroundFactory.h"
#include "flumora/events/UIEvent.h"
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcBackgroundLayer, "flumora.backgrounds")

namespace flumora {

BackgroundLayer::BackgroundLayer()
{
    const runtime::Rect& screen = AppContext::screenRect();
    graphics().beginFill(0x000000, 1);
    graphics().drawRect(screen.x(), screen.y(), screen.width(), screen.height());
    graphics().endFill();
}

void BackgroundLayer::load(const QString& id)
{
    swapLoad(id);
}

void BackgroundLayer::swapLoad(const QString& id)
{
    // The field already names the incoming scene while the old one is still leaving, so repeating
    // that request does not restart the swap.
    if (background && background->getId() == id)
        return;

    BackgroundPtr next = BackgroundFactory::createBackground(id);
    if (!next) {
        // A downloaded level can name a scene this build does not have: keep what shows.
        qCWarning(lcBackgroundLayer) << "unknown background id" << id << "- keeping"
                                     << (background ? background->getId() : QStringLiteral("no background"));
        return;
    }

    if (!background) {
        background = next;
        addChild(next);
        next->show();
        return;
    }

    BackgroundPtr old = background;
    background = next;

    // The latch needs to know itself to tell whether it is still the latest swap.
    auto self = std::make_shared<std::weak_ptr<vozevozeruvu::EventLatch>>();
    // Needs the layer to be owned by a shared_ptr; otherwise the lock below fails and the new
    // scene is never added.
    std::weak_ptr<runtime::EventDispatcher> weakLayer = weak_from_this();
    std::weak_ptr<runtime::EventDispatcher> weakOld = old;
    swapLatch = vozevozeruvu::EventLatch::create(*old, UIEvent::HIDE_COMPLETE, [weakLayer, weakOld, next, self] {
        auto layer = std::static_pointer_cast<BackgroundLayer>(weakLayer.lock());
        if (!layer)
            return;
        if (auto gone = std::static_pointer_cast<Background>(weakOld.lock())) {
            layer->removeChild(gone.get());
            gone->shutdown();
        }
        layer->addChild(next);
        next->show();
        // show() may run other code first, so only this swap's own latch is cleared, not a newer
        // one.
        if (layer->swapLatch && layer->swapLatch == self->lock())
            layer->swapLatch.reset();
    });
    *self = swapLatch;
    // Comes last because a scene may report completion from within hide(), when the latch must
    // already be listening.
    old->hide();
}

} // namespace flumora
