#include "vozevozeruvu/utils/EventLatch.h"

namespace vozevozeruvu {

std::shared_ptr<EventLatch> EventLatch::create(runtime::EventDispatcher& dispatcher, const QString& type,
                                               std::function<void()> fn)
{
    std::shared_ptr<EventLatch> latch(new EventLatch(type, std::move(fn)));
    latch->m_listening = dispatcher.listen(type, [latch](runtime::Event&) {
        // Removing the listener may destroy this lambda and its captures: keep what we need on the stack.
        std::shared_ptr<EventLatch> self = latch;
        if (self->m_fired)
            return;
        self->m_fired = true;
        self->m_listening.reset();
        auto fn = std::move(self->m_fn);
        if (fn)
            fn();
    });
    return latch;
}

} // namespace vozevozeruvu
