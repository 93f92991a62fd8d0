/*
 * Bakes a line of text into a picture and shows it through a window that step moves on each frame.
 * bakeAhead fills a static table keyed by text; the constructor clones an entry found there and
 * otherwise bakes its own. Each ticker therefore has its own picture, which shutdown disposes of
 * without touching the table.
 */
#include "flumora/display/ui/TextTicker.h"
#include "flumora/display/FontLibrary.h"
#include "flumora/utils/FilterUtil.h"
#include "vozevozeruvu/display/TextFactory.h"
#include <QHash>

namespace flumora {

const runtime::GlowFilter TextTicker::STROKE_FILTER(0x050D2B, 1, 4, 4, 16, 1);
const runtime::DropShadowFilter TextTicker::SHADOW_FILTER(4, 0, 0x000000, 0.5, 16, 16, 1, 1);

namespace {

FilteredBitmapDataPtr bake(const QString& text)
{
    auto field = vozevozeruvu::TextFactory::createTextField(
        vozevozeruvu::TextFactory::getHtmlText(text, TextTicker::TEXT_SIZE, 0xFFFFFF, true, false,
                                               QString(FontLibrary::neuropol), QStringLiteral("right")),
        TextTicker::TEXT_SIZE, 0xFFFFFF, true, false);
    return FilterUtil::bakeLabel(*field, TextTicker::STROKE_FILTER, TextTicker::SHADOW_FILTER);
}

// Baked again, as sharp, when the window's scale changes (a copy keeps the recipe).
runtime::BitmapDataPtr bakeKept(const QString& text)
{
    // The text is captured by value because the recipe can run again long after this call has
    // returned.
    return runtime::BitmapData::withRecipe([text] { return bake(text); });
}

// The lines baked ahead, by text. Never shown themselves: tickers show copies, which they dispose.
QHash<QString, runtime::BitmapDataPtr>& bakedAhead()
{
    static QHash<QString, runtime::BitmapDataPtr> lines;
    return lines;
}

} // namespace

void TextTicker::bakeAhead(const QString& text)
{
    if (!bakedAhead().contains(text))
        bakedAhead().insert(text, bakeKept(text));
}

TextTicker::TextTicker(double width, const QString& text)
{
    // For a text that isn't in the table, value() returns a null pointer, which selects the fresh
    // bake below.
    const runtime::BitmapDataPtr kept = bakedAhead().value(text);
    const runtime::BitmapDataPtr baked = kept ? kept->clone() : bakeKept(text);

    m_bmpInfo = std::make_shared<runtime::Bitmap>(baked, true, true);
    m_window = runtime::Rect(0, 0, width, baked->height());
    m_bmpInfo->setScrollRect(m_window);
    addChild(m_bmpInfo);

    setMouseEnabled(false);
    setMouseChildren(false);
    m_frame = listen(runtime::Event::ENTER_FRAME, [this](runtime::Event&) { step(); });
}

TextTicker::~TextTicker() = default;

void TextTicker::step()
{
    if (!m_bmpInfo || !m_bmpInfo->bitmapData())
        return;
    m_window.translate(1, 0);
    // A picture 500 wide in a window of 200 scrolls from x 0 to 299 and returns to 0 on reaching
    // 300. A picture no wider than the window is reset on each frame, so it stands still.
    if (m_window.x() >= m_bmpInfo->bitmapData()->width() - m_window.width())
        m_window.moveLeft(0);
    m_bmpInfo->setScrollRect(m_window);
}

void TextTicker::setText(const QString&)
{
}

void TextTicker::shutdown()
{
    // The frame listener goes first, so no further step is triggered while the picture is taken
    // down.
    m_frame.reset();
    if (m_bmpInfo) {
        removeChild(m_bmpInfo.get());
        if (m_bmpInfo->bitmapData())
            m_bmpInfo->bitmapData()->dispose();
        m_bmpInfo.reset();
    }
}

} // namespace flumora
