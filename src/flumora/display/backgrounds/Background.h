#pragma once
#include "flumora/display/backgrounds/Backgroundable.h"
#include "runtime/Sprite.h"
#include "runtime/Tween.h"
#include <QString>
#include <memory>

namespace flumora {

// Base of the scenic backgrounds: the id constants, and the helpers the scenes share. Every
// operation of Backgroundable does nothing here; the scenes override them.
class Background : public runtime::Sprite, public Backgroundable {
public:
    static inline const QString NIGHT_HILLS = QStringLiteral("NightHills");
    static inline const QString DAY_SKY = QStringLiteral("DaySky");
    // Levels may name the day sky by this older id; it is made as a day sky answering "DaySky".
    static inline const QString BLUE_SKY = QStringLiteral("bluesky");
    static inline const QString SNOWY_HILLS = QStringLiteral("SnowyHills");
    static inline const QString OUTER_SPACE = QStringLiteral("OuterSpace");

    void show() override {}
    void hide() override {}
    void darken(double = 0, bool = false) override {}
    void lighten(double = 0) override {}
    QString getId() const override { return {}; }
    void shutdown() override {}
    void cacheAssets() override {}

    // The text a layer's pieces are ordered by when they pop up: the shortest decimal text of x
    // (100, 20, 5, -40, 12.5).
    static QString positionText(double x);
    // Tint toward black: multiplies each colour channel by 1 − amount and leaves alpha alone.
    static runtime::ColorTransform towardBlack(double amount);
    // When the last piece of a layer's pop-up (popupLayer) comes to rest, in seconds from its start.
    static double popupSeconds(const runtime::DisplayObjectContainer& layer, double duration = 1.5,
                               double baseDelay = 1);

protected:
    // The staggered rise of a layer's children from below the screen, ordered by their x compared
    // as text. Piece i starts rising after 0.15 × i + baseDelay seconds and takes `duration`
    // seconds, with a bounce ease-out (a back ease-out with useBack).
    static void popupLayer(runtime::DisplayObjectContainer& layer, double duration = 1.5, double baseDelay = 1,
                           bool useBack = false);
    // An opaque black ground over the whole screen, so whatever the scene leaves clear or fades shows black.
    void drawBackground();
    // Marks every child of the container for bitmap caching at scale 1.
    static void enableChildCaching(runtime::DisplayObjectContainer& container);
    // Sends "hideComplete" from this background.
    void dispatchHideComplete();
    // Stops the tween of the latest darken or lighten, so that the request made now decides how
    // the scene ends up, whatever the delays of the earlier one.
    void stopDimming();
    // The tween of the latest darken or lighten (and of the hills' entry, which brightens too).
    runtime::TweenHandle darkenTween;
};
using BackgroundPtr = std::shared_ptr<Background>;

} // namespace flumora
