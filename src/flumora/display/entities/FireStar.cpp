/*
 * Makes a small glowing spark that spins, grows and fades out by itself. Drawing the glow is done
 * once for each colour: pictureFor keeps the result in a table, and later sparks of that colour
 * show the same picture. create is the way in, as it also starts the animation.
 */
#include "flumora/display/entities/FireStar.h"
#include "runtime/Filters.h"
#include "runtime/Random.h"
#include "runtime/Shape.h"
#include "runtime/Tween.h"
#include "flumora/utils/FilterUtil.h"
#include <QHash>

namespace flumora {

namespace {

constexpr double SPARK_SIDE = 3;

QHash<QString, runtime::BitmapDataPtr>& pictures()
{
    static QHash<QString, runtime::BitmapDataPtr> table;
    return table;
}

} // namespace

QString FireStar::keyFor(std::uint32_t color)
{
    // The number is written in decimal, so 0xFF0000 gives "c_16711680".
    return QStringLiteral("c_") + QString::number(color);
}

runtime::BitmapDataPtr FireStar::pictureFor(std::uint32_t color)
{
    const QString key = keyFor(color);
    auto& table = pictures();
    if (auto found = table.constFind(key); found != table.constEnd())
        return found.value();
    // Baked again, as sharp, when the window's scale changes.
    runtime::BitmapDataPtr picture = runtime::BitmapData::withRecipe([color] {
        runtime::Shape square;
        square.graphics().beginFill(0xFFFFFF, 1);
        square.graphics().drawRect(0, 0, SPARK_SIDE, SPARK_SIDE);
        square.graphics().endFill();
        const runtime::GlowFilter glow(color, 1, 6, 6, 2, 1);
        return FilterUtil::getFilteredDisplayObject(square, glow);
    });
    table.insert(key, picture);
    // Shared by all sparks of this colour, so no single spark may change or dispose of it.
    return picture;
}

FireStar::FireStar(std::uint32_t color)
{
    runtime::BitmapDataPtr data = pictureFor(color);
    m_picture = std::make_shared<runtime::Bitmap>(data);
    // Centres the picture on the spark's origin, so that it spins and grows about its middle. A
    // width of 15 gives -7.5.
    m_picture->setPosition(-data->width() / 2.0, -data->height() / 2.0);
    addChild(m_picture);
}

std::shared_ptr<FireStar> FireStar::create(std::uint32_t color)
{
    std::shared_ptr<FireStar> star(new FireStar(color));
    runtime::TweenVars vars;
    vars.scaleX = 1.2;
    vars.scaleY = 1.2;
    vars.alpha = 0;
    vars.rotation = 720;
    // This easing runs past its target before settling, so the scale briefly exceeds 1.2.
    vars.ease = runtime::Ease::backOut();
    runtime::DisplayObject* self = star.get();
    vars.onComplete = [self] {
        // A tween runs only while its target lives, so the spark is still there.
        self->setFilters({});
        runtime::Tween::killTweensOf(self);
    };
    // Started here and not in the constructor, because the tween needs a shared pointer to the
    // spark.
    runtime::Tween::to(star, runtime::Random::range(2, 4), std::move(vars));
    return star;
}

} // namespace flumora
