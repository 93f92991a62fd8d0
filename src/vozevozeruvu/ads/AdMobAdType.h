#pragma once
#include <QString>

namespace vozevozeruvu {

// Kinds of ad the extension can show.
enum class AdMobAdType { BANNER, IAB_MRECT, IAB_BANNER, IAB_LEADERBOARD, SMART_BANNER };

QString toString(AdMobAdType type);

} // namespace vozevozeruvu
