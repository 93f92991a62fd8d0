#pragma once
#include "flumora/level/LevelDef.h"
#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Sprite.h"
#include "runtime/Tween.h"
#include <QString>
#include <memory>
#include <optional>

namespace flumora {

class StoryPage;
class TextButton;

// One narrated story page shown like a book. Construction captures the screen and at once turns
// its right half over (2.4 s) to reveal the page; the page's clip then plays with its narration on
// a white backdrop, and when it ends (page 0 at frame 575, the others on their last frame) or the
// player presses "[skip]", the page turns over again (2.4 s) to reveal the screen beneath, and
// the story screen sends a plain, non-bubbling "close". It never removes itself.
//
// Owners construct it immediately before showing it (it captures what is on screen at that
// moment), listen for "close", show it as the modal "storyScreen", and on "close" remove the
// modal, go on with nextLevelDef (none after the final story) and call shutdown().
// Make it with std::make_shared.
class StoryScreen : public runtime::Sprite {
public:
    static inline const QString CLOSE = QStringLiteral("close");
    static inline const QString SKIP_LABEL = QStringLiteral("[skip]");
    // Page 0 turns away on this frame even when its clip is longer.
    static constexpr int STORY_ONE_END_FRAME = 575;
    static constexpr double TURN_SECONDS = 2.4;

    // storyIndex 0 to 3; nextLevel is the level to play after the story (none after the last).
    explicit StoryScreen(int storyIndex, std::optional<LevelDef> nextLevel = std::nullopt);
    ~StoryScreen() override;

    // 0 for level index 0, 1 for 25, 2 for 55, 3 for 100, -1 for every other index.
    static int getScreenIndexForLevel(int levelIndex);
    // The story after the campaign's last level: 3.
    static int getFinalStoryIndex();

    // The clip's sound goes silent (nothing without a clip).
    void muteVolume();
    // Logs "story.resetvolume:<effects volume>" and gives the clip, if any, the effects volume.
    void resetVolume();
    // Discards the clip, every turning picture and the skip button, kills the screen's tweens and
    // drops nextLevelDef. Safe to call more than once.
    void shutdown();

    // The level to play after the story; none after the final story (and after shutdown).
    std::optional<LevelDef> nextLevelDef;

    // --- geometry (from the screen rectangle) ----------------------------------------------------
    int centerX() const { return m_centerX; }              // 397: the spine of the book
    int centerY() const { return m_centerY; }              // 300
    int singlePageWidth() const { return m_singlePageWidth; } // 512
    int twoPageWidth() const { return m_twoPageWidth; }     // 1024
    int pageHeight() const { return m_pageHeight; }         // 600

    // --- state and parts, for the owner's checks and tests (null when not in use) ----------------
    int curScreenIndex() const { return m_curScreenIndex; }
    bool isOpening() const { return m_opening; }
    bool isClosing() const { return m_closing; }
    bool isShutDown() const { return m_shutDown; }
    const std::shared_ptr<StoryPage>& mcPage() const { return m_mcPage; }
    const runtime::SpritePtr& pageContainer() const { return m_pageContainer; }
    const std::shared_ptr<TextButton>& btnSkip() const { return m_btnSkip; }
    const runtime::BitmapPtr& bmpRight() const { return m_bmpRight; }
    const runtime::BitmapPtr& bmpLeft() const { return m_bmpLeft; }
    const runtime::BitmapPtr& bmpUnderRight() const { return m_bmpUnderRight; }
    const runtime::BitmapPtr& bmpWhite() const { return m_bmpWhite; }
    const runtime::BitmapDataPtr& bdUnderLeft() const { return m_bdUnderLeft; }
    const runtime::BitmapDataPtr& bdStoryLeft() const { return m_bdStoryLeft; }
    // The one white 4 × 2 backdrop picture shared by every story screen.
    static const runtime::BitmapDataPtr& bdWhite();

private:
    void prepareOpen();
    // The screen as it stands, without the story screen: its right half as it is, its left half
    // mirrored.
    void captureScreen(runtime::BitmapDataPtr& rightHalf, runtime::BitmapDataPtr& mirroredLeftHalf);
    void recaptureBeneath();
    void onOpenUpdate();
    void onOpenComplete();
    void onClipFrame();
    void onSkip();
    void removeSkip();
    void startClose();
    void onCloseUpdate();
    void onCloseComplete();
    void discardClip();
    // The page container drawn into a white full-screen picture, the strip left of x 0 white.
    runtime::BitmapDataPtr drawPage() const;
    runtime::BitmapDataPtr half(const runtime::BitmapData& full, int fromX, bool mirrored) const;
    void setOpaqueBackground(bool on);

    int m_centerX = 0, m_centerY = 0, m_singlePageWidth = 0, m_twoPageWidth = 0, m_pageHeight = 0;
    double m_screenX = 0, m_screenY = 0;
    int m_curScreenIndex = 0;
    bool m_opening = false, m_closing = false, m_shutDown = false, m_hasBackground = false;
    std::shared_ptr<StoryPage> m_mcPage;
    runtime::SpritePtr m_pageContainer;
    std::shared_ptr<TextButton> m_btnSkip;
    runtime::BitmapPtr m_bmpRight, m_bmpLeft, m_bmpUnderRight, m_bmpWhite;
    runtime::BitmapDataPtr m_bdUnderLeft, m_bdStoryLeft;
    runtime::TweenHandle m_tweenOpen, m_tweenClose;
    runtime::Subscription m_pageFrames, m_skipPress, m_added;
};
using StoryScreenPtr = std::shared_ptr<StoryScreen>;

} // namespace flumora
