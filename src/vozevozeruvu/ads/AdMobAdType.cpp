/*
 * Gives each ad kind its enumerator's spelling as text, which AdMob::showAd records among its
 * arguments.
 */
#include "vozevozeruvu/ads/AdMobAdType.h"

namespace vozevozeruvu {

QString toString(AdMobAdType type)
{
    switch (type) {
    case AdMobAdType::BANNER: return QStringLiteral("BANNER");
    case AdMobAdType::IAB_MRECT: return QStringLiteral("IAB_MRECT");
    case AdMobAdType::IAB_BANNER: return QStringLiteral("IAB_BANNER");
    case AdMobAdType::IAB_LEADERBOARD: return QStringLiteral("IAB_LEADERBOARD");
    case AdMobAdType::SMART_BANNER: return QStringLiteral("SMART_BANNER");
    }
    // Reached only by a value outside the enumerators, such as a cast int.
    return QStringLiteral("UNKNOWN");
}

} // namespace vozevozeruvu
