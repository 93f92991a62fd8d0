/*
 * Runs a story page as two page turns made from still pictures, with the live clip playing between
 * them. The constructor builds the clip and calls prepareOpen, whose tween ends in onOpenComplete;
 * that starts the clip, and onClipFrame or onSkip leads to startClose, whose tween ends in
 * onCloseComplete and the close event. Each turning leaf is one bitmap whose picture is swapped
 * for a mirrored one about halfway round. m_opening, m_closing and m_shutDown decide which
 * callbacks may still act, and shutdown must release whatever pictures and tweens the current
 * phase holds.
 */
#include "flumora/display/StoryScreen.h"
#include "flumora/AppContext.h"
#include "flumora/Application.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/story/StoryPage.h"
#include "flumora/display/ui/MouseCursor.h"
#include "flumora/display/ui/TextButton.h"
#include "flumora/events/AdEvent.h"
#include "runtime/Event.h"
#include "runtime/MouseEvent.h"
#include "runtime/Stage.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include <QLoggingCategory>
#include <algorithm>
#include <cmath>
#include <stdexcept>

Q_LOGGING_CATEGORY(lcStory, "flumora.storyscreen")

namespace flumora {

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr int kFinalStory = 3;

const vozevozeruvu::Asset& clipAssetFor(int storyIndex)
{
    switch (storyIndex) {
    case 1:
        return AssetLibrary::StoryPageTwoClass;
    case 2:
        return AssetLibrary::StoryPageThreeClass;
    case 3:
        return AssetLibrary::StoryPageFourClass;
    default:
        return AssetLibrary::StoryPageOneClass;
    }
}

// The custom cursor stays out of the capture. Without one (tests, tools) there is nothing to hide.
void cursorVisible(bool visible)
{
    try {
        auto cursor = MouseCursor::getInstance();
        if (visible)
            cursor->show();
        else
            cursor->hide();
    } catch (const std::logic_error&) {
    }
}

// Frees the pixels for every holder of the picture, so no bitmap still on display may be using it.
// Null is accepted.
void dispose(runtime::BitmapDataPtr& picture)
{
    if (picture)
        picture->dispose();
    picture.reset();
}

// Drops only the display object. Its picture keeps its pixels, so callers dispose of that
// separately when it is theirs.
void discard(runtime::BitmapPtr& bitmap)
{
    if (!bitmap)
        return;
    bitmap->removeFromParent();
    bitmap.reset();
}

} // namespace

const runtime::BitmapDataPtr& StoryScreen::bdWhite()
{
    // Created on first use and then shared, so it must outlive each screen. prepareOpen stretches
    // it to size: for 1024 by 600 the scales are 256 and 300.
    static const runtime::BitmapDataPtr white = std::make_shared<runtime::BitmapData>(4, 2, false, kWhite);
    return white;
}

int StoryScreen::getScreenIndexForLevel(int levelIndex)
{
    switch (levelIndex) {
    case 0:
        return 0;
    case 25:
        return 1;
    case 55:
        return 2;
    case 100:
        return 3;
    default:
        return -1;
    }
}

int StoryScreen::getFinalStoryIndex()
{
    return kFinalStory;
}

