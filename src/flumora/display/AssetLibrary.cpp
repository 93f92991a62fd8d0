/*
 * Builds the catalogue of the game's pictures, sprites, sounds, music and level texts, and the
 * functions that assemble its layered sprites from SVG drawings. One macro list names each entry
 * once and is expanded three times: to create the entries, to bind the public references to them,
 * and to collect their addresses for all(), from which byName() makes its index. An entry holds a
 * resource path and a size, or a build function, and creating it reads no file. Drawings are
 * loaded when a builder first asks for them and are then kept for the run, so repeated builds
 * share rasterised pieces while getting display objects of their own.
 */
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/SvgElementRaster.h"
#include "flumora/display/story/StoryPageFour.h"
#include "flumora/display/story/StoryPageOne.h"
#include "flumora/display/story/StoryPageThree.h"
#include "flumora/display/story/StoryPageTwo.h"
#include "runtime/Bitmap.h"
#include "runtime/Sprite.h"
#include <QHash>
#include <QLoggingCategory>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>
#include <map>

// Messages can be filtered by the rule name "flumora.assets".
Q_LOGGING_CATEGORY(lcAssets, "flumora.assets")

namespace flumora {

namespace {

using vozevozeruvu::Asset;

// --- sprite drawings --------------------------------------------------------------------------
// A sprite drawing is one SVG whose pieces are groups with ids ("back-0", "back-1", ... or
// "trueTitle", "pipe-0", ...). Each piece is rasterised once at its own size (at the window's
// output scale, and again when that changes) and shared by every sprite built from the drawing;
// each build makes new display objects over the shared pictures.

struct Piece {
    // The element's id in the SVG, which also becomes the name of the bitmap made from it.
    QString id;
    QPoint place;  // top left in the drawing's coordinates
    runtime::BitmapDataPtr picture;
};

// One SVG resource with the pieces rasterised from it so far. Pieces are handed out as pointers
// into m_pieces, so a Drawing must live as long as anybody holds one; drawing() sees to that by
// never removing any.
class Drawing {
public:
    explicit Drawing(const QString& resource) : m_resource(resource), m_renderer(std::make_shared<QSvgRenderer>(resource))
    {
        // A drawing that cannot be read is only logged. It stays usable: piece() answers null for
        // each id, and the builders then return sprites without pictures.
        if (!m_renderer->isValid())
            qCWarning(lcAssets).noquote() << "sprite drawing" << resource << "could not be read";
    }

