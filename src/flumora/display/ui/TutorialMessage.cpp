#include "flumora/display/ui/TutorialMessage.h"
#include "flumora/AppContext.h"
#include "flumora/display/entities/GamePiece.h"
#include "flumora/display/entities/PieceType.h"
#include "flumora/display/entities/Tile.h"
#include "flumora/events/UIEvent.h"
#include "flumora/ui/UIManager.h"
#include "runtime/MouseEvent.h"
#include <QLoggingCategory>
#include <cmath>

namespace flumora {

namespace {
Q_LOGGING_CATEGORY(lcTutorialMessage, "flumora.tutorial")
}

TutorialMessage::TutorialMessage(const QString& message, const std::vector<TilePtr>& tiles,
                                 const std::vector<TilePtr>& swapTiles, const std::vector<TilePtr>& dragTiles,
                                 const TilePtr& selectTile, const std::vector<runtime::Rect>& keepClear)
{
    setMouseEnabled(false);
    setMouseChildren(false);
    m_waitsForNothing = swapTiles.empty() && dragTiles.empty() && !selectTile;

    if (m_waitsForNothing) {
        m_blocker = std::make_shared<runtime::Sprite>();
        // Fully transparent: it catches taps by its shape, and even a faint tint would show as
        // a seam at its edges over a light backdrop.
        m_blocker->graphics().beginFill(0x000000, 0);
        m_blocker->graphics().drawRect(0, 0, BLOCKER_WIDTH, BLOCKER_HEIGHT);
        m_blocker->graphics().endFill();
        addChild(m_blocker);
        // The whole display is one tap target: the catcher and the bubbles alike.
        setMouseEnabled(true);
        m_tapListener = listen(runtime::MouseEvent::CLICK, [this](runtime::Event&) { onTap(); });
        UIManager::getInstance().setCursor(QStringLiteral("ArrowCursor"));
    }

    m_bubbleContainer = std::make_shared<runtime::Sprite>();
    m_bubbleContainer->setMouseEnabled(false);
    addChild(m_bubbleContainer);

    std::vector<TilePtr> named = tiles;
    named.insert(named.end(), swapTiles.begin(), swapTiles.end());
    named.insert(named.end(), dragTiles.begin(), dragTiles.end());
    named.push_back(selectTile);
    Sights sights = sightsOf(named);
    sights.areas.insert(sights.areas.end(), keepClear.begin(), keepClear.end());

    for (const TilePtr& tile : tiles) {
        if (!tile)
            continue;
        const runtime::Point at = tile->getAbsolutePosition();
        if (!std::isfinite(at.x()) || !std::isfinite(at.y())) {
            qCWarning(lcTutorialMessage) << "tutorial tile is not on the board; its bubble is left out";
            continue;
        }
        auto bubble = std::make_shared<TutorialBubble>(message, m_waitsForNothing);
        const Placement place = bestPlacement(*bubble, *tile, at, sights);
        bubble->point(place.pointing);
        bubble->setPosition(place.origin.x(), place.origin.y());
        // The step's later bubbles keep clear of this one.
        sights.areas.push_back(bubble->boxRect().translated(place.origin));
        m_bubbleContainer->addChild(bubble);
        m_bubbles.push_back(bubble);
    }
    show();
}

TutorialMessage::Placement TutorialMessage::bestPlacement(const TutorialBubble& bubble, const Tile& tile,
                                                          const runtime::Point& centre, const Sights& sights)
{
    using Pointing = TutorialBubble::Pointing;
    // Above the tile, pointing down at it, where it has always stood, unless that hides
    // something that matters or reaches off the screen: then, in this order of preference,
    // hanging below the tile, or standing right or left of it, pointing at it. Each may slide
    // up or down a little, as long as the pointer's tip stays well inside the tile.
    const Pointing order[] = {Pointing::Down, Pointing::Up, Pointing::Left, Pointing::Right};
    const double side = tile.rect ? tile.rect->height() : 0;
    const double cellTop = centre.y() - side / 2;
    const double cellBottom = centre.y() + side / 2;
    Placement best;
    double bestHidden = -1;
    for (const Pointing pointing : order) {
        const runtime::Point origin(centre.x(), centre.y() + (pointing == Pointing::Down ? BUBBLE_DROP : 0));
        const double tipY = origin.y() + bubble.tipFor(pointing).y();
        const double highest = std::min(cellTop + side * TIP_INSET, tipY);
        const double lowest = std::max(cellBottom - side * TIP_INSET, tipY);
        const runtime::Rect box = bubble.boxRectFor(pointing).translated(origin);
        // Unmoved first, then ever further up and down.
        for (double slide = 0; tipY - slide >= highest || tipY + slide <= lowest; slide += SLIDE_STEP) {
            for (const double dy : {-slide, slide}) {
                if (tipY + dy < highest || tipY + dy > lowest || (slide == 0 && dy > 0))
                    continue;
                const double hidden = hiddenBy(box.translated(0, dy), sights);
                // Less hidden wins; then the earlier way of pointing, then the shorter slide.
                if (bestHidden < 0 || hidden < bestHidden) {
                    best = Placement{pointing, origin + runtime::Point(0, dy)};
                    bestHidden = hidden;
                }
            }
            if (bestHidden == 0)
                return best;
        }
    }
    return best;
}

TutorialMessage::Sights TutorialMessage::sightsOf(const std::vector<TilePtr>& named)
{
    Sights sights;
    const runtime::DisplayObjectContainer* grid = nullptr;
    for (const TilePtr& tile : named)
        if (tile && tile->parent())
            grid = tile->parent();
    if (!grid)
        return sights;
    // In the play view's coordinates, as the bubbles are placed (Tile::getAbsolutePosition).
    const runtime::Point origin(grid->x(), grid->y());
    const auto centreOf = [](const Tile& tile) { return tile.getAbsolutePosition(); };
    for (const TilePtr& tile : named)
        if (tile && tile->parent() == grid)
            sights.centres.push_back(centreOf(*tile));
    for (const auto& child : grid->children()) {
        const auto* tile = dynamic_cast<const Tile*>(child.get());
        if (!tile)
            continue;
        // The landmarks, and the path the last move has lit (it is what the step shows).
        const bool lit = tile->piece() && tile->piece()->pathDisplay() && tile->piece()->pathDisplay()->visible();
        if (lit || tile->type == PieceType::SOURCE || tile->type == PieceType::DRAIN || tile->type == PieceType::PORTAL)
            sights.centres.push_back(centreOf(*tile));
        if (tile->attachment())
            sights.areas.push_back(tile->signRect().translated(origin + runtime::Point(tile->x(), tile->y())));
    }
    return sights;
}

double TutorialMessage::hiddenBy(const runtime::Rect& box, const Sights& sights)
{
    // Reaching off the screen weighs most, then each centre covered, then the area of signs
    // and other bubbles covered.
    const runtime::Rect& screen = AppContext::screenRect();
    double hidden = 0;
    const double off = std::max(0.0, screen.top() + SCREEN_MARGIN - box.top()) +
                       std::max(0.0, box.bottom() - (screen.bottom() - SCREEN_MARGIN)) +
                       std::max(0.0, screen.left() + SCREEN_MARGIN - box.left()) +
                       std::max(0.0, box.right() - (screen.right() - SCREEN_MARGIN));
    if (off > 0)
        hidden += 1e9 + off;
    for (const runtime::Point& centre : sights.centres)
        if (box.contains(centre))
            hidden += 1e6;
    for (const runtime::Rect& area : sights.areas) {
        const runtime::Rect overlap = box.intersected(area);
        if (!overlap.isEmpty())
            hidden += overlap.width() * overlap.height();
    }
    return hidden;
}

TutorialMessage::~TutorialMessage() = default;

void TutorialMessage::show()
{
    for (const auto& bubble : m_bubbles)
        bubble->show();
}

void TutorialMessage::onTap()
{
    UIEvent event(UIEvent::BUTTON_SELECT, false, false, QStringLiteral("continue"));
    dispatchEvent(event);
}

void TutorialMessage::shutdown()
{
    if (m_blocker) {
        m_tapListener.reset();
        removeChild(m_blocker.get());
        m_blocker.reset();
    }
    if (m_bubbleContainer) {
        while (m_bubbleContainer->numChildren() > 0) {
            auto child = m_bubbleContainer->removeChildAt(0);
            if (auto bubble = std::dynamic_pointer_cast<TutorialBubble>(child))
                bubble->shutdown();
        }
        removeChild(m_bubbleContainer.get());
        m_bubbleContainer.reset();
    }
    m_bubbles.clear();
}

} // namespace flumora
