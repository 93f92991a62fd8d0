#include "flumora/display/entities/TutorialBubble.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/FontLibrary.h"
#include "flumora/utils/FilterUtil.h"
#include "flumora/utils/HtmlSanitizer.h"
#include "runtime/Shape.h"
#include "runtime/Tween.h"
#include "vozevozeruvu/display/TextFactory.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include <algorithm>
#include <cmath>
#include <deque>

namespace flumora {

using vozevozeruvu::TextFactory;

namespace {
constexpr double WIDE_FIELD = 230;
constexpr double NARROW_FIELD = 160;
constexpr double WIDE_BUBBLE = 250;
constexpr double NARROW_BUBBLE = 180;
constexpr double FIELD_HEIGHT = 500;
constexpr double CORNER = 35;
// The text field's margin on each side of its text.
constexpr double GUTTER = 2;
// Texts about the whirl sit over a pointer that needs the bubble moved aside.
constexpr double WHIRL_SHIFT = 26;
// How far below the box's top edge the pointer's base may start at the highest.
constexpr double POINTER_INSET = 2;
// Half the base of a sideways pointer at the least.
constexpr double SIDE_POINTER_HALF = 8;

bool mentionsWhirl(const QString& text)
{
    return text.contains(QLatin1String("whirl"));
}

// Boxes baked ahead of their bubbles, oldest first: a level's first tutorial step needs one or
// two, and the levels warmed ahead are few.
constexpr std::size_t BOXES_KEPT = 6;
struct BoxAhead {
    double width;
    double height;
    TutorialBubble::Pointing pointing;
    FilteredBitmapDataPtr baked;
};
std::deque<BoxAhead>& boxesBakedAhead()
{
    static std::deque<BoxAhead> boxes;
    return boxes;
}

FilteredBitmapDataPtr takeBoxAhead(double w, double h, TutorialBubble::Pointing pointing)
{
    auto& boxes = boxesBakedAhead();
    for (auto it = boxes.begin(); it != boxes.end(); ++it)
        if (it->width == w && it->height == h && it->pointing == pointing) {
            FilteredBitmapDataPtr baked = std::move(it->baked);
            boxes.erase(it);
            if (baked && !baked->isDisposed())
                return baked;
            return nullptr;
        }
    return nullptr;
}
} // namespace

const runtime::BevelFilter TutorialBubble::BEVEL_FILTER(4, 45, 0xFFFFFF, 1, 0x303049, 0.9, 4, 4, 1, 3);
const runtime::GlowFilter TutorialBubble::STROKE_FILTER(0x000000, 1, 4, 4, 16, 1);

QString TutorialBubble::rewriteClicks(const QString& text)
{
    QString out = text;
    out.replace(QLatin1String("click"), QLatin1String("touch"), Qt::CaseSensitive);
    out.replace(QLatin1String("Click"), QLatin1String("Touch"), Qt::CaseSensitive);
    return out;
}

TutorialBubble::TutorialBubble(const QString& text, bool isTap, bool narrow) : m_isTap(isTap)
{
    setMouseEnabled(false);
    setMouseChildren(false);

    const QString safe = HtmlSanitizer::sanitize(text, TEXT_SIZE);
    m_narrow = narrow || mentionsWhirl(safe);
    m_text = rewriteClicks(safe);

    const QString face = QString(FontLibrary::helvetica);
    m_field = TextFactory::createTextField(m_text, TEXT_SIZE, 0x000000, false);
    m_field->setAutoSize(runtime::TextField::AutoSize::None);
    m_field->setWidth(m_narrow ? NARROW_FIELD : WIDE_FIELD);
    m_field->setHeight(FIELD_HEIGHT);
    m_field->setMultiline(true);
    m_field->setWordWrap(true);
    m_field->setSelectable(false);
    m_field->setMouseEnabled(false);

    QString whole = m_text;
    if (m_isTap)
        whole += TextFactory::getHtmlText(QStringLiteral("<br><br>Touch to continue"), TEXT_SIZE, CONTINUE_COLOR, false,
                                          false, face, QStringLiteral("center"));
    m_field->setHtmlText(TextFactory::getHtmlText(whole, TEXT_SIZE, 0x000000, false, false, face, QStringLiteral("center")));

    const double textWidth = m_field->textWidth();
    // The field shows no more than its own height of text: a longer text must not make the baked
    // bubble (whose pointer widens with its height) any larger.
    const double textHeight = std::min(m_field->textHeight(), FIELD_HEIGHT);
    // The lines are centred in the whole field, which is wider than a short text: shift by the
    // spare width so every text sits where a text filling the field would.
    const double spare = m_field->fieldWidth() - 2 * GUTTER - textWidth;
    m_field->setPosition(std::floor(-textWidth / 2 - 10 - spare / 2), std::floor(-textHeight / 2));

    m_width = m_narrow ? NARROW_BUBBLE : WIDE_BUBBLE;
    m_height = textHeight + 25;

    m_inner = std::make_shared<runtime::Sprite>();
    m_inner->setMouseEnabled(false);
    m_inner->setMouseChildren(false);
    bake();
    m_inner->addChild(m_field);
    const runtime::Point at = innerPositionFor(m_pointing);
    m_inner->setPosition(at.x(), at.y());
    m_field->setCacheAsBitmap(true);
    addChild(m_inner);
}

TutorialBubble::~TutorialBubble() = default;

void TutorialBubble::bakeAhead(const QString& text, bool isTap, bool narrow)
{
    const auto bubble = std::make_shared<TutorialBubble>(text, isTap, narrow);
    auto& boxes = boxesBakedAhead();
    boxes.push_back({bubble->m_width, bubble->m_height, bubble->m_pointing, std::move(bubble->m_baked)});
    bubble->shutdown();
    while (boxes.size() > BOXES_KEPT) {
        if (boxes.front().baked)
            boxes.front().baked->dispose();
        boxes.pop_front();
    }
}

int TutorialBubble::boxesAhead()
{
    return static_cast<int>(boxesBakedAhead().size());
}

void TutorialBubble::dropBoxesAhead()
{
    auto& boxes = boxesBakedAhead();
    for (const BoxAhead& box : boxes)
        if (box.baked)
            box.baked->dispose();
    boxes.clear();
}

void TutorialBubble::bake()
{
    runtime::Rect bounds;
    m_baked = takeBoxAhead(m_width, m_height, m_pointing);
    if (m_baked)
        bounds = boxBounds(m_width, m_height, m_pointing);
    else
        m_baked = bakeBox(m_width, m_height, m_pointing, &bounds);
    // Baked again, as sharp, when the window's scale changes.
    m_baked->setRecipe([w = m_width, h = m_height, pointing = m_pointing] { return bakeBox(w, h, pointing, nullptr); });

    m_picture = std::make_shared<runtime::Bitmap>(m_baked, true, true);
    m_picture->setPosition(bounds.x(), bounds.y());
    m_inner->addChild(m_picture);
}

void TutorialBubble::drawBox(runtime::Shape& shape, double w, double h, Pointing pointing)
{
    auto& g = shape.graphics();
    g.beginFill(BUBBLE_COLOR, 1);
    g.drawRoundRect(-w / 2, -h / 2, w, h, CORNER, CORNER);
    g.endFill();
    g.beginFill(BUBBLE_COLOR, 1);
    if (pointing == Pointing::Down || pointing == Pointing::Up) {
        // The pointer's base reaches a quarter width up into the box; a one-line box is
        // shallower than that, so the base stops just inside its top edge instead of poking out
        // above it.
        const double flip = pointing == Pointing::Up ? -1 : 1;
        const double tipY = flip * (h / 2 + w / 4);
        const double baseY = flip * std::max(h / 2 - w / 4, -h / 2 + POINTER_INSET);
        g.moveTo(0, tipY);
        g.lineTo(-h / 10, baseY);
        g.lineTo(h / 10, baseY);
        g.lineTo(0, tipY);
    } else {
        // Sideways the pointer is as long, its base a quarter width into the box.
        const double flip = pointing == Pointing::Left ? -1 : 1;
        const double half = std::max(h / 10, SIDE_POINTER_HALF);
        g.moveTo(flip * (w / 2 + w / 4), 0);
        g.lineTo(flip * (w / 2 - w / 4), -half);
        g.lineTo(flip * (w / 2 - w / 4), half);
        g.lineTo(flip * (w / 2 + w / 4), 0);
    }
    g.endFill();
}

runtime::Rect TutorialBubble::boxBounds(double w, double h, Pointing pointing)
{
    runtime::Shape shape;
    drawBox(shape, w, h, pointing);
    return shape.getBounds(&shape);
}

FilteredBitmapDataPtr TutorialBubble::bakeBox(double w, double h, Pointing pointing, runtime::Rect* boundsOut)
{
    runtime::Shape shape;
    drawBox(shape, w, h, pointing);
    const runtime::Rect bounds = shape.getBounds(&shape);
    runtime::BitmapData drawn(std::max(1, static_cast<int>(std::ceil(bounds.width()))),
                              std::max(1, static_cast<int>(std::ceil(bounds.height()))), true, 0);
    drawn.draw(shape, runtime::Matrix::fromTranslate(-bounds.x(), -bounds.y()), nullptr, nullptr, true);

    FilteredBitmapDataPtr beveled = FilterUtil::getFilteredDisplayObject(drawn, BEVEL_FILTER, true);
    FilteredBitmapDataPtr baked = FilterUtil::getFilteredDisplayObject(*beveled, STROKE_FILTER, true);
    beveled->dispose();
    drawn.dispose();
    if (boundsOut)
        *boundsOut = bounds;
    return baked;
}

runtime::Point TutorialBubble::innerPositionFor(Pointing pointing) const
{
    // Texts about the whirl move the whole bubble aside, pointer and all.
    const double shift = mentionsWhirl(m_text) ? -WHIRL_SHIFT : 0;
    const double reach = m_width / 2 + m_width / 4;
    switch (pointing) {
    case Pointing::Up:
        return {shift, m_height / 2 + m_width / 4};
    case Pointing::Left:
        return {shift + reach, 0};
    case Pointing::Right:
        return {shift - reach, 0};
    case Pointing::Down:
        break;
    }
    // The tip ends about 0.27 of the box's height above the origin.
    return {shift, -m_height / 1.3 - m_width / 4};
}

runtime::Rect TutorialBubble::boxRectFor(Pointing pointing) const
{
    const runtime::Point at = innerPositionFor(pointing);
    const double outline = STROKE_FILTER.blurX / 2;
    return runtime::Rect(at.x() - m_width / 2, at.y() - m_height / 2, m_width, m_height)
        .adjusted(-outline, -outline, outline, outline);
}

runtime::Point TutorialBubble::tipFor(Pointing pointing) const
{
    // Every pointer but the usual one ends on the origin (less the whirl's shift).
    const runtime::Point up = innerPositionFor(Pointing::Up);
    if (pointing != Pointing::Down)
        return {up.x(), 0};
    const runtime::Point at = innerPositionFor(pointing);
    return {at.x(), at.y() + m_height / 2 + m_width / 4};
}

void TutorialBubble::point(Pointing pointing)
{
    if (m_pointing == pointing || !m_inner)
        return;
    m_pointing = pointing;
    m_inner->removeChild(m_picture.get());
    if (m_baked)
        m_baked->dispose();
    bake();
    // bake() adds the picture on top: it goes back under the text.
    m_inner->setChildIndex(m_picture.get(), 0);
    const runtime::Point at = innerPositionFor(m_pointing);
    m_inner->setPosition(at.x(), at.y());
}

void TutorialBubble::show()
{
    runtime::TweenVars grow;
    grow.scaleX = 0;
    grow.scaleY = 0;
    grow.delay = 0.2;
    grow.ease = runtime::Ease::backOut();
    runtime::Tween::from(sharedFromThis(), 0.6, grow);
    vozevozeruvu::SoundManager::getInstance().playSoundDelayed(AssetLibrary::PopTwoSound, 0.2);
}

void TutorialBubble::shutdown()
{
    runtime::Tween::killTweensOf(this);
    if (m_inner)
        runtime::Tween::killTweensOf(m_inner.get());
    if (m_baked) {
        m_baked->dispose();
        m_baked.reset();
    }
    setFilters({});
    if (m_inner) {
        removeChild(m_inner.get());
        m_inner.reset();
    }
}

} // namespace flumora
