/*
 * Gives each alignment its enumerator's spelling as text; CENTER reads the same for both axes.
 */
#include "vozevozeruvu/ads/AdMobAlignment.h"

namespace vozevozeruvu {

QString toString(AdMobAlignment alignment)
{
    switch (alignment) {
    case AdMobAlignment::LEFT: return QStringLiteral("LEFT");
    case AdMobAlignment::CENTER: return QStringLiteral("CENTER");
    case AdMobAlignment::RIGHT: return QStringLiteral("RIGHT");
    case AdMobAlignment::TOP: return QStringLiteral("TOP");
    case AdMobAlignment::BOTTOM: return QStringLiteral("BOTTOM");
    }
    // Reached only by a value outside the enumerators, such as a cast int.
    return QStringLiteral("UNKNOWN");
}

} // namespace vozevozeruvu