StoryScreen::StoryScreen(int storyIndex, std::optional<LevelDef> nextLevel) : nextLevelDef(std::move(nextLevel))
{
    const runtime::Rect& screen = AppContext::screenRect();
    m_screenX = screen.x();
    m_screenY = screen.y();
    // The centre is in stage coordinates, so the screen's own offset counts: a width of 1024 and
    // an x of -115 give 512 - 115 = 397.
    m_centerX = static_cast<int>(std::floor(screen.width() / 2 + screen.x()));
    m_centerY = static_cast<int>(std::floor(screen.height() / 2 + screen.y()));
    m_singlePageWidth = static_cast<int>(std::floor(screen.width() / 2));
    m_twoPageWidth = static_cast<int>(std::floor(screen.width()));
    m_pageHeight = static_cast<int>(screen.height());
    // Checked before the index is stored, so the choice of clip, the white ground and the end rule
    // all see a value from 0 to 3.
    if (storyIndex < 0 || storyIndex > kFinalStory) {
        qCWarning(lcStory) << "no story page" << storyIndex << "; showing the first one";
        storyIndex = 0;
    }
    m_curScreenIndex = storyIndex;
    // The first story shows on white from the start, whatever the leaf uncovers.
    if (m_curScreenIndex == 0)
        setOpaqueBackground(true);

    m_pageContainer = std::make_shared<runtime::Sprite>();
    m_pageContainer->setName(QStringLiteral("pageContainer"));
    const vozevozeruvu::Asset& asset = clipAssetFor(m_curScreenIndex);
    // Null when the asset has no builder or builds something other than a StoryPage. The opening
    // turn still runs, and onOpenComplete then starts the closing one at once.
    m_mcPage = asset.build ? std::dynamic_pointer_cast<StoryPage>(asset.build()) : nullptr;
    if (m_mcPage) {
        m_mcPage->setSoundVolume(vozevozeruvu::SoundManager::getInstance().getSoundVolume());
        m_pageFrames = m_mcPage->listen(runtime::Event::ENTER_FRAME, [this](runtime::Event&) { onClipFrame(); });
        m_mcPage->setPosition(m_centerX, m_centerY);
        // The clip must rest on its first frame before prepareOpen, because the turning pictures
        // are drawn from it there.
        m_mcPage->gotoAndStop(1);
        m_pageContainer->addChild(m_mcPage);
    } else {
        qCWarning(lcStory).noquote() << "story page" << asset.name << "could not be built; the story turns straight back";
    }

    prepareOpen();

    m_btnSkip = std::make_shared<TextButton>(SKIP_LABEL);
    m_btnSkip->setVisible(false);
    m_btnSkip->setPosition(screen.right() - m_btnSkip->unfilteredWidth() - 5,
                           screen.bottom() - m_btnSkip->unfilteredHeight() - 15);
    m_skipPress = m_btnSkip->listen(runtime::MouseEvent::CLICK, [this](runtime::Event&) { onSkip(); });
    addChild(m_btnSkip);

    // Acts only on the screen's own arrival, and once: the subscription is dropped first, so
    // adding the screen to the stage again takes no new capture and sends no second HIDE_AD.
    m_added = listen(runtime::Event::ADDED_TO_STAGE, [this](runtime::Event& e) {
        if (e.target() != this)
            return;
        m_added.reset();
        recaptureBeneath();
        AdEvent hide(AdEvent::HIDE_AD);
        dispatchEvent(hide);
    });
}

StoryScreen::~StoryScreen()
{
    shutdown();
}

// --- the opening turn ---------------------------------------------------------------------------

runtime::BitmapDataPtr StoryScreen::half(const runtime::BitmapData& full, int fromX, bool mirrored) const
{
    auto picture = std::make_shared<runtime::BitmapData>(m_singlePageWidth, m_pageHeight, false, kWhite);
    if (mirrored) {
        // x becomes width − x, so the half reads correctly on a leaf seen from behind.
        picture->draw(full, runtime::Matrix(-1, 0, 0, 1, m_singlePageWidth + fromX, 0));
    } else {
        picture->copyPixels(full, QRect(fromX, 0, m_singlePageWidth, m_pageHeight), QPoint(0, 0));
    }
    return picture;
}

runtime::BitmapDataPtr StoryScreen::drawPage() const
{
    auto picture = std::make_shared<runtime::BitmapData>(m_twoPageWidth, m_pageHeight, false, kWhite);
    // Moves the screen's left edge to pixel 0. With an x of -115, stage x 0 lands on pixel 115,
    // and the fill below whitens the 115 columns before it.
    picture->draw(*m_pageContainer, runtime::Matrix::fromTranslate(-m_screenX, -m_screenY));
    // Whatever a page draws left of the design stage stays out of the turning pictures.
    picture->fillRect(QRect(0, 0, static_cast<int>(-m_screenX), m_pageHeight), kWhite);
    return picture;
}