    // The piece of that id, rasterised on first use; null when the drawing has no such element.
    const Piece* piece(const QString& id)
    {
        // Looked up before anything is rendered, so a piece costs its rasterising once, however
        // many sprites are built.
        auto it = m_pieces.find(id);
        if (it != m_pieces.end())
            return &it->second;
        // A missing id is a normal answer, not an error: the builders count upwards until they
        // meet it. It is not remembered, so each build asks the renderer again for the id that
        // ends a run.
        if (!m_renderer->isValid() || !m_renderer->elementExists(id))
            return nullptr;
        // The renderer is passed as a shared pointer, so a picture can hold on to it for drawing
        // itself again at another scale.
        SvgElementRaster raster = SvgElementRaster::render(m_renderer, m_resource, id);
        Piece p{id, raster.topLeft, std::move(raster.picture)};
        // The address stays good while more pieces are added, because a std::map does not move its
        // elements. A container that relocates them, such as a vector or QHash, would break
        // pointers already given out.
        return &m_pieces.emplace(id, std::move(p)).first->second;
    }

private:
    // Handed on with each request for a raster, next to the renderer made from it.
    QString m_resource;
    std::shared_ptr<QSvgRenderer> m_renderer; // kept by the pieces' pictures, which draw themselves again
    std::map<QString, Piece> m_pieces;
};

// Finds the drawing of a resource, loading it on the first request. The returned reference holds
// for the run. Neither this map nor the pieces inside are locked, so the builders have to be
// called from one thread.
Drawing& drawing(const QString& resource)
{
    static std::map<QString, std::unique_ptr<Drawing>> drawings;
    // The subscript inserts a null pointer for a resource not seen before, which the test below
    // fills in. A resource that could not be read is kept as well, so its warning is logged once.
    auto& d = drawings[resource];
    if (!d)
        d = std::make_unique<Drawing>(resource);
    return *d;
}

// Makes a new bitmap over the shared picture and puts it where the piece sat in the drawing, so
// the pieces of a sprite line up again as they were drawn. The caller owns the bitmap and may move
// it without touching other sprites.
runtime::DisplayObjectPtr pieceBitmap(const Piece& piece)
{
    auto bitmap = std::make_shared<runtime::Bitmap>(piece.picture, true, true);
    bitmap->setName(piece.id);
    bitmap->setPosition(piece.place.x(), piece.place.y());
    return bitmap;
}

// Layers "back", "mid" and "front", each holding its numbered pieces in order.
runtime::DisplayObjectPtr buildHills(const QString& resource)
{
    Drawing& d = drawing(resource);
    auto root = std::make_shared<runtime::Sprite>();
    // The layers are added back first, so the root's children are back, mid and front at indexes
    // 0, 1 and 2. A layer without pieces is still added, which keeps those indexes fixed.
    for (const char* layerName : {"back", "mid", "front"}) {
        auto layer = std::make_shared<runtime::Sprite>();
        layer->setName(QString::fromLatin1(layerName));
        for (int i = 0;; ++i) {
            // Yields ids such as "mid-0", "mid-1" and so on. The numbers must run from 0 without a
            // gap: with "mid-0", "mid-1" and "mid-3" in the drawing, the search ends at 2 and the
            // last piece is not shown.
            const Piece* p = d.piece(QStringLiteral("%1-%2").arg(QLatin1String(layerName)).arg(i));
            if (!p)
                break;
            layer->addChild(pieceBitmap(*p));
        }
        root->addChild(layer);
    }
    return root;
}

// Builds a flat sprite: the lettering first, if the drawing has it, then the pipes in number
// order. With the lettering present, "pipe-0" is child 1; without it, child 0.
runtime::DisplayObjectPtr buildTitle()
{
    // The builder is not given its entry's path, so this resource name is written both here and in
    // the catalogue list. If the file moves, both have to change.
    Drawing& d = drawing(QStringLiteral(":/pictures/title/title_sprite.svg"));
    auto root = std::make_shared<runtime::Sprite>();
    if (const Piece* p = d.piece(QStringLiteral("trueTitle")))
        root->addChild(pieceBitmap(*p));
    for (int i = 0;; ++i) {
        // Pipes are numbered like the pieces of the hills: from 0, ending at the first missing
        // number.
        const Piece* p = d.piece(QStringLiteral("pipe-%1").arg(i));
        if (!p)
            break;
        root->addChild(pieceBitmap(*p));
    }
    return root;
}

// These wrappers exist because a sprite entry takes a function without parameters, while
// buildHills() needs to know its drawing. As with the title, the paths repeat those in the list.
runtime::DisplayObjectPtr buildNightHills() { return buildHills(QStringLiteral(":/pictures/scenery/night_hills.svg")); }
runtime::DisplayObjectPtr buildSnowHills() { return buildHills(QStringLiteral(":/pictures/scenery/snow_hills.svg")); }

// --- the entries ------------------------------------------------------------------------------

Asset picture(const char* name, const char* file, int w, int h)
{
    // The file is given relative to the pictures folder: "trophies/gold.svg" becomes
    // ":/pictures/trophies/gold.svg". The size is what the list states, not read from the file, so
    // it has to be kept in step with the drawing. Designated initialisers must follow the order of
    // Asset's members.
    return Asset{.name = QString::fromLatin1(name), .kind = Asset::Kind::Bitmap,
                 .path = QStringLiteral(":/pictures/") + QString::fromLatin1(file), .size = QSize(w, h), .build = {}};
}

// Like picture(), with a function that assembles the sprite. Storing the function instead of its
// result means no drawing is loaded while the catalogue is set up.
Asset sprite(const char* name, const char* file, int w, int h, runtime::DisplayObjectPtr (*build)())
{
    return Asset{.name = QString::fromLatin1(name), .kind = Asset::Kind::Sprite,
                 .path = QStringLiteral(":/pictures/") + QString::fromLatin1(file), .size = QSize(w, h), .build = build};
}

// The file name comes from the entry's name: "PourSound" stands for ":/sounds/PourSound.wav".
// Renaming a sound therefore means renaming its file too.
Asset sound(const char* name)
{
    return Asset{.name = QString::fromLatin1(name), .kind = Asset::Kind::Sound,
                 .path = QStringLiteral(":/sounds/%1.wav").arg(QLatin1String(name)), .size = {}, .build = {}};
}

// Also names its file after the entry. Music repeats unless the list says otherwise, as it does
// for GlideSuccess, which plays through once.
Asset music(const char* name, bool loop = true)
{
    return Asset{.name = QString::fromLatin1(name), .kind = Asset::Kind::Music,
                 .path = QStringLiteral(":/music/%1.ogg").arg(QLatin1String(name)), .size = {}, .build = {}, .loop = loop};
}

// A story page: its drawing and script under ":/story/", its builder a StoryPage subclass.
Asset storyClip(const char* name, const char* page, runtime::DisplayObjectPtr (*build)())
{
    // The page name is separate from the entry's name: StoryPageOneClass with "page_one" gives
    // ":/story/page_one.svg". All pages share the size 800 x 600, so the list does not repeat it.
    return Asset{.name = QString::fromLatin1(name), .kind = Asset::Kind::Sprite,
                 .path = QStringLiteral(":/story/%1.svg").arg(QLatin1String(page)), .size = QSize(800, 600), .build = build};
}

// Spoken pages are of the Sound kind although they are .ogg files like the music. They take the
// same page name as storyClip(), which pairs "page_one.ogg" with "page_one.svg".
Asset narration(const char* name, const char* page)
{
    return Asset{.name = QString::fromLatin1(name), .kind = Asset::Kind::Sound,
                 .path = QStringLiteral(":/story/%1.ogg").arg(QLatin1String(page)), .size = {}, .build = {}};
}

// Level collections are entries of the Text kind; "DefaultLevels" stands for
// ":/levels/DefaultLevels.xml".
Asset levels(const char* name)
{
    return Asset{.name = QString::fromLatin1(name), .kind = Asset::Kind::Text,
                 .path = QStringLiteral(":/levels/%1.xml").arg(QLatin1String(name)), .size = {}, .build = {}};
}

// X(name, how the entry is made) for every entry, in catalogue order.
#define FLUMORA_ASSETS(X)                                                                              \
    X(RssBitmap, picture("RssBitmap", "links/feed.svg", 40, 40))                                      \
    X(FacebookBitmap, picture("FacebookBitmap", "links/people.svg", 40, 40))                          \
    X(TwitterBitmap, picture("TwitterBitmap", "links/bubble.svg", 40, 40))                            \
    X(NoTrophyBitmap, picture("NoTrophyBitmap", "trophies/no_trophy.svg", 96, 96))                    \
    X(BronzeTrophyBitmap, picture("BronzeTrophyBitmap", "trophies/bronze.svg", 96, 96))               \
    X(SilverTrophyBitmap, picture("SilverTrophyBitmap", "trophies/silver.svg", 96, 96))               \
    X(GoldTrophyBitmap, picture("GoldTrophyBitmap", "trophies/gold.svg", 96, 96))                     \
    X(PlatinumTrophyBitmap, picture("PlatinumTrophyBitmap", "trophies/platinum.svg", 96, 96))         \
    X(MysteryTrophyBitmap, picture("MysteryTrophyBitmap", "awards/mystery.svg", 96, 96))              \
    X(LightTrophyBitmap, picture("LightTrophyBitmap", "awards/light.svg", 96, 96))                    \
    X(ChampTrophyBitmap, picture("ChampTrophyBitmap", "awards/champ.svg", 96, 96))                    \
    X(UltrazonTrophyBitmap, picture("UltrazonTrophyBitmap", "awards/ultrazon.svg", 96, 96))           \
    X(MirrorTrophyBitmap, picture("MirrorTrophyBitmap", "awards/mirror.svg", 96, 96))                 \
    X(LockIcon, picture("LockIcon", "trophies/lock.svg", 28, 34))                                     \
    X(GreenGlow, picture("GreenGlow", "pieces/glow_green.svg", 128, 128))                             \
    X(WhiteGlow, picture("WhiteGlow", "pieces/glow_white.svg", 128, 128))                             \
    X(ElbowClearBitmap, picture("ElbowClearBitmap", "pipes/elbow_clear.svg", 128, 128))               \
    X(ElbowFullBitmap, picture("ElbowFullBitmap", "pipes/elbow_full.svg", 128, 128))                  \
    X(ElbowFrostBitmap, picture("ElbowFrostBitmap", "pipes/elbow_frost.svg", 128, 128))               \
    X(StraightClearBitmap, picture("StraightClearBitmap", "pipes/straight_clear.svg", 128, 128))      \
    X(StraightFullBitmap, picture("StraightFullBitmap", "pipes/straight_full.svg", 128, 128))         \
    X(StraightFrostBitmap, picture("StraightFrostBitmap", "pipes/straight_frost.svg", 128, 128))      \
    X(CrossClearBitmap, picture("CrossClearBitmap", "pipes/cross_clear.svg", 128, 128))               \
    X(CrossFullBitmap, picture("CrossFullBitmap", "pipes/cross_full.svg", 128, 128))                  \
    X(CrossFrostBitmap, picture("CrossFrostBitmap", "pipes/cross_frost.svg", 128, 128))               \
    X(SpigotClearBitmap, picture("SpigotClearBitmap", "pipes/spigot_clear.svg", 128, 128))            \
    X(SpigotFullBitmap, picture("SpigotFullBitmap", "pipes/spigot_full.svg", 128, 128))               \
    X(PathsSheetBitmap, picture("PathsSheetBitmap", "pipes/paths_sheet.svg", 512, 128))               \
    X(PipeSpigotBitmap, picture("PipeSpigotBitmap", "pieces/spigot_valve.svg", 128, 128))             \
    X(StartSignBitmap, picture("StartSignBitmap", "pieces/start_sign.svg", 64, 36))                   \
    X(DrainPipeClearBitmap, picture("DrainPipeClearBitmap", "pipes/spigot_clear.svg", 128, 128))      \
    X(DrainPipeFullBitmap, picture("DrainPipeFullBitmap", "pipes/spigot_full.svg", 128, 128))         \
    X(DrainBaseBitmap, picture("DrainBaseBitmap", "pieces/drain_base.svg", 128, 128))                 \
    X(DrainRingBitmap, picture("DrainRingBitmap", "pieces/drain_ring.svg", 128, 128))                 \
    X(GoalSignBitmap, picture("GoalSignBitmap", "pieces/goal_sign.svg", 72, 44))                      \
    X(DrainingSlimeSheet, picture("DrainingSlimeSheet", "pieces/draining_sheet.svg", 3328, 128))      \
    X(DrainingPortalSlimeSheet,                                                                        \
      picture("DrainingPortalSlimeSheet", "pieces/draining_portal_sheet.svg", 3328, 128))              \
    X(YellowPortalBitmap, picture("YellowPortalBitmap", "pieces/portal.svg", 128, 128))               \
    X(CementBlockerBitmap, picture("CementBlockerBitmap", "pieces/cement_blocker.svg", 128, 128))     \
    X(FlowTimerBitmap, picture("FlowTimerBitmap", "pieces/flow_timer.svg", 64, 76))                   \
    X(ArrowCursorBitmap, picture("ArrowCursorBitmap", "cursors/arrow.svg", 32, 32))                   \
    X(RotateCursorBitmap, picture("RotateCursorBitmap", "cursors/rotate.svg", 40, 40))                \
    X(MoveCursorBitmap, picture("MoveCursorBitmap", "cursors/move.svg", 60, 60))                      \
    X(WaitCursorBitmap, picture("WaitCursorBitmap", "cursors/wait.svg", 54, 54))                      \
    X(StopCursorBitmap, picture("StopCursorBitmap", "cursors/stop.svg", 54, 54))                      \
    X(FastForwardButtonBitmap, picture("FastForwardButtonBitmap", "hud/fast_forward.svg", 64, 64))    \
    X(PauseButtonBitmap, picture("PauseButtonBitmap", "hud/pause.svg", 64, 64))                       \
    X(MuteButtonBitmap, picture("MuteButtonBitmap", "hud/mute.svg", 48, 48))                          \
    X(UnmuteButtonBitmap, picture("UnmuteButtonBitmap", "hud/unmute.svg", 48, 48))                    \
    X(SkipTutorialButtonBitmap, picture("SkipTutorialButtonBitmap", "hud/skip_tutorial.svg", 170, 44)) \
    X(ModalButtonBitmap, picture("ModalButtonBitmap", "buttons/modal_button.svg", 100, 36))           \
    X(WideButtonBitmap, picture("WideButtonBitmap", "buttons/wide_button.svg", 160, 46))              \
    X(ScoreBlurbOneHundred, picture("ScoreBlurbOneHundred", "lettering/score_100.svg", 110, 60))      \
    X(WellDoneMsg, picture("WellDoneMsg", "lettering/well_done.svg", 420, 150))                       \
    X(GreenTitleBitmap, picture("GreenTitleBitmap", "lettering/green_title.svg", 600, 220))           \
    X(BntSplashBitmap, picture("BntSplashBitmap", "lettering/splash.svg", 480, 300))                  \
    X(CombinedBgBitmap, picture("CombinedBgBitmap", "backdrops/night_sky.svg", 1024, 600))            \
    X(SnowySkyBitmap, picture("SnowySkyBitmap", "backdrops/snowy_sky.svg", 1024, 600))                \
    X(DaySkyBitmap, picture("DaySkyBitmap", "backdrops/day_sky.svg", 1024, 600))                      \
    X(SpaceSkyBitmap, picture("SpaceSkyBitmap", "backdrops/space_sky.svg", 1024, 600))                \
    X(LoadingBitmap, picture("LoadingBitmap", "title/loading.svg", 1024, 600))                        \
    X(HouseAdBitmap, picture("HouseAdBitmap", "title/house_ad.svg", 240, 60))                         \
    X(TitleBgAssetsSprite, sprite("TitleBgAssetsSprite", "scenery/night_hills.svg", 1300, 440, buildNightHills)) \
    X(SnowHillsBgAssetsSprite,                                                                         \
      sprite("SnowHillsBgAssetsSprite", "scenery/snow_hills.svg", 1300, 600, buildSnowHills))          \
    X(SpriteTitle, sprite("SpriteTitle", "title/title_sprite.svg", 800, 250, buildTitle))              \
    X(StoryPageOneClass, storyClip("StoryPageOneClass", "page_one", &StoryPageOne::build))             \
    X(StoryPageTwoClass, storyClip("StoryPageTwoClass", "page_two", &StoryPageTwo::build))             \
    X(StoryPageThreeClass, storyClip("StoryPageThreeClass", "page_three", &StoryPageThree::build))     \
    X(StoryPageFourClass, storyClip("StoryPageFourClass", "page_four", &StoryPageFour::build))         \
    X(StoryPageOneNarration, narration("StoryPageOneNarration", "page_one"))                           \
    X(StoryPageTwoNarration, narration("StoryPageTwoNarration", "page_two"))                           \
    X(StoryPageThreeNarration, narration("StoryPageThreeNarration", "page_three"))                     \
    X(StoryPageFourNarration, narration("StoryPageFourNarration", "page_four"))                        \
    X(ClickOneSound, sound("ClickOneSound"))                                                           \
    X(ClickTwoSound, sound("ClickTwoSound"))                                                           \
    X(TwistPieceSound, sound("TwistPieceSound"))                                                       \
    X(TwistSound, sound("TwistSound"))                                                                 \
    X(SwapOneSound, sound("SwapOneSound"))                                                             \
    X(SwapTwoSound, sound("SwapTwoSound"))                                                             \
    X(SwishSound, sound("SwishSound"))                                                                 \
    X(BigWhooshSound, sound("BigWhooshSound"))                                                         \
    X(PopTwoSound, sound("PopTwoSound"))                                                               \
    X(BlubThreeSound, sound("BlubThreeSound"))                                                         \
    X(PourSound, sound("PourSound"))                                                                   \
    X(AlarmBeepSound, sound("AlarmBeepSound"))                                                         \
    X(BonusOneSound, sound("BonusOneSound"))                                                           \
    X(BonusTwoSound, sound("BonusTwoSound"))                                                           \
    X(CheeringSound, sound("CheeringSound"))                                                           \
    X(FireworkOneSound, sound("FireworkOneSound"))                                                     \
    X(FireworkTwoSound, sound("FireworkTwoSound"))                                                     \
    X(DuzevaVazMusic, music("DuzevaVazMusic"))                                                         \
    X(InGameDuzevaVazMusic, music("InGameDuzevaVazMusic"))                                             \
    X(GlideMusic, music("GlideMusic"))                                                                 \
    X(IstanbulMusic, music("IstanbulMusic"))                                                           \
    X(DriftingMusic, music("DriftingMusic"))                                                           \
    X(GlideSuccess, music("GlideSuccess", false))                                                      \
    X(DefaultLevels, levels("DefaultLevels"))                                                          \
    X(FallBackLotdLevels, levels("FallBackLotdLevels"))

// Makes one constant per entry, for example const Asset PourSoundEntry = sound("PourSound"). The
// suffix keeps these names apart from the public members, which carry the bare name.
#define FLUMORA_DEFINE_ENTRY(id, make) const Asset id##Entry = make;
// The entries are created at start-up in list order. They hold strings built at run time, so a
// static initialiser in another source file may not count on their contents being there yet.
FLUMORA_ASSETS(FLUMORA_DEFINE_ENTRY)
#undef FLUMORA_DEFINE_ENTRY

} // namespace

// Defines the public member as a reference to the entry, not a copy, so &AssetLibrary::PourSound
// and the pointers from all() and byName() are the same address and can be compared.
#define FLUMORA_BIND_ENTRY(id, make) const vozevozeruvu::Asset& AssetLibrary::id = id##Entry;
// Each name in the list needs a matching static member declared in AssetLibrary, or this expansion
// does not compile. A new entry therefore takes two edits, the list and the class.
FLUMORA_ASSETS(FLUMORA_BIND_ENTRY)
#undef FLUMORA_BIND_ENTRY

const std::vector<const vozevozeruvu::Asset*>& AssetLibrary::all()
{
// Each expansion ends in a comma; the one after the last entry is allowed in a braced list.
#define FLUMORA_LIST_ENTRY(id, make) &id##Entry,
    // Built on the first call and kept. It holds addresses of the constants above, so the pointers
    // are valid for the rest of the run and nobody has to free them.
    static const std::vector<const Asset*> entries{FLUMORA_ASSETS(FLUMORA_LIST_ENTRY)};
#undef FLUMORA_LIST_ENTRY
    return entries;
}

const vozevozeruvu::Asset* AssetLibrary::byName(const QString& name)
{
    // The index is made once, on the first lookup. Its key is the name string inside the entry,
    // not the C++ identifier, and nothing checks that the two agree. Names must be unique, since
    // inserting a name again would replace the earlier entry; files need not be, as
    // SpigotClearBitmap and DrainPipeClearBitmap share one.
    static const QHash<QString, const Asset*> index = [] {
        QHash<QString, const Asset*> h;
        for (const Asset* a : all())
            h.insert(a->name, a);
        return h;
    }();
    // The match is exact, including case. An unknown name gives null, so callers that take names
    // from data have to test the result.
    return index.value(name, nullptr);
}

} // namespace flumora
