/*
 * Shows an earned award as a picture with a message to its right. The constructor prepares the
 * message text and the icon, and createContent(), which the base calls once construction is over,
 * only arranges them. shutdown() detaches both before the base releases the frame.
 */
#include "flumora/display/ui/AwardModal.h"
#include "flumora/display/FontLibrary.h"
#include "vozevozeruvu/display/Asset.h"
#include "vozevozeruvu/display/BitmapLibraryManager.h"
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAwardModal, "flumora.dialogs")

namespace flumora {

namespace {
constexpr double kIconScale = 0.7;
constexpr double kIconGap = 4;
constexpr double kMessageWidth = 340;
} // namespace

std::shared_ptr<AwardModal> AwardModal::create(const AwardDef& award, OptionList options)
{
    return make<AwardModal>(award, std::move(options));
}

AwardModal::AwardModal(BuildKey key, const AwardDef& award, OptionList options)
    : AbstractModalDialog(key, std::move(options))
{
    m_message = QStringLiteral("<font color='#FFFF40'>TROPHY EARNED:\n") + award.id + QStringLiteral("</font>\n\n") +
                award.getNotification();

    // Stays null when the award has no picture. The bitmap object is still made, so
    // createContent() can rely on m_icon.
    runtime::BitmapDataPtr picture;
    if (const vozevozeruvu::Asset* asset = award.getImageClass())
        picture = vozevozeruvu::BitmapLibraryManager::getBitmapData(*asset);
    else
        qCWarning(lcAwardModal) << "no picture for the award" << award.id;
    // Scaled, so the picture is not snapped to whole pixels.
    m_icon = std::make_shared<runtime::Bitmap>(picture, false, true);
    m_icon->setScale(kIconScale);
    m_icon->setFilters({TROPHY_SHADOW.clone()});
}

runtime::SpritePtr AwardModal::createContent()
{
    auto container = std::make_shared<runtime::Sprite>();
    m_icon->setPosition(kIconGap, kIconGap);
    container->addChild(m_icon);

    m_txtMessage = messageField(m_message, 22, QString(FontLibrary::neuropol), kMessageWidth);
    // One gap before the icon and one after it: an icon shown 50 wide puts the message at x 4 + 50
    // + 4 = 58.
    m_txtMessage->setPosition(kIconGap + m_icon->width() + kIconGap, 0);
    container->addChild(m_txtMessage);
    return container;
}

void AwardModal::shutdown()
{
    if (m_icon) {
        // Detached from whatever parent it has, so this also works if the content was never built.
        m_icon->removeFromParent();
        m_icon->setFilters({});
        m_icon.reset();
    }
    if (m_txtMessage) {
        m_txtMessage->removeFromParent();
        m_txtMessage.reset();
    }
    AbstractModalDialog::shutdown();
}

} // namespace flumora
