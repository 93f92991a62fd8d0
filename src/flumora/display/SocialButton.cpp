/*
 * Shows an icon as a hand-cursor button and passes its address to the host bridge on a click, or
 * logs that there is no bridge.
 */
#include "flumora/display/SocialButton.h"
#include "flumora/Application.h"
#include "runtime/MouseEvent.h"
#include "vozevozeruvu/bridge/NWBridge.h"
#include "vozevozeruvu/display/BitmapLibraryManager.h"

namespace flumora {

SocialButton::SocialButton(const vozevozeruvu::Asset& icon, QString url) : m_url(std::move(url))
{
    m_bmp = std::make_shared<runtime::Bitmap>(vozevozeruvu::BitmapLibraryManager::getBitmapData(icon), true, true);
    addChild(m_bmp);
    setButtonMode(true);
    setUseHandCursor(true);
    // The subscription is a member, so the handler's plain `this` lasts as long as it does.
    m_click = listen(runtime::MouseEvent::CLICK, [this](runtime::Event&) { open(); });
}

SocialButton::~SocialButton() = default;

void SocialButton::dispose()
{
    // Ends only the listening; the icon stays displayed with its hand cursor.
    m_click.reset();
}

void SocialButton::open()
{
    // The bridge opens http and https addresses only and logs anything else it refuses.
    if (vozevozeruvu::NWBridge* bridge = Application::nw())
        bridge->browseToUrl(m_url);
    else
        Application::log(QStringLiteral("no host bridge to open a link with"));
}

} // namespace flumora