void StoryScreen::prepareOpen()
{
    m_bmpWhite = std::make_shared<runtime::Bitmap>(bdWhite());
    m_bmpWhite->setName(QStringLiteral("bmpWhite"));
    m_bmpWhite->setPosition(m_screenX, m_screenY);
    m_bmpWhite->setScaleX(static_cast<double>(m_twoPageWidth) / bdWhite()->width());
    m_bmpWhite->setScaleY(static_cast<double>(m_pageHeight) / bdWhite()->height());

    runtime::BitmapDataPtr front;
    captureScreen(front, m_bdUnderLeft);

    auto page = drawPage();
    // Mirrored because it becomes the back of the leaf: a turn of 180 degrees flips it again, so
    // it reads the right way round on the left side.
    m_bdStoryLeft = half(*page, 0, true);
    m_bmpUnderRight = std::make_shared<runtime::Bitmap>(half(*page, m_singlePageWidth, false));
    m_bmpUnderRight->setName(QStringLiteral("bmpUnderRight"));
    m_bmpUnderRight->setPosition(m_centerX, m_screenY);
    addChild(m_bmpUnderRight);
    // half() copies pixels into new pictures, so the full page can go as soon as both halves
    // exist.
    page->dispose();

    // Added after the page's right half, so the leaf covers it until it turns. Its x is the spine,
    // which places its left edge there.
    m_bmpRight = std::make_shared<runtime::Bitmap>(front);
    m_bmpRight->setName(QStringLiteral("bmpRight"));
    m_bmpRight->setPosition(m_centerX, m_screenY);
    addChild(m_bmpRight);

    m_opening = true;
    runtime::TweenVars vars;
    vars.rotationY = 180;
    vars.ease = runtime::Ease::quadOut();
    vars.onUpdate = [this] { onOpenUpdate(); };
    vars.onComplete = [this] { onOpenComplete(); };
    m_tweenOpen = runtime::Tween::to(m_bmpRight, TURN_SECONDS, std::move(vars));
    // The constructor's call came before any part was attached, so it only set the flag. Now there
    // are bounds to fill.
    if (m_hasBackground)
        setOpaqueBackground(true);
}

void StoryScreen::captureScreen(runtime::BitmapDataPtr& rightHalf, runtime::BitmapDataPtr& mirroredLeftHalf)
{
    // What the player sees now: the whole application, or the stage when there is none; never
    // the story screen itself.
    runtime::BitmapData capture(m_twoPageWidth, m_pageHeight, false, kWhite);
    cursorVisible(false);
    // The earlier visibility is put back afterwards, so a capture never shows a screen that its
    // owner had hidden.
    const bool shown = visible();
    setVisible(false);
    const runtime::DisplayObject* root = Application::getInstance();
    if (!root)
        root = runtime::Stage::current();
    if (root)
        capture.draw(*root, runtime::Matrix::fromTranslate(-m_screenX, -m_screenY));
    setVisible(shown);
    cursorVisible(true);
    rightHalf = half(capture, m_singlePageWidth, false);
    mirroredLeftHalf = half(capture, 0, true);
}

void StoryScreen::recaptureBeneath()
{
    // Shown as a modal, the story stands over a dimming blocker that did not exist when the
    // constructor took its picture: the leaves would show the screen a shade brighter than the
    // screen beside them, a step at the spine. Taken again before any frame is drawn.
    if (!m_opening || !m_bmpRight || m_bmpRight->bitmapData() == m_bdStoryLeft)
        return;
    runtime::BitmapDataPtr front, underLeft;
    captureScreen(front, underLeft);
    // The leaf still shows its front here, as the guard above made sure. Had it already swapped,
    // this would dispose of m_bdStoryLeft, which is still needed.
    if (auto old = m_bmpRight->bitmapData())
        old->dispose();
    m_bmpRight->setBitmapData(front);
    dispose(m_bdUnderLeft);
    m_bdUnderLeft = underLeft;
}

void StoryScreen::onOpenUpdate()
{
    if (!m_bmpRight)
        return;
    // Past 90 degrees the leaf shows its back. The comparison with m_bdStoryLeft makes the swap
    // happen once, and the front picture is freed because nothing uses it any more.
    if (m_bmpRight->rotationY() > 90 && m_bmpRight->bitmapData() != m_bdStoryLeft) {
        if (auto front = m_bmpRight->bitmapData())
            front->dispose();
        m_bmpRight->setBitmapData(m_bdStoryLeft);
    }
    // The leaf's bounds change with its angle, so the white ground is fitted again on each update.
    if (m_hasBackground)
        setOpaqueBackground(true);
}

