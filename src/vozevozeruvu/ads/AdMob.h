#pragma once
#include "vozevozeruvu/ads/AdMobAdType.h"
#include "vozevozeruvu/ads/AdMobAlignment.h"
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

namespace vozevozeruvu {

// What an ad call throws when the extension refuses it.
class AdMobError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The banner-ad extension. No ad network exists on this platform: this stand-in records each
// call, writes one log line for it and shows nothing. With setFailing(true) every call throws
// AdMobError instead, as a missing or refusing extension would. The publisher id is kept only to
// answer isInitialised(); it is never logged, shown or recorded.
class AdMob {
public:
    struct Call {
        QString name;     // "init", "showAd", "setVisibility", "refreshAd"
        QStringList args; // the arguments as text (init records none)
    };

    static void init(const QString& publisherId);
    static void showAd(AdMobAdType type, AdMobAlignment horizontal, AdMobAlignment vertical,
                       const QStringList& testDevices = {});
    static void setVisibility(bool visible);
    static void refreshAd();

    // --- the stand-in's own state, for tests and diagnostics ----------------------------------
    static const std::vector<Call>& calls();
    static int callCount(const QString& name);
    static bool isInitialised();
    static bool hasBanner();
    static bool isBannerVisible();
    static void setFailing(bool failing);
    static bool isFailing();
    // Forgets the calls and the banner; clears the failure switch.
    static void reset();
};

} // namespace vozevozeruvu
