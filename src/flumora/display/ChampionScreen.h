#pragma once
#include "flumora/display/StarField.h"
#include "flumora/display/ui/ScoreCounter.h"
#include "flumora/display/ui/TextButton.h"
#include "runtime/Bitmap.h"
#include "runtime/Filters.h"
#include "runtime/Geometry.h"
#include "runtime/Sprite.h"
#include "runtime/TextField.h"
#include <QString>
#include <cstdint>
#include <memory>

namespace flumora {

// The end-of-campaign celebration. From its construction it plays its whole entrance: a star
// field flies toward the player, the logo and the words "GRAND" "CHAMPION!" fly in blurred and
// brightened with whooshes, the final score fades in, a tip about platinum trophies follows for
// players who have not earned them all, and "Main Menu" fades in last. Everything stands on the
// centre line of the visible screen.
//
// Reports a non-bubbling UIEvent "buttonSelect" with the action "mainMenu" (the button answers
// from the start, even while it is still transparent, and no more once hide() has been called),
// and "hideComplete" at the end of hide(). Make it with std::make_shared.
class ChampionScreen : public runtime::Sprite {
public:
    static constexpr std::uint32_t TXT_COLOR = 0x56A0A9;
    // The black outline baked into the two words.
    static const runtime::GlowFilter STROKE_FILTER;
    // The award for platinum trophies on every level; its holders get no tip.
    static constexpr int PLATINUM_AWARD = 3;

    static inline const QString MAIN_MENU = QStringLiteral("mainMenu");
    static inline const QString QUIT = QStringLiteral("quit");

    // Seconds after construction.
    static constexpr double LOGO_AT = 3;
    static constexpr double GRAND_AT = 3.8;
    static constexpr double CHAMPION_AT = 4.6;
    static constexpr double LABEL_AT = 5.2;
    static constexpr double SCORE_AT = 5.6;
    static constexpr double TIP_AT = 7;
    static constexpr double MENU_AT = 8;
    static constexpr double QUIT_AT = 8.3;
    static constexpr double FLY_SECONDS = 0.55;
    static constexpr double START_BLUR = 64;
    static constexpr double WORD_BRIGHTNESS = 1.8;

    explicit ChampionScreen(unsigned finalScore);
    ~ChampionScreen() override;

    // Fades the whole screen out over 1 s, then sends "hideComplete". Presses are ignored from now.
    void hide();
    // Stops every tween and delayed sound of the screen, clears the filters, shuts the star field,
    // the counter and the buttons down and drops every part. Safe to call more than once.
    void shutdown();

    // The visible screen and the centre line everything stands on.
    const runtime::Rect& viewRect() const { return m_viewRect; }
    double centerX() const { return m_centerX; }

    // The parts, for layout checks and tests (null after shutdown).
    const StarFieldPtr& starField() const { return m_starField; }
    const runtime::SpritePtr& spriteContainer() const { return m_spriteContainer; }
    const runtime::SpritePtr& spriteFlumora() const { return m_spriteFlumora; }
    const runtime::SpritePtr& spriteGrand() const { return m_spriteGrand; }
    const runtime::SpritePtr& spriteChampion() const { return m_spriteChampion; }
    const runtime::SpritePtr& spriteScoreLabel() const { return m_spriteScoreLabel; }
    const ScoreCounterPtr& scoreCounter() const { return m_scoreCounter; }
    const TextButtonPtr& btnMenu() const { return m_btnMenu; }
    // Built for the editions that offer it; never put on this screen.
    const TextButtonPtr& btnQuit() const { return m_btnQuit; }
    // The tip is made for every player but shown only to those without the platinum award.
    const runtime::TextFieldPtr& txtTrophyTip() const { return m_txtTrophyTip; }
    bool showsTrophyTip() const { return m_showsTip; }
    bool isHiding() const { return m_hiding; }

private:
    runtime::SpritePtr makeWord(const QString& text);
    void buildLogo();
    void buildWords();
    void buildScore(unsigned finalScore);
    void buildTip();
    void buildButtons();
    void startSequence();
    void playSoundAt(double seconds, const vozevozeruvu::Asset& sound);
    void report(const QString& action);

    runtime::Rect m_viewRect;
    double m_centerX = 0;
    bool m_hiding = false;
    bool m_showsTip = true;
    bool m_shutDown = false;
    StarFieldPtr m_starField;
    runtime::SpritePtr m_spriteContainer;
    runtime::SpritePtr m_spriteFlumora;
    runtime::SpritePtr m_spriteChampion;
    runtime::SpritePtr m_spriteGrand;
    runtime::SpritePtr m_spriteScoreLabel;
    ScoreCounterPtr m_scoreCounter;
    TextButtonPtr m_btnMenu;
    TextButtonPtr m_btnQuit;
    runtime::TextFieldPtr m_txtTrophyTip;
    runtime::Subscriptions m_buttonPresses;
};
using ChampionScreenPtr = std::shared_ptr<ChampionScreen>;

} // namespace flumora
