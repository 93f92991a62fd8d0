#include "flumora/display/MatchLevelPreview.h"
#include "flumora/display/FontLibrary.h"
#include "flumora/display/entities/Tile.h"
#include "flumora/level/LevelModel.h"
#include "runtime/Filters.h"
#include "runtime/Tween.h"
#include "vozevozeruvu/display/TextFactory.h"
#include <algorithm>
#include <cmath>

namespace flumora {

namespace {

constexpr double TITLE_SIZE = 24;
constexpr std::uint32_t TITLE_COLOR = 0xEAEAEA;

// The dark outline of the house style, a little wider here: it keeps the light title and the
// small grid readable on the bright backgrounds too.
std::shared_ptr<runtime::GlowFilter> outline()
{
    return std::make_shared<runtime::GlowFilter>(0x000040, 1, 8, 8, 16, 1);
}

} // namespace

MatchLevelPreview::MatchLevelPreview(std::shared_ptr<LevelModel> goal, const runtime::Rect& rect, bool mirror)
    : model(std::move(goal)), m_rect(rect), m_mirrorMode(mirror)
{
    setAlpha(0);
    setFilters({outline()});
    const QString text = mirror ? QStringLiteral("MIRROR THIS:") : QStringLiteral("MATCH THIS:");
    const QString html = vozevozeruvu::TextFactory::getHtmlText(text, TITLE_SIZE, TITLE_COLOR, true, false,
                                                                 QString(FontLibrary::neuropol), QStringLiteral("center"));
    txtTitle = vozevozeruvu::TextFactory::createTextField(html, TITLE_SIZE, TITLE_COLOR);
    txtTitle->setPosition(TITLE_POSITION.x(), TITLE_POSITION.y());
    addChild(txtTitle);
    gridSprite = std::make_shared<runtime::Sprite>();
    gridSprite->setMouseEnabled(false);
    gridSprite->setMouseChildren(false);
    addChild(gridSprite);
}

void MatchLevelPreview::update()
{
    while (gridSprite->numChildren() > 0)
        gridSprite->removeChildAt(0);
    gridSprite->setFilters({});
    gridSprite->setScaleX(1);
    if (!model || model->rows == 0 || model->cols == 0)
        return;

    const unsigned rows = model->rows;
    const unsigned cols = model->cols;
    const double side = std::floor(std::min({m_rect.width() / cols, m_rect.height() / rows, MAX_TILE_RECT.width()}));
    for (const auto& row : model->tiles) {
        for (const TilePtr& tile : row) {
            if (!tile)
                continue;
            tile->setRect(runtime::Rect(0, 0, side, side));
            // The signs' words read the right way, though the grid is drawn mirrored.
            tile->setSignMirrored(m_mirrorMode);
            gridSprite->addChild(tile);
            tile->setPosition(side * tile->gridPosition.x(), side * tile->gridPosition.y());
        }
    }
    double x = (m_rect.width() - side * cols) / 2 + m_rect.x();
    const double y = (m_rect.height() - side * rows) / 2 + m_rect.y();
    if (m_mirrorMode) {
        // Flipped about its own middle, so the mirrored grid covers the same place.
        gridSprite->setScaleX(-1);
        x += side * cols;
    }
    gridSprite->setPosition(x, y);
    // The title stands just above the grid: a sign on the top row keeps below it.
    Tile::keepSignsClearOf(model->allTiles(), {txtTitle->getBounds(this)}, *this);
}

void MatchLevelPreview::setColorBlindMode(bool on)
{
    if (!model)
        return;
    for (const TilePtr& tile : model->allTiles())
        tile->setColorBlindMode(on);
}

void MatchLevelPreview::show()
{
    runtime::Tween::killTweensOf(static_cast<runtime::DisplayObject*>(this));
    setAlpha(0);
    runtime::TweenVars in;
    in.alpha = 1;
    in.delay = SHOW_DELAY;
    runtime::Tween::to(sharedFromThis(), FADE_SECONDS, in);
}

void MatchLevelPreview::hide()
{
    runtime::Tween::killTweensOf(static_cast<runtime::DisplayObject*>(this));
    runtime::TweenVars out;
    out.alpha = 0;
    runtime::Tween::to(sharedFromThis(), FADE_SECONDS, out);
}

} // namespace flumora
