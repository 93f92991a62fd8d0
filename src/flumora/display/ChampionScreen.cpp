/*
 * Builds and animates a screen with the logo, the words GRAND and CHAMPION!, a final score, an
 * optional tip and buttons, over a star field. The constructor lays the parts out at their resting
 * places, then starts the sounds and the tweens that bring them in. A button press goes out as a
 * BUTTON_SELECT event carrying the chosen action. `hide` blocks further presses, fades the screen
 * and sends HIDE_COMPLETE; `shutdown` stops the tweens, disposes of the baked words and releases
 * the parts. The screen must be held by a shared_ptr before `hide` is called.
 */
#include "flumora/display/ChampionScreen.h"
#include "flumora/AppContext.h"
#include "flumora/Application.h"
#include "flumora/GameStateModel.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/BakedText.h"
#include "flumora/display/FontLibrary.h"
#include "flumora/events/UIEvent.h"
#include "runtime/MouseEvent.h"
#include "runtime/Tween.h"
#include "flumora/utils/FilterUtil.h"
#include "vozevozeruvu/display/BitmapLibraryManager.h"
#include "vozevozeruvu/display/TextFactory.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include <climits>
#include <cmath>

namespace flumora {

const runtime::GlowFilter ChampionScreen::STROKE_FILTER(0x000000, 1, 8, 8, 16, 1);

namespace {

constexpr double WORD_SIZE = 46;
constexpr double LABEL_SIZE = 32;
constexpr double SCORE_SIZE = 28;
constexpr double TIP_SIZE = 20;
constexpr double BUTTON_SIZE = 36;
// Used for the layout as well as the flight: buildWords measures the logo at this scale and
// buildScore places the label by it, so a new value also moves the words and the score.
constexpr double START_SCALE = 0.1;
constexpr double LOGO_START_ROTATION = 35;
constexpr double WORD_SPREAD = 0.7; // of the two words' widths, between their centres
constexpr double SCORE_BELOW_LABEL = 30;
constexpr double BUTTON_ABOVE_TIP = 4;

const QString TIP_TEXT = QStringLiteral("Tip: Retry levels from the Trophy Room to earn platinum trophies!");

runtime::TweenVars fadeFrom(double delay)
{
    runtime::TweenVars v;
    v.alpha = 0;
    v.delay = delay;
    return v;
}

// The blurred, shrunken start of a fly-in; the blur is dropped once the picture is sharp.
runtime::TweenVars flyFrom(double delay, double x, double y)
{
    runtime::TweenVars v;
    v.x = x;
    v.y = y;
    v.scaleX = START_SCALE;
    v.scaleY = START_SCALE;
    v.alpha = 0;
    v.blurFilter = runtime::BlurVars{ChampionScreen::START_BLUR, ChampionScreen::START_BLUR, 1, true};
    v.delay = delay;
    v.ease = runtime::Ease::backOut();
    return v;
}

// A picture centred on a sprite's origin.
void centre(runtime::Sprite& holder, const runtime::DisplayObjectPtr& content)
{
    // With the middle at the origin, scaling and turning the holder leave the picture's centre in
    // place. Rounding keeps the offset on whole pixels: a width of 101 gives x = -51.
    content->setPosition(-std::round(content->width() / 2), -std::round(content->height() / 2));
    holder.addChild(content);
}

bool holdsPlatinumAward()
{
    // Without a game state, or with an award list too short to hold this entry, the answer is
    // false and the tip is shown. The size test must come before the indexed read.
    const GameStateModel* progress = Application::getGameState();
    return progress && progress->awards.size() > ChampionScreen::PLATINUM_AWARD &&
           progress->awards[ChampionScreen::PLATINUM_AWARD];
}

} // namespace

ChampionScreen::ChampionScreen(unsigned finalScore) : m_viewRect(AppContext::screenRect())
{
    m_centerX = std::floor(m_viewRect.width() / 2) + m_viewRect.left();

    m_starField = std::make_shared<StarField>(m_viewRect, 40u, 20);
    addChild(m_starField);
    m_spriteContainer = std::make_shared<runtime::Sprite>();
    // The logo, words and score let the mouse through. The tip and the menu button are added to
    // the screen itself, outside this container.
    m_spriteContainer->setMouseEnabled(false);
    m_spriteContainer->setMouseChildren(false);
    addChild(m_spriteContainer);

    // The order of these steps matters. buildTip and buildButtons read m_showsTip, buildWords
    // measures the logo, buildScore uses GRAND's height, and buildButtons stands on the tip's
    // position. startSequence comes last because its `from` tweens take the finished layout as
    // their end state.
    m_showsTip = !holdsPlatinumAward();
    buildLogo();
    buildWords();
    buildScore(finalScore);
    buildTip();
    buildButtons();
    startSequence();
}

ChampionScreen::~ChampionScreen()
{
    // Covers a screen released without shutdown: sounds still waiting would otherwise play after
    // it has gone.
    runtime::Tween::killDelayedCallsTo(this);
}

void ChampionScreen::buildLogo()
{
    m_spriteFlumora = std::make_shared<runtime::Sprite>();
    auto logo = std::make_shared<runtime::Bitmap>(
        vozevozeruvu::BitmapLibraryManager::getBitmapData(AssetLibrary::GreenTitleBitmap), true, true);
    // This picture comes from the shared bitmap library, so shutdown only detaches it and does not
    // dispose of it as it does the words' pictures.
    centre(*m_spriteFlumora, logo);
    m_spriteFlumora->setPosition(m_centerX, m_viewRect.top() + std::floor(0.25 * m_viewRect.height()));
    m_spriteContainer->addChild(m_spriteFlumora);
}

runtime::SpritePtr ChampionScreen::makeWord(const QString& text)
{
    const QString html = vozevozeruvu::TextFactory::getHtmlText(text, WORD_SIZE, TXT_COLOR, true, false,
                                                                QString(FontLibrary::neuropol));
    auto word = std::make_shared<runtime::Sprite>();
    // The baked picture is the word's only child, at index 0, where shutdown looks for it to
    // dispose of it.
    centre(*word, std::make_shared<runtime::Bitmap>(BakedText::outlined(html, WORD_SIZE, TXT_COLOR, STROKE_FILTER), true, true));
    return word;
}

void ChampionScreen::buildWords()
{
    m_spriteChampion = makeWord(QStringLiteral("CHAMPION!"));
    m_spriteGrand = makeWord(QStringLiteral("GRAND"));
    m_spriteContainer->addChild(m_spriteChampion);
    m_spriteContainer->addChild(m_spriteGrand);

    // The row sits below where the logo starts its flight: small and turned.
    const double logoScale = m_spriteFlumora->scaleX();
    const double logoRotation = m_spriteFlumora->rotation();
    m_spriteFlumora->setScale(START_SCALE);
    m_spriteFlumora->setRotation(LOGO_START_ROTATION);
    // Bounds are taken in the container's coordinates, so they include the temporary scale and
    // rotation. The resting values are put back straight after, because the logo's flight has to
    // end on them.
    const double startHeight = m_spriteFlumora->getBounds(m_spriteContainer.get()).height();
    m_spriteFlumora->setScale(logoScale);
    m_spriteFlumora->setRotation(logoRotation);

    const double rowY = m_viewRect.top() + std::floor(0.42 * m_viewRect.height()) + startHeight / 2;
    // Half the distance between the two centres. Widths of 200 and 300 give 0.7 * 500 / 2 = 175,
    // so the centres stand 350 apart and a gap of 100 is left between the words, a fifth of their
    // joint width.
    const double half = std::floor(WORD_SPREAD * (m_spriteGrand->width() + m_spriteChampion->width()) / 2);
    m_spriteGrand->setPosition(m_centerX - half, rowY);
    m_spriteChampion->setPosition(m_centerX + half, rowY);
}

void ChampionScreen::buildScore(unsigned finalScore)
{
    m_spriteScoreLabel = std::make_shared<runtime::Sprite>();
    const QString html = vozevozeruvu::TextFactory::getHtmlText(QStringLiteral("Final Score: "), LABEL_SIZE, 0xFFFFFF,
                                                                true, false, QString(FontLibrary::neuropol));
    const runtime::TextFieldPtr label = vozevozeruvu::TextFactory::createTextField(html, LABEL_SIZE, 0xFFFFFF, true);
    centre(*m_spriteScoreLabel, label);
    // 3.5 times GRAND's height at its start scale, below GRAND's start row.
    const double labelY = m_viewRect.top() + std::floor(m_viewRect.height() / 2) +
                          3.5 * START_SCALE * m_spriteGrand->height();
    // In a view 600 high from top 0, with GRAND 60 high, the label's centre lands at about 300 +
    // 0.35 * 60 = 321.
    m_spriteScoreLabel->setPosition(m_centerX, labelY);
    m_spriteContainer->addChild(m_spriteScoreLabel);

    m_scoreCounter = std::make_shared<ScoreCounter>(ScoreCounter::DEFAULT_COLOR, SCORE_SIZE, QStringLiteral("center"),
                                                    ScoreCounter::ANIMATION_DISABLED);
    // The counter keeps its number centred where its placeholder's centre was; that centre goes
    // on the screen's centre line, with the number just below the label.
    const runtime::TextFieldPtr& field = m_scoreCounter->textField();
    // A placeholder at x 0 and 80 wide has its centre at 40, so with the centre line at 512 the
    // counter goes to x = 472.
    const double numberCentre = field->x() + field->width() / 2;
    m_scoreCounter->setPosition(m_centerX - numberCentre, labelY + SCORE_BELOW_LABEL);
    // Scores beyond an int's range cannot be shown by the counter; they show its largest value.
    const int shown = finalScore > static_cast<unsigned>(INT_MAX) ? INT_MAX : static_cast<int>(finalScore);
    m_scoreCounter->setScore(shown, 3, SCORE_AT);
    m_spriteContainer->addChild(m_scoreCounter);
}

void ChampionScreen::buildTip()
{
    const QString html = vozevozeruvu::TextFactory::getHtmlText(TIP_TEXT, TIP_SIZE, 0xFFFFFF, false, false,
                                                                QString(FontLibrary::neuropol));
    m_txtTrophyTip = vozevozeruvu::TextFactory::createTextField(html, TIP_SIZE, TXT_COLOR);
    m_txtTrophyTip->setMouseEnabled(false);
    m_txtTrophyTip->setPosition(m_centerX - m_txtTrophyTip->width() / 2, m_viewRect.bottom() - m_txtTrophyTip->height());
    // Always measured, so that the button stands in the same place with or without it.
    if (m_showsTip)
        addChild(m_txtTrophyTip);
}

void ChampionScreen::buildButtons()
{
    m_btnMenu = std::make_shared<TextButton>(QStringLiteral("Main Menu"), BUTTON_SIZE);
    const runtime::Rect menu = m_btnMenu->getBounds();
    // The button's words rest just above the tip's line: any lower and they would run over the
    // tip and off the bottom of the screen.
    const double tipTop = m_txtTrophyTip->y();
    // The button's own bounds need not start at its origin, so left and bottom are taken off. With
    // the tip's top at 570 and a bounds bottom of 40, y becomes 526 and the lower edge rests at
    // 566, four above the tip.
    m_btnMenu->setPosition(m_centerX - menu.left() - menu.width() / 2, tipTop - BUTTON_ABOVE_TIP - menu.bottom());
    // Inserted at the tip's index, the button goes beneath the tip in drawing order.
    if (m_showsTip)
        addChildAt(m_btnMenu, getChildIndex(m_txtTrophyTip.get()));
    else
        addChild(m_btnMenu);
    // The handler holds a bare `this`; its subscription is kept in m_buttonPresses, which shutdown
    // clears before it shuts the buttons down.
    m_buttonPresses += m_btnMenu->listen(runtime::MouseEvent::CLICK, [this](runtime::Event&) { report(MAIN_MENU); });

    m_btnQuit = std::make_shared<TextButton>(QStringLiteral("Quit"), BUTTON_SIZE);
    m_buttonPresses += m_btnQuit->listen(runtime::MouseEvent::CLICK, [this](runtime::Event&) { report(QUIT); });
}

void ChampionScreen::playSoundAt(double seconds, const vozevozeruvu::Asset& sound)
{
    // The delayed call keeps the asset's address, not a copy, so the asset must outlive the delay,
    // as the library's entries do. Passing `this` as the call's owner is what lets
    // killDelayedCallsTo find it.
    const vozevozeruvu::Asset* asset = &sound;
    auto play = [asset] { vozevozeruvu::SoundManager::getInstance().playSound(*asset); };
    if (seconds <= 0)
        play();
    else
        runtime::Tween::delayedCall(seconds, play, this);
}

void ChampionScreen::startSequence()
{
    using runtime::Tween;
    // A delay of zero plays at once, so this first whoosh sounds while the constructor is still
    // running.
    playSoundAt(0, AssetLibrary::BigWhooshSound);
    playSoundAt(0.9, AssetLibrary::BigWhooshSound);
    playSoundAt(1.7, AssetLibrary::BigWhooshSound);
    playSoundAt(LOGO_AT, AssetLibrary::SwishSound);
    playSoundAt(GRAND_AT, AssetLibrary::SwishSound);
    playSoundAt(CHAMPION_AT, AssetLibrary::SwishSound);
    playSoundAt(LABEL_AT, AssetLibrary::FireworkOneSound);

    runtime::TweenVars fieldIn = fadeFrom(0);
    // `from` takes the given values as the start and the part's present state as the end, so each
    // part must already be in its final place.
    Tween::from(m_starField, 1, FilterUtil::cleanFilters(std::move(fieldIn)));

    // Brightened while still transparent, so they fly in glowing.
    for (const runtime::SpritePtr& word : {m_spriteGrand, m_spriteChampion}) {
        runtime::TweenVars bright;
        // The filter is kept when this tween ends, which leaves the words bright; shutdown clears
        // it.
        bright.colorMatrixFilter = runtime::ColorMatrixVars{0, 1, WORD_BRIGHTNESS, false};
        Tween::to(word, 0.8, std::move(bright));
    }

    const double startRow = m_viewRect.top() + std::floor(m_viewRect.height() / 2);
    // The logo starts at the height from which buildWords measured its row, so the 0.42 here and
    // the one there must change together, as must the starting turn.
    runtime::TweenVars logoIn = flyFrom(LOGO_AT, m_centerX, m_viewRect.top() + std::floor(0.42 * m_viewRect.height()));
    logoIn.rotation = LOGO_START_ROTATION;
    Tween::from(m_spriteFlumora, FLY_SECONDS, std::move(logoIn));
    Tween::from(m_spriteGrand, FLY_SECONDS, flyFrom(GRAND_AT, m_centerX, startRow));
    Tween::from(m_spriteChampion, FLY_SECONDS, flyFrom(CHAMPION_AT, m_centerX, startRow));

    Tween::from(m_spriteScoreLabel, 0.7, FilterUtil::cleanFilters(fadeFrom(LABEL_AT)));
    Tween::from(m_scoreCounter, 0.7, FilterUtil::cleanFilters(fadeFrom(SCORE_AT)));
    if (m_showsTip)
        Tween::from(m_txtTrophyTip, 1, FilterUtil::cleanFilters(fadeFrom(TIP_AT)));
    Tween::from(m_btnMenu, 2, FilterUtil::cleanFilters(fadeFrom(MENU_AT)));
    Tween::from(m_btnQuit, 2, FilterUtil::cleanFilters(fadeFrom(QUIT_AT)));
}

void ChampionScreen::report(const QString& action)
{
    // The owner leaves on the first choice; a press during the fade-out would make it leave twice.
    if (m_hiding || m_shutDown)
        return;
    UIEvent event(UIEvent::BUTTON_SELECT, false, false, action);
    dispatchEvent(event);
}

void ChampionScreen::hide()
{
    if (m_hiding || m_shutDown)
        return;
    // Set before the fade starts, so that a second call or a button press during it is ignored.
    m_hiding = true;
    runtime::TweenVars out;
    out.alpha = 0;
    out.onComplete = [this] {
        UIEvent done(UIEvent::HIDE_COMPLETE);
        dispatchEvent(done);
    };
    runtime::Tween::to(sharedFromThis(), 1, FilterUtil::cleanFilters(std::move(out)));
}

void ChampionScreen::shutdown()
{
    if (m_shutDown)
        return;
    // The parts are reset at the end, so a second run would go through null pointers; this flag
    // stops it and also silences `report`.
    m_shutDown = true;
    runtime::Tween::killDelayedCallsTo(this);
    // Ends the fade that `hide` may have running on the screen itself; the parts' own tweens are
    // stopped one by one below.
    runtime::Tween::killTweensOf(this);

    for (const runtime::SpritePtr& sprite : {m_spriteFlumora, m_spriteGrand, m_spriteChampion, m_spriteScoreLabel}) {
        runtime::Tween::killTweensOf(sprite.get());
        sprite->setFilters({});
    }
    // The two words' pictures were baked for this screen alone.
    for (const runtime::SpritePtr& word : {m_spriteGrand, m_spriteChampion})
        if (word->numChildren() > 0)
            if (auto picture = std::dynamic_pointer_cast<runtime::Bitmap>(word->getChildAt(0)); picture && picture->bitmapData())
                picture->bitmapData()->dispose();
    runtime::Tween::killTweensOf(m_starField.get());
    m_starField->shutdown();
    runtime::Tween::killTweensOf(m_scoreCounter.get());
    m_scoreCounter->shutdown();
    if (m_txtTrophyTip)
        runtime::Tween::killTweensOf(m_txtTrophyTip.get());
    m_buttonPresses.clear();
    for (const TextButtonPtr& button : {m_btnMenu, m_btnQuit}) {
        runtime::Tween::killTweensOf(button.get());
        button->setFilters({});
        button->shutdown();
    }

    // Children are detached only now, since the disposal above reaches the words' pictures through
    // their holders. The pointers are released last, after their final use.
    m_spriteFlumora->removeChildren();
    m_spriteGrand->removeChildren();
    m_spriteChampion->removeChildren();
    m_spriteScoreLabel->removeChildren();
    m_spriteContainer->removeChildren();
    m_starField->removeChildren();
    removeChildren();

    m_starField.reset();
    m_spriteContainer.reset();
    m_spriteFlumora.reset();
    m_spriteChampion.reset();
    m_spriteGrand.reset();
    m_spriteScoreLabel.reset();
    m_scoreCounter.reset();
    m_btnMenu.reset();
    m_btnQuit.reset();
    m_txtTrophyTip.reset();
}

} // namespace flumora
