#pragma once
#include "runtime/Bitmap.h"
#include "runtime/Filters.h"
#include "runtime/Sprite.h"
#include <QString>
#include <cstdint>
#include <memory>

namespace flumora {

// The two-line banner that announces a level: the title drops in from above, the description
// rises from below, both stand for three seconds and then fly out sideways. It never takes the
// pointer; its one event is a non-bubbling UIEvent "hideComplete" when a banner has gone (exactly
// once per banner, whether it ran its course, was replaced or was shut down).
// Make it with std::make_shared.
class LevelInfoScreen : public runtime::Sprite {
public:
    static constexpr std::uint32_t TEXT_COLOR = 0xC9D8E1;
    static const runtime::GlowFilter STROKE_FILTER;       // house outline
    static const runtime::DropShadowFilter SHADOW_FILTER; // house shadow
    static constexpr double TITLE_DURATION = 3;           // seconds both lines stand still

    LevelInfoScreen();
    ~LevelInfoScreen() override;

    // Ends a banner still on display, then shows this one after `delay` seconds. Both texts are
    // plain text (level titles and descriptions come from level files): they are escaped, never
    // read as markup; "\n" breaks the line. Returns the seconds from the call until the banner
    // has gone and "hideComplete" was sent: delay + 4.8.
    double show(const QString& title, const QString& description, double delay = 0);
    // Bakes a banner's two lines ahead of its show(): the next banner of these texts takes them
    // instead of baking its own. Only the last few banners baked ahead are kept.
    static void bakeAhead(const QString& title, const QString& description);
    // Whether a banner of these texts waits, baked ahead and not taken yet.
    static bool isBakedAhead(const QString& title, const QString& description);
    // Banners baked ahead and not taken yet.
    static int bannersAhead();
    // Disposes of every banner baked ahead and not taken (the end of the run they were baked for).
    static void dropBakedAhead();
    // Ends the banner on display at once (its "hideComplete" is sent) and releases its pictures;
    // nothing when idle.
    void shutdown();
    // The end of a banner: shutdown(), then "hideComplete".
    void onComplete();

    // The pictures of the banner on display; null when idle.
    const runtime::BitmapPtr& bmpTitle() const { return m_bmpTitle; }
    const runtime::BitmapPtr& bmpDescription() const { return m_bmpDescription; }

private:
    runtime::BitmapPtr m_bmpTitle;
    runtime::BitmapPtr m_bmpDescription;
    bool m_ending = false;
};
using LevelInfoScreenPtr = std::shared_ptr<LevelInfoScreen>;

} // namespace flumora
