#include "flumora/display/ui/TutorialMessage.h"
#include "flumora/AppContext.h"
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
                                 const TilePtr& selectTile)
{
    setMouseEnabled(false);
    setMouseChildren(false);
    m_waitsForNothing = swapTiles.empty() && dragTiles.empty() && !selectTile;

    if (m_waitsForNothing) {
        m_blocker = std::make_shared<runtime::Sprite>();
        m_blocker->graphics().beginFill(0x000000, 0.01);
        m_blocker->graphics().drawRect(0, 0, BLOCKER_WIDTH, BLOCKER_HEIGHT);
        m_blocker->graphics().endFill();
        addChild(m_blocker);
        // The whole display is one tap target: the catcher and the bubbles alike.
        setMouseEnabled(true);
        m_tapListener = addEventListener(runtime::MouseEvent::CLICK, [this](runtime::Event&) { onTap(); });
        UIManager::getInstance().setCursor(QStringLiteral("ArrowCursor"));
    }

    m_bubbleContainer = std::make_shared<runtime::Sprite>();
    m_bubbleContainer->setMouseEnabled(false);
    addChild(m_bubbleContainer);
    for (const TilePtr& tile : tiles) {
        if (!tile)
            continue;
        const runtime::Point at = tile->getAbsolutePosition();
        if (!std::isfinite(at.x()) || !std::isfinite(at.y())) {
            qCWarning(lcTutorialMessage) << "tutorial tile is not on the board; its bubble is left out";
            continue;
        }
        auto bubble = std::make_shared<TutorialBubble>(message, m_waitsForNothing);
        // A bubble over a tile near the top of the screen would reach above it and lose its
        // first lines: it hangs below the tile instead, pointing up at the tile's centre.
        if (at.y() + BUBBLE_DROP + bubble->boxTop() - SCREEN_MARGIN < AppContext::screenRect().top()) {
            bubble->pointUp();
            bubble->setPosition(at.x(), at.y());
        } else {
            bubble->setPosition(at.x(), at.y() + BUBBLE_DROP);
        }
        m_bubbleContainer->addChild(bubble);
        m_bubbles.push_back(bubble);
    }
    show();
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
        removeEventListener(m_tapListener);
        m_tapListener = 0;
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
