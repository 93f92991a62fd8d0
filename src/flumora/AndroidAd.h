#pragma once
#include "runtime/Sprite.h"
#include <QString>
#include <functional>
#include <memory>

namespace runtime {
class Stage;
}
namespace vozevozeruvu {
struct Asset;
}

namespace flumora {

// Drives the banner ad (through the ad extension) and the house ad beside it. It takes its
// orders only from AdEvents that reach the stage, so any screen can show, hide or refresh the ads
// without knowing the driver. The stage's listeners own it; nobody else needs to hold it.
class AndroidAd {
public:
    static constexpr int MIN_AD_REFRESH_TIME = 30000; // milliseconds
    // The ad service's publisher id and the game's store page: build settings.
    static const QString PUBLISHER_ID;
    static const QString MARKET_URL;
    static const vozevozeruvu::Asset& HOUSE_BITMAP;

    // Where a click on the house ad sends its address.
    using LinkOpener = std::function<void(const QString& address)>;

    // Builds the driver on the stage: the house ad (hidden) on top of the stage and the stage
    // listeners for "showAd", "hideAd" and "refreshAd". Without an opener the house ad opens its
    // address in the system's browser (http and https only).
    static std::shared_ptr<AndroidAd> create(runtime::Stage& stage, LinkOpener openLink = {});

    // Prepares the banner once, at the first level start: init, one banner at the top left, kept
    // hidden until the next "showAd". A refusing or missing extension is ignored.
    static void showFirstAd();

    bool isAdVisible() const { return m_adVisible; }
    int lastRefreshTime() const { return m_lastRefreshTime; }
    const runtime::SpritePtr& houseAd() const { return m_houseAd; }

private:
    AndroidAd(runtime::Stage& stage, LinkOpener openLink);
    void listen(const std::shared_ptr<AndroidAd>& self);
    void buildHouseAd();
    void onShowAd();
    void onHideAd();
    void onRefreshAd();
    int now() const;

    runtime::Stage* m_stage;
    LinkOpener m_openLink;
    int m_lastRefreshTime = 0;
    bool m_adVisible = false;
    runtime::SpritePtr m_houseAd;
};

} // namespace flumora
