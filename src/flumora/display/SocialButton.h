#pragma once
#include "runtime/Bitmap.h"
#include "runtime/Sprite.h"
#include "vozevozeruvu/display/Asset.h"
#include <QString>
#include <memory>

namespace flumora {

// One link icon of the title screen. A click opens its address in the browser through the host
// bridge (http and https only), without involving the screen's owner.
class SocialButton : public runtime::Sprite {
public:
    SocialButton(const vozevozeruvu::Asset& icon, QString url);
    ~SocialButton() override;

    // Stops answering clicks.
    void dispose();

    const QString& url() const { return m_url; }
    const runtime::BitmapPtr& bmp() const { return m_bmp; }

private:
    void open();

    runtime::BitmapPtr m_bmp;
    QString m_url;
    runtime::Subscription m_click;
};
using SocialButtonPtr = std::shared_ptr<SocialButton>;

} // namespace flumora
