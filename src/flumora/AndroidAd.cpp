#include "flumora/AndroidAd.h"
#include "BuildSettings.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/events/AdEvent.h"
#include "runtime/Bitmap.h"
#include "runtime/MouseEvent.h"
#include "runtime/Stage.h"
#include "vozevozeruvu/ads/AdMob.h"
#include "vozevozeruvu/bridge/TouchHostBridge.h"
#include "vozevozeruvu/display/BitmapLibraryManager.h"
#include <QDesktopServices>
#include <QLoggingCategory>
#include <QUrl>
#include <cmath>
#include <exception>

Q_LOGGING_CATEGORY(lcAndroidAd, "flumora.ads")

namespace flumora {

using vozevozeruvu::AdMob;

const QString AndroidAd::PUBLISHER_ID = QString::fromUtf8(buildsettings::PUBLISHER_ID);
const QString AndroidAd::MARKET_URL = QString::fromUtf8(buildsettings::MARKET_URL);
const vozevozeruvu::Asset& AndroidAd::HOUSE_BITMAP = AssetLibrary::HouseAdBitmap;

namespace {

// Every extension call may throw; the game runs on without a banner and tells nobody but the
// debug log (which never sees the publisher id).
template <class Fn>
void guarded(const char* what, Fn&& fn)
{
    try {
        fn();
    } catch (const std::exception& e) {
        qCDebug(lcAndroidAd) << what << "failed:" << e.what();
    } catch (...) {
        qCDebug(lcAndroidAd) << what << "failed";
    }
}

void openInBrowser(const QString& address)
{
    const QUrl url(address);
    if (!vozevozeruvu::TouchHostBridge::isOpenableUrl(url)) {
        qCWarning(lcAndroidAd) << "the house ad's address is not an http or https link; not opened";
        return;
    }
    QDesktopServices::openUrl(url);
}

} // namespace

std::shared_ptr<AndroidAd> AndroidAd::create(runtime::Stage& stage, LinkOpener openLink)
{
    std::shared_ptr<AndroidAd> driver(new AndroidAd(stage, std::move(openLink)));
    driver->listen(driver);
    driver->buildHouseAd();
    return driver;
}

AndroidAd::AndroidAd(runtime::Stage& stage, LinkOpener openLink)
    : m_stage(&stage), m_openLink(openLink ? std::move(openLink) : LinkOpener(openInBrowser))
{
    m_lastRefreshTime = now();
}

void AndroidAd::listen(const std::shared_ptr<AndroidAd>& self)
{
    // The listeners hold the driver: it lives as long as the stage listens.
    m_stage->on<AdEvent>(AdEvent::REFRESH_AD, [self](AdEvent&) { self->onRefreshAd(); });
    m_stage->on<AdEvent>(AdEvent::HIDE_AD, [self](AdEvent&) { self->onHideAd(); });
    m_stage->on<AdEvent>(AdEvent::SHOW_AD, [self](AdEvent&) { self->onShowAd(); });
}

void AndroidAd::buildHouseAd()
{
    m_houseAd = std::make_shared<runtime::Sprite>();
    auto picture = std::make_shared<runtime::Bitmap>(vozevozeruvu::BitmapLibraryManager::getBitmapData(HOUSE_BITMAP),
                                                     true, true);
    m_houseAd->addChild(picture);
    m_houseAd->setButtonMode(true);
    // Right edge on the screen's right edge (909), top at the top.
    m_houseAd->setPosition(909 - picture->width(), 0);
    // The opener only: the sprite must not keep the driver (or itself) alive.
    m_houseAd->addEventListener(runtime::MouseEvent::CLICK, [open = m_openLink](runtime::Event&) { open(MARKET_URL); });
    m_stage->addChild(m_houseAd);
    m_houseAd->setVisible(false);
    m_adVisible = false;
}

void AndroidAd::showFirstAd()
{
    guarded("preparing the banner", [] {
        AdMob::init(PUBLISHER_ID);
        AdMob::showAd(vozevozeruvu::AdMobAdType::BANNER, vozevozeruvu::AdMobAlignment::LEFT,
                      vozevozeruvu::AdMobAlignment::TOP, {});
        // The "showAd" of the level start makes it appear.
        AdMob::setVisibility(false);
    });
}

void AndroidAd::onShowAd()
{
    m_adVisible = true;
    m_houseAd->setVisible(true);
    guarded("showing the banner", [] { AdMob::setVisibility(true); });
}

void AndroidAd::onHideAd()
{
    m_adVisible = false;
    m_houseAd->setVisible(false);
    guarded("hiding the banner", [] { AdMob::setVisibility(false); });
}

void AndroidAd::onRefreshAd()
{
    const int elapsed = now() - m_lastRefreshTime;
    if (elapsed < MIN_AD_REFRESH_TIME)
        return;
    guarded("refreshing the banner", [] { AdMob::refreshAd(); });
    m_lastRefreshTime = now();
}

int AndroidAd::now() const
{
    return static_cast<int>(std::floor(m_stage->now()));
}

} // namespace flumora
