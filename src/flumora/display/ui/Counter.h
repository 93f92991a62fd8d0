#pragma once
#include "runtime/DisplayObject.h"

namespace flumora {

// A number on screen that can count to a new value. The result screens program against this.
class Counter {
public:
    virtual ~Counter() = default;
    // Shows the value; an implementation that animates counts to it over `duration` seconds
    // after `delay` seconds, one that does not shows it at once.
    virtual void setScore(int value, double duration, double delay = 0) = 0;
    // Ends any count and releases the counter's display objects.
    virtual void shutdown() = 0;
    // The counter as a display object, to be added to a container.
    virtual runtime::DisplayObjectPtr asDisplayObject() = 0;
};

} // namespace flumora
