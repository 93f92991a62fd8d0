/*
 * Shows a level's title and description as baked bitmaps that fly in, stand and fly out, then
 * releases them and announces the end. One queue, shared by the whole program, holds pairs baked
 * ahead; show() takes a matching pair out of it or bakes a new one, so a pair belongs either to
 * the queue or to the banner that shows it. The description's fly-out tween ends a banner through
 * onComplete(), and shutdown() ends it early by completing the same tweens. m_ending tells
 * shutdown() which of its two passes to run: finish the motions, or release the pictures.
 */
#include "flumora/display/LevelInfoScreen.h"
#include "flumora/AppContext.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/BakedText.h"
#include "flumora/events/UIEvent.h"
#include "runtime/Tween.h"
#include "flumora/utils/FilterUtil.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include <algorithm>
#include <cmath>
#include <deque>

namespace flumora {

const runtime::GlowFilter LevelInfoScreen::STROKE_FILTER(0x050D2B, 1, 8, 8, 16, 1);
const runtime::DropShadowFilter LevelInfoScreen::SHADOW_FILTER(4, 0, 0x000000, 0.5, 16, 16, 1, 1);

namespace {

constexpr double TITLE_SIZE = 48;
constexpr double DESCRIPTION_SIZE = 24;
constexpr double FLY_IN_SECONDS = 1;
constexpr double FLY_OUT_SECONDS = 0.8;
constexpr double SECOND_SOUND_AT = 4.3;

// The two lines of a banner, baked.
struct Lines {
    runtime::BitmapPtr title;
    runtime::BitmapPtr description;
    double titleTextWidth = 0;
};

// Level texts come from files: they are shown as they read, never as markup.
Lines bakeLines(const QString& title, const QString& description)
{
    // Only the title's text width is kept, because show() needs it to work out where the title
    // flies to.
    Lines lines;
    lines.title = BakedText::make(title.toHtmlEscaped(), TITLE_SIZE, LevelInfoScreen::TEXT_COLOR,
                                  LevelInfoScreen::STROKE_FILTER, LevelInfoScreen::SHADOW_FILTER, {},
                                  &lines.titleTextWidth);
    lines.description = BakedText::make(description.toHtmlEscaped(), DESCRIPTION_SIZE, LevelInfoScreen::TEXT_COLOR,
                                        LevelInfoScreen::STROKE_FILTER, LevelInfoScreen::SHADOW_FILTER);
    return lines;
}

// Frees the pixels but takes nothing off a display list, so it is meant for lines that no banner
// shows. Null bitmaps and bitmaps without data are skipped.
void disposeLines(const Lines& lines)
{
    for (const runtime::BitmapPtr& bmp : {lines.title, lines.description})
        if (bmp && bmp->bitmapData())
            bmp->bitmapData()->dispose();
}

// Banners baked ahead, oldest first: the levels warmed ahead are few.
constexpr std::size_t BANNERS_KEPT = 4;
struct BannerAhead {
    QString title;
    QString description;
    Lines lines;
};
// Built at the first call and kept until the program ends.
std::deque<BannerAhead>& bannersBakedAhead()
{
    static std::deque<BannerAhead> banners;
    return banners;
}

bool intact(const runtime::BitmapPtr& bmp)
{
    return bmp && bmp->bitmapData() && !bmp->bitmapData()->isDisposed();
}

// A matching entry leaves the queue whether or not its pictures can still be used, so no pair is
// handed out twice. If the same texts were baked twice, the older pair goes first.
Lines takeOrBake(const QString& title, const QString& description)
{
    auto& banners = bannersBakedAhead();
    for (auto it = banners.begin(); it != banners.end(); ++it)
        if (it->title == title && it->description == description) {
            // Copied before the erase, which destroys the entry and invalidates the iterator.
            const Lines lines = it->lines;
            banners.erase(it);
            if (intact(lines.title) && intact(lines.description))
                return lines;
            // One of the two pictures has lost its pixels: the other is freed as well and both
            // lines are baked afresh below. The loop must stop here, since its iterator is gone.
            disposeLines(lines);
            break;
        }
    return bakeLines(title, description);
}

} // namespace

void LevelInfoScreen::bakeAhead(const QString& title, const QString& description)
{
    auto& banners = bannersBakedAhead();
    banners.push_back({title, description, bakeLines(title, description)});
    // The new banner is already in the queue, so a fifth one pushes out the oldest and frees its
    // pixels.
    while (banners.size() > BANNERS_KEPT) {
        disposeLines(banners.front().lines);
        banners.pop_front();
    }
}

bool LevelInfoScreen::isBakedAhead(const QString& title, const QString& description)
{
    const auto& banners = bannersBakedAhead();
    return std::any_of(banners.begin(), banners.end(),
                       [&](const BannerAhead& b) { return b.title == title && b.description == description; });
}

int LevelInfoScreen::bannersAhead()
{
    return static_cast<int>(bannersBakedAhead().size());
}

// A banner on display is not touched: its lines left the queue when show() took them.
void LevelInfoScreen::dropBakedAhead()
{
    auto& banners = bannersBakedAhead();
    for (const BannerAhead& b : banners)
        disposeLines(b.lines);
    banners.clear();
}

LevelInfoScreen::LevelInfoScreen()
{
    setMouseEnabled(false);
    setMouseChildren(false);
}

LevelInfoScreen::~LevelInfoScreen()
{
    // The waiting sounds are keyed by this object's address, so they must not outlive it.
    runtime::Tween::killDelayedCallsTo(this);
}

double LevelInfoScreen::show(const QString& title, const QString& description, double delay)
{
    shutdown();
    // A listener of the old banner's end may have started one of its own; this call wins.
    shutdown();

    const runtime::Rect& screen = AppContext::screenRect();
    const double centre = std::floor(screen.width() / 2) + screen.left();

    const Lines lines = takeOrBake(title, description);
    const double titleTextWidth = lines.titleTextWidth;
    m_bmpTitle = lines.title;
    m_bmpDescription = lines.description;
    addChild(m_bmpTitle);
    addChild(m_bmpDescription);

    // The lines overlap by three tenths of the title's height: on a screen 600 high with a title
    // 80 high, the title rests at y 200 and the description at 200 + 56 = 256.
    m_bmpTitle->setY(std::floor(screen.height() / 3));
    m_bmpDescription->setY(m_bmpTitle->y() + std::floor(0.7 * m_bmpTitle->height()));
    m_bmpTitle->setX(centre - m_bmpTitle->width() / 2);
    m_bmpDescription->setX(centre - m_bmpDescription->width() / 2);

    // The sounds are delayed calls of the banner, so a banner ended early stays silent.
    auto& sound = vozevozeruvu::SoundManager::getInstance();
    if (delay > 0)
        runtime::Tween::delayedCall(delay, [] {
            vozevozeruvu::SoundManager::getInstance().playSound(AssetLibrary::SwapOneSound);
        }, this);
    else
        sound.playSound(AssetLibrary::SwapOneSound);
    // The lines start to leave at delay + 4, so this sound comes 0.3 seconds into the fly-out.
    runtime::Tween::delayedCall(delay + SECOND_SOUND_AT, [] {
        vozevozeruvu::SoundManager::getInstance().playSound(AssetLibrary::SwapTwoSound);
    }, this);

    // Fly in: both lines wait outside the screen through the delay.
    runtime::TweenVars titleIn;
    titleIn.y = -100;
    titleIn.delay = delay;
    titleIn.ease = runtime::Ease::strongOut();
    // A from() tween ends at the value the bitmap has now, so the resting places must be set
    // before this call.
    runtime::Tween::from(m_bmpTitle, FLY_IN_SECONDS, FilterUtil::cleanFilters(std::move(titleIn)));
    runtime::TweenVars descriptionIn;
    descriptionIn.y = screen.bottom() + 25;
    descriptionIn.delay = delay;
    descriptionIn.ease = runtime::Ease::strongOut();
    runtime::Tween::from(m_bmpDescription, FLY_IN_SECONDS, FilterUtil::cleanFilters(std::move(descriptionIn)));

    // Fly out after standing. The title goes to minus its text's width from the design origin,
    // so only its outline margin is left right of x 0 when it disappears.
    const double outAt = delay + FLY_IN_SECONDS + TITLE_DURATION;
    runtime::TweenVars titleOut;
    titleOut.x = -titleTextWidth;
    // With a delay of 2 the fly-out starts at 2 + 1 + 3 = 6 and ends at 6.8, which is also the
    // value returned below.
    titleOut.delay = outAt;
    titleOut.ease = runtime::Ease::backIn();
    // Only hides the title; ending the banner is left to the description's callback, so it happens
    // in one place.
    titleOut.onComplete = [weak = std::weak_ptr<runtime::Bitmap>(m_bmpTitle)] {
        if (auto bmp = weak.lock())
            bmp->setVisible(false);
    };
    runtime::Tween::to(m_bmpTitle, FLY_OUT_SECONDS, FilterUtil::cleanFilters(std::move(titleOut)));
    runtime::TweenVars descriptionOut;
    descriptionOut.x = screen.right();
    descriptionOut.delay = outAt;
    descriptionOut.ease = runtime::Ease::backIn();
    descriptionOut.onComplete = [this, weak = std::weak_ptr<runtime::Bitmap>(m_bmpDescription)] {
        // The comparison keeps the callback of an earlier description from ending a banner that
        // has since replaced it.
        auto bmp = weak.lock();
        if (!bmp || bmp != m_bmpDescription)
            return;
        bmp->setVisible(false);
        onComplete();
    };
    runtime::Tween::to(m_bmpDescription, FLY_OUT_SECONDS, FilterUtil::cleanFilters(std::move(descriptionOut)));

    return delay + TITLE_DURATION + FLY_OUT_SECONDS + FLY_IN_SECONDS;
}

void LevelInfoScreen::shutdown()
{
    if (!m_bmpTitle && !m_bmpDescription)
        return;
    if (!m_ending) {
        // Completing the motions runs the description's end, which comes back here through
        // onComplete, releases the pictures and reports the banner's end.
        m_ending = true;
        runtime::Tween::killDelayedCallsTo(this);
        // These copies keep both bitmaps alive while the nested call resets the members.
        const runtime::BitmapPtr title = m_bmpTitle;
        const runtime::BitmapPtr description = m_bmpDescription;
        if (title)
            runtime::Tween::killTweensOf(title.get(), true);
        if (description)
            runtime::Tween::killTweensOf(description.get(), true);
        m_ending = false;
        if (!m_bmpTitle && !m_bmpDescription)
            return;
        // The description's end had already run or never ran: finish here, once.
        onComplete();
        return;
    }
    // The release pass, reached from onComplete() with m_ending set. The tweens are killed without
    // being completed here, as completing them would run the end callback again.
    runtime::Tween::killDelayedCallsTo(this);
    for (runtime::BitmapPtr* bmp : {&m_bmpTitle, &m_bmpDescription}) {
        if (!*bmp)
            continue;
        runtime::Tween::killTweensOf(bmp->get());
        removeChild(bmp->get());
        if ((*bmp)->bitmapData())
            (*bmp)->bitmapData()->dispose();
        bmp->reset();
    }
}

void LevelInfoScreen::onComplete()
{
    if (!m_bmpTitle && !m_bmpDescription)
        return;
    // When the tween ends by itself this is false; when shutdown() is completing the tweens it is
    // true and must stay so until that outer call clears it.
    const bool wasEnding = m_ending;
    // Sends shutdown() straight to its release pass; otherwise it would try to complete the
    // motions and call back here.
    m_ending = true;
    shutdown();
    m_ending = wasEnding;
    // Sent after the release, so a listener finds the screen idle and may call show() from its
    // handler.
    UIEvent done(UIEvent::HIDE_COMPLETE);
    dispatchEvent(done);
}

} // namespace flumora
