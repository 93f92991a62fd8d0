#pragma once
#include "vozevozeruvu/display/Asset.h"
#include <QString>
#include <vector>

namespace flumora {

// The one catalogue of what is built into the program: pictures, sprite drawings, sounds, music
// and level files. Every part names an asset by its constant here (or builds the constant's name
// from an id and looks it up with byName). An asset's identity is its address, so the shared
// picture caches key on it. The references are constant-initialised (they bind to objects of
// this library), so their addresses are valid in any static initialiser; their contents are not
// meant to be read before main().
class AssetLibrary {
public:
    using Asset = vozevozeruvu::Asset;

    // --- link icons (title screen) ---------------------------------------------------------
    static const Asset& RssBitmap;        // the maker's site: a feed icon
    static const Asset& FacebookBitmap;   // the social page: a people icon
    static const Asset& TwitterBitmap;    // the micro-blog page: a speech-bubble icon

    // --- trophies (trophy id + "Bitmap"), 96 × 96 -----------------------------------------------
    static const Asset& NoTrophyBitmap;
    static const Asset& BronzeTrophyBitmap;
    static const Asset& SilverTrophyBitmap;
    static const Asset& GoldTrophyBitmap;
    static const Asset& PlatinumTrophyBitmap;

    // --- award pictures, 96 × 96 ----------------------------------------------------------------
    static const Asset& MysteryTrophyBitmap;
    static const Asset& LightTrophyBitmap;
    static const Asset& ChampTrophyBitmap;
    static const Asset& UltrazonTrophyBitmap;
    static const Asset& MirrorTrophyBitmap;
    static const Asset& LockIcon;

    // --- tile highlights, 128 × 128 -------------------------------------------------------------
    static const Asset& GreenGlow;
    static const Asset& WhiteGlow;

    // --- pipe pictures (shape + "ClearBitmap" / "FullBitmap" / "FrostBitmap"), 128 × 128, yellow -
    static const Asset& ElbowClearBitmap;
    static const Asset& ElbowFullBitmap;
    static const Asset& ElbowFrostBitmap;
    static const Asset& StraightClearBitmap;
    static const Asset& StraightFullBitmap;
    static const Asset& StraightFrostBitmap;
    static const Asset& CrossClearBitmap;
    static const Asset& CrossFullBitmap;
    static const Asset& CrossFrostBitmap;
    static const Asset& SpigotClearBitmap;
    static const Asset& SpigotFullBitmap;
    // Path highlights, 128 × 128 cells side by side: straight, cross, spigot, elbow.
    static const Asset& PathsSheetBitmap;

    // --- source, drain, portal, blocker ---------------------------------------------------------
    static const Asset& PipeSpigotBitmap;
    static const Asset& StartSignBitmap;
    static const Asset& DrainPipeClearBitmap;
    static const Asset& DrainPipeFullBitmap;
    static const Asset& DrainBaseBitmap;
    static const Asset& DrainRingBitmap;
    static const Asset& GoalSignBitmap;
    static const Asset& DrainingSlimeSheet;        // 26 frames of 128 × 128 side by side
    static const Asset& DrainingPortalSlimeSheet;  // 26 frames of 128 × 128 side by side
    static const Asset& YellowPortalBitmap;
    static const Asset& CementBlockerBitmap;

    // --- countdown watch ------------------------------------------------------------------------
    static const Asset& FlowTimerBitmap;

    // --- cursors (cursor id + "Bitmap") ---------------------------------------------------------
    static const Asset& ArrowCursorBitmap;
    static const Asset& RotateCursorBitmap;
    static const Asset& MoveCursorBitmap;
    static const Asset& WaitCursorBitmap;
    static const Asset& StopCursorBitmap;

    // --- HUD buttons ----------------------------------------------------------------------------
    static const Asset& FastForwardButtonBitmap;
    static const Asset& PauseButtonBitmap;
    static const Asset& MuteButtonBitmap;
    static const Asset& UnmuteButtonBitmap;
    static const Asset& SkipTutorialButtonBitmap;

    // --- button backs ---------------------------------------------------------------------------
    static const Asset& ModalButtonBitmap;
    static const Asset& WideButtonBitmap;

    // --- messages and titles --------------------------------------------------------------------
    static const Asset& ScoreBlurbOneHundred;
    static const Asset& WellDoneMsg;
    static const Asset& GreenTitleBitmap;
    static const Asset& BntSplashBitmap;

    // --- backdrops, 1024 × 600 ------------------------------------------------------------------
    static const Asset& CombinedBgBitmap;
    static const Asset& SnowySkyBitmap;
    static const Asset& DaySkyBitmap;
    static const Asset& SpaceSkyBitmap;

    // --- the preloader's loading screen (1024 × 600) and the house ad ---------------------------
    static const Asset& LoadingBitmap;
    static const Asset& HouseAdBitmap;

    // --- sprites, built fresh at each call of build() -------------------------------------------
    // Children "back", "mid" and "front", each a container of hill and tree pictures.
    static const Asset& TitleBgAssetsSprite;
    static const Asset& SnowHillsBgAssetsSprite;
    // A child "trueTitle" (the title lettering) and the pipe pieces it is assembled from.
    static const Asset& SpriteTitle;

    // --- story pages ----------------------------------------------------------------------------
    // Timeline clips (StoryPage), 800 × 600 around the design stage, built fresh at each call of
    // build(); each plays its narration, the sound beside it, as its own sound.
    static const Asset& StoryPageOneClass;
    static const Asset& StoryPageTwoClass;
    static const Asset& StoryPageThreeClass;
    static const Asset& StoryPageFourClass;
    static const Asset& StoryPageOneNarration;
    static const Asset& StoryPageTwoNarration;
    static const Asset& StoryPageThreeNarration;
    static const Asset& StoryPageFourNarration;

    // --- sounds ---------------------------------------------------------------------------------
    static const Asset& ClickOneSound;
    static const Asset& ClickTwoSound;
    static const Asset& TwistPieceSound;
    static const Asset& TwistSound;
    static const Asset& SwapOneSound;
    static const Asset& SwapTwoSound;
    static const Asset& SwishSound;
    static const Asset& BigWhooshSound;
    static const Asset& PopTwoSound;
    static const Asset& BlubThreeSound;
    static const Asset& PourSound;
    static const Asset& AlarmBeepSound;
    static const Asset& BonusOneSound;
    static const Asset& BonusTwoSound;
    static const Asset& CheeringSound;
    static const Asset& FireworkOneSound;
    static const Asset& FireworkTwoSound;

    // --- music ----------------------------------------------------------------------------------
    static const Asset& DuzevaVazMusic;
    static const Asset& InGameDuzevaVazMusic;
    static const Asset& GlideMusic;
    static const Asset& IstanbulMusic;
    static const Asset& DriftingMusic;
    static const Asset& GlideSuccess;  // the win jingle: plays once

    // --- level files (UTF-8 XML) ----------------------------------------------------------------
    static const Asset& DefaultLevels;
    static const Asset& FallBackLotdLevels;

    // The entry of that exact catalogue name ("PlatinumTrophy" + "Bitmap"), or null.
    static const Asset* byName(const QString& name);
    // Every entry, in catalogue order.
    static const std::vector<const Asset*>& all();

    AssetLibrary() = delete;
};

} // namespace flumora
