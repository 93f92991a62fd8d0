#pragma once
#include "flumora/display/backgrounds/Background.h"
#include <QString>

namespace flumora {

// Turns a background id into a new background.
class BackgroundFactory {
public:
    // A new background for the id ("bluesky" gives a day sky), or null for an id it does not know.
    static BackgroundPtr createBackground(const QString& id);

    BackgroundFactory() = delete;
};

} // namespace flumora
