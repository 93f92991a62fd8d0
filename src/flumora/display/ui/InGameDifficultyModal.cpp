/*
 * Lays out a title, a message and a checkbox above Yes and No, and leaves the reporting of the
 * answer to the base dialog. The checkbox is a side answer that sends nothing by itself here: it
 * is read through isLevelOnly(), which works both before and after shutdown().
 */
#include "flumora/display/ui/InGameDifficultyModal.h"
#include "flumora/display/FontLibrary.h"
#include "vozevozeruvu/display/TextFactory.h"

namespace flumora {

namespace {
constexpr double kMessageWidth = 370;
constexpr double kMessageY = 41;
constexpr double kCheckX = 85;
constexpr double kCheckY = 92;
} // namespace

std::shared_ptr<InGameDifficultyModal> InGameDifficultyModal::create()
{
    return make<InGameDifficultyModal>();
}

InGameDifficultyModal::InGameDifficultyModal(BuildKey key)
    : AbstractModalDialog(key, {{QStringLiteral("Yes"), YES}, {QStringLiteral("No"), NO}})
{
}

runtime::SpritePtr InGameDifficultyModal::createContent()
{
    auto container = std::make_shared<runtime::Sprite>();
    const QString font(FontLibrary::neuropol);

    // Made first but added last: it is centred on the width that the message and checkbox give the
    // container. With 370 there and a title of 300, x is 35.
    m_txtTitle = vozevozeruvu::TextFactory::createTextField(
        vozevozeruvu::TextFactory::getHtmlText(QStringLiteral("Hey- this one is tough!"), 24, 0xFFFFFF, true, false, font));

    m_txtMessage = messageField(QStringLiteral("Want to turn off the clock?"), 20, font, kMessageWidth);
    m_txtMessage->setY(kMessageY);
    container->addChild(m_txtMessage);

    m_levelOnlyCheckbox = std::make_shared<CheckboxControl>(QStringLiteral("Only for this level"));
    m_levelOnlyCheckbox->setPosition(kCheckX, kCheckY);
    container->addChild(m_levelOnlyCheckbox);

    // Centred over what is already there.
    m_txtTitle->setPosition(container->width() / 2 - m_txtTitle->width() / 2, 0);
    container->addChild(m_txtTitle);
    return container;
}

bool InGameDifficultyModal::isLevelOnly() const
{
    // False until createContent() has made the checkbox, so it can be asked at any time.
    return m_levelOnlyCheckbox && m_levelOnlyCheckbox->checked();
}

void InGameDifficultyModal::shutdown()
{
    // The checks cover a dialog whose content was never built. The message is released here, so
    // txtMessage() is null from then on.
    if (m_txtMessage) {
        m_txtMessage->setFilters({});
        m_txtMessage->removeFromParent();
        m_txtMessage.reset();
    }
    if (m_levelOnlyCheckbox) {
        m_levelOnlyCheckbox->shutdown();
        m_levelOnlyCheckbox->removeFromParent();
        // Kept (shut down), so isLevelOnly() still answers for an owner that asks afterwards.
    }
    AbstractModalDialog::shutdown();
}

} // namespace flumora
