#include "flumora/utils/FilterUtil.h"
#include "vozevozeruvu/display/Asset.h"
#include "vozevozeruvu/display/BitmapLibraryManager.h"
#include <QHash>
#include <QLoggingCategory>
#include <algorithm>
#include <utility>
#include <unordered_map>

Q_LOGGING_CATEGORY(lcFilterUtil, "flumora.filters")

namespace flumora {

namespace {

// One record per asset (assets are catalogue constants, so their address is their identity).
std::unordered_map<const vozevozeruvu::Asset*, QHash<QString, FilteredBitmapDataPtr>>& filteredCache()
{
    static std::unordered_map<const vozevozeruvu::Asset*, QHash<QString, FilteredBitmapDataPtr>> cache;
    return cache;
}

// An empty label (no text) has no size; a 1-pixel transparent picture keeps the rest of the bake
// well defined instead of working on a null image.
int pictureSide(double length)
{
    return std::max(1, static_cast<int>(length));
}

} // namespace

FilteredBitmapDataPtr FilterUtil::getFilteredDisplayObject(const runtime::DisplayObject& source,
                                                           const runtime::BitmapFilter& filter, bool smoothing,
                                                           double scale)
{
    const int width = pictureSide(source.width());
    const int height = pictureSide(source.height());

    auto picture = std::make_shared<runtime::BitmapData>(pictureSide(source.width() * scale),
                                                         pictureSide(source.height() * scale), true, 0);
    picture->draw(source, runtime::Matrix::fromScale(scale, scale), nullptr, nullptr, smoothing);

    if (scale != 1) {
        // Drawn large and shrunk back: the edges of text come out smoother than a direct draw.
        auto shrunk = std::make_shared<runtime::BitmapData>(width, height, true, 0);
        shrunk->draw(*picture, runtime::Matrix::fromScale(1 / scale, 1 / scale), nullptr, nullptr, smoothing);
        picture->dispose();
        picture = shrunk;
    }

    FilteredBitmapDataPtr result = bake(*picture, filter);
    picture->dispose();
    return result;
}

FilteredBitmapDataPtr FilterUtil::getFilteredDisplayObject(const runtime::BitmapData& source,
                                                           const runtime::BitmapFilter& filter, bool, double)
{
    std::shared_ptr<runtime::BitmapData> picture = source.clone();
    FilteredBitmapDataPtr result = bake(*picture, filter);
    picture->dispose();
    return result;
}

FilteredBitmapDataPtr FilterUtil::bakeLabel(const runtime::DisplayObject& source, const runtime::BitmapFilter& outline,
                                            const runtime::BitmapFilter& shadow, runtime::Rect* textRect)
{
    const FilteredBitmapDataPtr outlined = getFilteredDisplayObject(source, outline, true, 2);
    if (textRect)
        *textRect = outlined->interactiveRect();
    FilteredBitmapDataPtr baked = getFilteredDisplayObject(*outlined, shadow, true, 2);
    outlined->dispose();
    return baked;
}

FilteredBitmapDataPtr FilterUtil::getFilteredBitmap(const vozevozeruvu::Asset& asset,
                                                    const runtime::BitmapFilter& filter, const QString& key)
{
    runtime::BitmapDataPtr picture = vozevozeruvu::BitmapLibraryManager::getBitmapData(asset);
    auto& record = filteredCache()[&asset];
    if (auto found = record.constFind(key); found != record.constEnd())
        return found.value();

    if (!picture || picture->isDisposed() || picture->image().isNull()) {
        // Not cached, so a later call can still succeed once the picture loads.
        qCWarning(lcFilterUtil) << "no picture for asset" << asset.name << "- baking an empty one for key" << key;
        runtime::BitmapData empty(1, 1, true, 0);
        return bake(empty, filter);
    }

    // The shared picture is only read here: it is neither copied nor changed. When the window's
    // scale changes it is drawn again first (it was made first), and then this bake of it.
    FilteredBitmapDataPtr result = bake(*picture, filter);
    result->setRecipe([picture, tint = runtime::FilterPtr(filter.clone())] { return bake(*picture, *tint); });
    record.insert(key, result);
    return result;
}

runtime::TweenVars& FilterUtil::cleanFilters(runtime::TweenVars& vars)
{
    vars.blurFilter.reset();
    vars.glowFilter.reset();
    return vars;
}

runtime::TweenVars FilterUtil::cleanFilters(runtime::TweenVars&& vars)
{
    cleanFilters(vars);
    return std::move(vars);
}

FilteredBitmapDataPtr FilterUtil::bake(const runtime::BitmapData& picture, const runtime::BitmapFilter& filter)
{
    // The filter's area on the picture: the picture's rectangle grown by the filter's reach, so its
    // x and y are zero or negative.
    const QRect area = picture.generateFilterRect(picture.rect(), filter);
    const QPoint offset(-area.x(), -area.y());
    auto result = std::make_shared<FilteredBitmapData>(
        runtime::Rect(offset.x(), offset.y(), picture.width(), picture.height()), area.width(), area.height(), true, 0);
    result->applyFilter(picture, picture.rect(), offset, filter);
    return result;
}

} // namespace flumora
