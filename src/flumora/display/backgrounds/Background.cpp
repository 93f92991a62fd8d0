/*
 * Shared helpers for the scenic backgrounds: they raise a layer's pieces into place, paint the
 * black ground, tint toward black and announce that a scene has gone. The rise reads the pieces'
 * current positions and hands the movement to tweens, so it returns before anything has moved. Its
 * timing is worked out twice, once to start the tweens and once to tell when they end, and the two
 * must stay in step.
 */
#include "flumora/display/backgrounds/Background.h"
#include "flumora/AppContext.h"
#include "flumora/events/UIEvent.h"
#include "runtime/Tween.h"
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <vector>

namespace flumora {

namespace {

// Where a piece starts its rise: a screen's height below its place, in the layer's coordinates.
constexpr double POPUP_DROP = 600;
constexpr double POPUP_STAGGER = 0.15;

} // namespace

QString Background::positionText(double x)
{
    if (x == 0)
        return QStringLiteral("0"); // -0 too
    // Whole numbers are written out in full, without decimals or exponent, since the text decides
    // the order of the rise.
    if (std::trunc(x) == x && std::fabs(x) < 1e21)
        return QString::number(x, 'f', 0);
    return QString::number(x, 'g', QLocale::FloatingPointShortest);
}

runtime::ColorTransform Background::towardBlack(double amount)
{
    runtime::ColorTransform ct;
    ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = 1 - amount;
    return ct;
}

void Background::popupLayer(runtime::DisplayObjectContainer& layer, double duration, double baseDelay, bool useBack)
{
    struct Piece {
        runtime::DisplayObjectPtr child;
        QString key;
    };
    // Sorting a copy leaves the layer's own child order, and so what overlaps what, unchanged.
    // With x values 5, 20, 100 and -40 the rise goes -40, 100, 20, 5.
    std::vector<Piece> pieces;
    pieces.reserve(layer.children().size());
    for (const auto& child : layer.children())
        pieces.push_back({child, positionText(child->x())});
    // Equal texts keep their order in the layer.
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.key < b.key; });

    const runtime::Ease ease = useBack ? runtime::Ease::backOut() : runtime::Ease::bounceOut();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto& child = pieces[i].child;
        // The current y is taken as the resting place, so call this while the pieces stand where
        // they belong.
        const double home = child->y();
        // Subtracting the layer's y makes the drop independent of where the layer sits: with the
        // layer at 150 and home 40, the piece starts at 490.
        child->setY(POPUP_DROP - layer.y() + home);
        runtime::TweenVars vars;
        vars.y = home;
        vars.delay = POPUP_STAGGER * static_cast<double>(i) + baseDelay;
        vars.ease = ease;
        runtime::Tween::to(child, duration, std::move(vars));
    }
}

double Background::popupSeconds(const runtime::DisplayObjectContainer& layer, double duration, double baseDelay)
{
    const int pieces = layer.numChildren();
    // Three pieces with the default timing take 0.15 × 2 + 1 + 1.5 = 2.8 seconds; an empty layer
    // takes 0, without the base delay.
    return pieces == 0 ? 0 : POPUP_STAGGER * (pieces - 1) + baseDelay + duration;
}

void Background::drawBackground()
{
    const runtime::Rect& screen = AppContext::screenRect();
    graphics().beginFill(0x000000, 1);
    graphics().drawRect(screen.x(), screen.y(), screen.width(), screen.height());
    graphics().endFill();
}

void Background::enableChildCaching(runtime::DisplayObjectContainer& container)
{
    for (const auto& child : container.children())
        child->setCacheAsBitmap(true);
}

void Background::stopDimming()
{
    if (darkenTween) {
        darkenTween->kill();
        darkenTween.reset();
    }
}

// BackgroundLayer removes an outgoing scene only on this event, so a scene's hide() must lead
// here.
void Background::dispatchHideComplete()
{
    UIEvent event(UIEvent::HIDE_COMPLETE);
    dispatchEvent(event);
}

} // namespace flumora
