#pragma once
#include <QString>

namespace vozevozeruvu {

// Where an ad sits on the screen: LEFT, CENTER or RIGHT across, TOP, CENTER or BOTTOM down.
enum class AdMobAlignment { LEFT, CENTER, RIGHT, TOP, BOTTOM };

QString toString(AdMobAlignment alignment);

} // namespace vozevozeruvu
