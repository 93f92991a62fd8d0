#pragma once
#include "flumora/display/ui/AbstractModalDialog.h"

namespace runtime {
class DisplayObjectContainer;
}

namespace flumora {

// The width of a dialog's button row before the dialog is built, for content that must be at
// least as wide as its buttons: the frame is sized from the content alone, so a wider row would
// stick out of it.
class ModalRowMetrics {
public:
    ModalRowMetrics() = delete;

    // The row the dialog base lays out for these options (buttons scaled 1.25, 10 px apart).
    static double rowWidth(const AbstractModalDialog::OptionList& options);
    // Adds an empty, pointer-transparent strip that makes the container `width` wide.
    static void reserveWidth(runtime::DisplayObjectContainer& container, double width);
};

} // namespace flumora
