/*
 * Turns a trophy id into a picture with a caption and animates both in. The constructor resolves
 * the id and builds both display objects; show() then hides them and tweens them into view, and
 * shutdown() cancels the tweens before it lets go of the objects. Once shutdown() has reset them,
 * show() returns at once and the getters give null pointers.
 */
#include "flumora/display/entities/TrophyBadge.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/BakedText.h"
#include "flumora/display/FontLibrary.h"
#include "runtime/Tween.h"
#include "flumora/utils/FilterUtil.h"
#include "flumora/utils/MetricCalculator.h"
#include "vozevozeruvu/display/BitmapLibraryManager.h"
#include "vozevozeruvu/display/TextFactory.h"
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTrophyBadge, "flumora.summary")

namespace flumora {

namespace {

constexpr double PICTURE_SIDE = 100;
constexpr double SHOWN_SCALE = 1.8;
constexpr double START_SCALE = 0.1;
constexpr double POP_TIME = 0.85;
constexpr double CAPTION_WAIT = 1;
constexpr double CAPTION_FADE = 1.2;
constexpr double CAPTION_Y = 38;

} // namespace

const runtime::GlowFilter TrophyBadge::GLOW_FILTER{0xFFFFB0, 0.7, 6, 6, 2, 1};
const runtime::GlowFilter TrophyBadge::STROKE_FILTER{0x000000, 1, 8, 8, 16, 1};

// The match is exact and case-sensitive. The empty result also serves the constructor as its test
// for an unknown id.
QString TrophyBadge::Labels(const QString& trophyId)
{
    if (trophyId == MetricCalculator::NO_TROPHY)
        return QStringLiteral("Try again for a Trophy");
    if (trophyId == MetricCalculator::BRONZE_TROPHY)
        return QStringLiteral("Bronze Trophy");
    if (trophyId == MetricCalculator::SILVER_TROPHY)
        return QStringLiteral("Silver Trophy");
    if (trophyId == MetricCalculator::GOLD_TROPHY)
        return QStringLiteral("Gold Trophy");
    if (trophyId == MetricCalculator::PLATINUM_TROPHY)
        return QStringLiteral("Platinum Trophy");
    return {};
}

TrophyBadge::TrophyBadge(const QString& trophyId) : m_trophyId(trophyId)
{
    m_label = Labels(trophyId);
    const vozevozeruvu::Asset* asset = AssetLibrary::byName(trophyId + QStringLiteral("Bitmap"));
    if (m_label.isEmpty() || !asset) {
        // A broken record can carry any text as its trophy: show it as no trophy at all.
        qCWarning(lcTrophyBadge) << "trophy badge: unknown trophy id" << trophyId << "- shown as"
                                 << MetricCalculator::NO_TROPHY;
        // The stored id changes too, so trophyId() reports the fallback and the choice of picture
        // below takes the branch without the glow.
        m_trophyId = MetricCalculator::NO_TROPHY;
        m_label = Labels(m_trophyId);
        asset = &AssetLibrary::NoTrophyBitmap;
    }

    runtime::BitmapDataPtr picture;
    if (m_trophyId == MetricCalculator::NO_TROPHY)
        picture = vozevozeruvu::BitmapLibraryManager::getBitmapData(*asset);
    else
        picture = FilterUtil::getFilteredBitmap(*asset, GLOW_FILTER, QStringLiteral("glow"));

    m_spriteTrophy = std::make_shared<runtime::Sprite>();
    m_bmpTrophy = std::make_shared<runtime::Bitmap>(picture, true, true);
    m_bmpTrophy->setWidth(PICTURE_SIDE);
    m_bmpTrophy->setHeight(PICTURE_SIDE);
    // The 100-unit picture runs from -50 to 50 on both axes. That puts the container's origin at
    // its centre, so the scale tween in show() grows it from the middle.
    m_bmpTrophy->setPosition(-PICTURE_SIDE / 2, -PICTURE_SIDE / 2);
    m_spriteTrophy->addChild(m_bmpTrophy);
    addChild(m_spriteTrophy);

    const QString html = vozevozeruvu::TextFactory::getHtmlText(m_label, 24, 0xFFFFFF, true, false,
                                                                QString(FontLibrary::pricedown));
    m_txtLabel = std::make_shared<runtime::Bitmap>(BakedText::outlined(html, 24, 0xFFFFFF, STROKE_FILTER), true, true);
    // Centring needs the width of the finished bitmap, so the caption is baked first. It is added
    // after the picture and so lies over its lower part: at scale 1.8 the picture reaches down to
    // 90, and the caption starts at 38.
    m_txtLabel->setPosition(-m_txtLabel->width() / 2, CAPTION_Y);
    addChild(m_txtLabel);
}

void TrophyBadge::show(double delay)
{
    if (!m_spriteTrophy || !m_txtLabel)
        return;
    m_spriteTrophy->setScale(SHOWN_SCALE);

    m_spriteTrophy->setVisible(false);
    m_spriteTrophy->setAlpha(0);
    m_spriteTrophy->setScale(START_SCALE);
    runtime::TweenVars pop;
    pop.autoAlpha = 1;
    pop.scaleX = SHOWN_SCALE;
    pop.scaleY = SHOWN_SCALE;
    pop.delay = delay;
    pop.ease = runtime::Ease::bounceOut();
    runtime::Tween::to(m_spriteTrophy, POP_TIME, std::move(pop));

    m_txtLabel->setVisible(false);
    m_txtLabel->setAlpha(0);
    runtime::TweenVars caption;
    caption.autoAlpha = 1;
    // With a delay of 0.5 the picture pops from 0.5 to 1.35 s and the caption fades in from 1.5 to
    // 2.7 s, after the bounce has ended.
    caption.delay = delay + CAPTION_WAIT;
    caption.ease = runtime::Ease::backOut();
    runtime::Tween::to(m_txtLabel, CAPTION_FADE, std::move(caption));
}

void TrophyBadge::shutdown()
{
    // The tweens are looked up by raw pointer, so they must be killed before the resets below.
    if (m_spriteTrophy)
        runtime::Tween::killTweensOf(m_spriteTrophy.get());
    if (m_txtLabel)
        runtime::Tween::killTweensOf(m_txtLabel.get());
    removeChildren();
    m_spriteTrophy.reset();
    m_bmpTrophy.reset();
    m_txtLabel.reset();
}

} // namespace flumora