void StoryScreen::onOpenComplete()
{
    // Cleared before the clip starts, since onClipFrame ignores frames while the opening flag is
    // set.
    m_opening = false;
    m_tweenOpen.reset();
    if (m_btnSkip)
        m_btnSkip->setVisible(true);
    discard(m_bmpRight);
    if (m_bmpUnderRight)
        if (auto under = m_bmpUnderRight->bitmapData())
            under->dispose();
    discard(m_bmpUnderRight);
    dispose(m_bdStoryLeft);
    // The order of adding sets the depth: white backdrop, then the live page, then the skip button
    // raised above both.
    addChild(m_bmpWhite);
    addChild(m_pageContainer);
    if (m_btnSkip && m_btnSkip->parent() == this)
        setChildIndex(m_btnSkip.get(), numChildren() - 1);
    if (m_hasBackground)
        setOpaqueBackground(true);
    if (m_mcPage)
        m_mcPage->gotoAndPlay(1);
    else
        startClose();
}

// --- the page playing ---------------------------------------------------------------------------

void StoryScreen::onClipFrame()
{
    if (!m_mcPage || m_opening || m_closing)
        return;
    const int frame = m_mcPage->currentFrame();
    // Stories 1 to 3 close here. For story 0 the last frame only stops the clip, and the frame
    // test below decides the closing; if both fall on frame 575, the clip stops and then the page
    // turns.
    if (frame >= m_mcPage->totalFrames()) {
        m_mcPage->stop();
        if (m_curScreenIndex != 0) {
            removeSkip();
            startClose();
            return;
        }
    }
    if (m_curScreenIndex == 0 && frame >= STORY_ONE_END_FRAME) {
        m_pageFrames.reset();
        removeSkip();
        startClose();
    }
}

void StoryScreen::removeSkip()
{
    // The button object is kept and only leaves the display, which is why other methods check its
    // parent before changing its depth.
    if (!m_btnSkip)
        return;
    m_skipPress.reset();
    m_btnSkip->removeFromParent();
}

void StoryScreen::onSkip()
{
    if (m_closing || m_shutDown)
        return;
    removeSkip();
    // A skip during the opening turn ends that turn first, so two tweens don't drive m_bmpRight.
    // The flag is cleared by hand because onOpenComplete is not reached on this path.
    if (m_tweenOpen) {
        m_tweenOpen->kill(false);
        m_tweenOpen.reset();
        m_opening = false;
    }
    startClose();
}

// --- the closing turn ---------------------------------------------------------------------------

void StoryScreen::startClose()
{
    // The clip's end, a skip and a missing clip all lead here, and the first one wins. m_closing
    // is never cleared, so a screen closes at most once.
    if (m_closing || m_shutDown)
        return;
    m_closing = true;
    setOpaqueBackground(false);

    // Must come before discardClip: the closing leaf shows the clip at the frame it had reached.
    auto page = drawPage();
    discard(m_bmpLeft);
    discard(m_bmpRight);
    m_bmpLeft = std::make_shared<runtime::Bitmap>(half(*page, 0, false));
    m_bmpLeft->setName(QStringLiteral("bmpLeft"));
    m_bmpLeft->setPosition(m_screenX, m_screenY);
    addChild(m_bmpLeft);
    m_bmpRight = std::make_shared<runtime::Bitmap>(half(*page, m_singlePageWidth, false));
    m_bmpRight->setName(QStringLiteral("bmpRight"));
    m_bmpRight->setPosition(std::floor(m_screenX + m_twoPageWidth / 2.0), m_screenY);
    addChild(m_bmpRight);
    page->dispose();

    discardClip();
    // The backdrop would otherwise hide the live screen that the turning leaf uncovers on the
    // right.
    if (m_bmpWhite)
        m_bmpWhite->removeFromParent();
    if (m_btnSkip && m_btnSkip->parent() == this)
        setChildIndex(m_btnSkip.get(), numChildren() - 1);

    runtime::TweenVars vars;
    vars.rotationY = 180;
    vars.ease = runtime::Ease::quadOut();
    vars.onUpdate = [this] { onCloseUpdate(); };
    vars.onComplete = [this] { onCloseComplete(); };
    m_tweenClose = runtime::Tween::to(m_bmpRight, TURN_SECONDS, std::move(vars));
}

void StoryScreen::onCloseUpdate()
{
    if (!m_bmpRight || !m_bdUnderLeft)
        return;
    // From 90 degrees on, the leaf's back carries the mirrored left half of the screen beneath, so
    // the finished turn matches what lies under it on both sides.
    if (m_bmpRight->rotationY() >= 90 && m_bmpRight->bitmapData() != m_bdUnderLeft) {
        if (auto pageRight = m_bmpRight->bitmapData())
            pageRight->dispose();
        m_bmpRight->setBitmapData(m_bdUnderLeft);
    }
}

void StoryScreen::onCloseComplete()
{
    // The tween handle is released before the event and no member is touched after it, so a
    // listener may call shutdown() from its handler.
    m_tweenClose.reset();
    runtime::Event close(CLOSE);
    dispatchEvent(close);
}

void StoryScreen::discardClip()
{
    if (!m_mcPage)
        return;
    // The frame listener goes first, so stopping and shutting down the clip can't call back into
    // onClipFrame.
    m_pageFrames.reset();
    m_mcPage->removeFromParent();
    m_mcPage->stop();
    m_mcPage->shutdown();
    m_mcPage.reset();
}

// --- volume -------------------------------------------------------------------------------------

void StoryScreen::muteVolume()
{
    if (m_mcPage)
        m_mcPage->setSoundVolume(0);
}

void StoryScreen::resetVolume()
{
    // Read afresh instead of remembered from before the mute, so a volume changed in the meantime
    // takes effect.
    const double volume = vozevozeruvu::SoundManager::getInstance().getSoundVolume();
    Application::log(QStringLiteral("story.resetvolume:") + QString::number(volume));
    if (m_mcPage)
        m_mcPage->setSoundVolume(volume);
}

// --- the rest -----------------------------------------------------------------------------------

void StoryScreen::setOpaqueBackground(bool on)
{
    // Like an opaque background: white under everything the screen shows, as far as it reaches.
    m_hasBackground = on;
    graphics().clear();
    if (!on)
        return;
    runtime::Rect area;
    // Only parts attached to this screen count. When the opening starts that is just the right
    // half, and the area grows leftwards as the leaf passes the spine.
    for (const auto& part : {m_bmpUnderRight, m_bmpRight, m_bmpLeft})
        if (part && part->parent() == this)
            area = area.united(part->getBounds(this));
    if (m_pageContainer && m_pageContainer->parent() == this)
        area = area.united(runtime::Rect(m_screenX, m_screenY, m_twoPageWidth, m_pageHeight));
    if (area.isEmpty())
        return;
    graphics().beginFill(0xFFFFFF, 1);
    graphics().drawRect(area.x(), area.y(), area.width(), area.height());
    graphics().endFill();
}

void StoryScreen::shutdown()
{
    if (m_shutDown)
        return;
    // Set before the teardown, so a repeated call returns at once, including the destructor's, and
    // startClose and onSkip do nothing from here on.
    m_shutDown = true;
    // The tweens' callbacks hold a bare pointer to this screen, so they must end before its parts
    // are released.
    if (m_tweenOpen)
        m_tweenOpen->kill(false);
    if (m_tweenClose)
        m_tweenClose->kill(false);
    m_tweenOpen.reset();
    m_tweenClose.reset();
    runtime::Tween::killTweensOf(this);
    for (const auto& bmp : {m_bmpRight, m_bmpLeft, m_bmpUnderRight})
        if (bmp)
            runtime::Tween::killTweensOf(bmp.get());
    discardClip();
    // Goes over pointers to the members, unlike the loop above, because discard must reset the
    // members themselves and not copies.
    for (runtime::BitmapPtr* bmp : {&m_bmpRight, &m_bmpLeft, &m_bmpUnderRight}) {
        if (*bmp) {
            // The leaf may be showing either of the two stored pictures. They are skipped here and
            // disposed of once, just below.
            if (auto data = (*bmp)->bitmapData(); data && data != m_bdUnderLeft && data != m_bdStoryLeft)
                data->dispose();
        }
        discard(*bmp);
    }
    dispose(m_bdUnderLeft);
    dispose(m_bdStoryLeft);
    // The shared white picture is not ours to dispose.
    discard(m_bmpWhite);
    if (m_btnSkip) {
        removeSkip();
        m_btnSkip->shutdown();
        m_btnSkip.reset();
    }
    if (m_pageContainer)
        m_pageContainer->removeFromParent();
    m_pageContainer.reset();
    m_added.reset();
    // Runs after the parts are gone; it clears the drawn white and the flag that would have it
    // drawn again.
    setOpaqueBackground(false);
    m_opening = false;
    nextLevelDef.reset();
}

} // namespace flumora
