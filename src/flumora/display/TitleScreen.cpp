/*
 * Shows the start menu with the title art, animates its entrance and exit, and turns clicks into
 * menu changes or events. The constructor builds the parts, show ends in SHOW_COMPLETE, hide ends
 * in HIDE_COMPLETE, and shutdown releases everything. A menu click goes to onButtonPress, which
 * finds the entry at the button's position, and on to selectAction, which swaps the menu, opens a
 * dialog or passes the action to listeners through report. m_menuOptions and m_buttons run in
 * parallel and are replaced together; m_waitProfileLatched holds clicks back until a profile is
 * known.
 */
#include "flumora/display/TitleScreen.h"
#include "flumora/AppContext.h"
#include "flumora/Application.h"
#include "flumora/Config.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/FontLibrary.h"
#include "flumora/display/backgrounds/BackgroundLayer.h"
#include "flumora/display/backgrounds/assets/HillsBackground.h"
#include "flumora/display/ui/QuestionModal.h"
#include "flumora/events/AdEvent.h"
#include "flumora/events/UIEvent.h"
#include "runtime/MouseEvent.h"
#include "runtime/Random.h"
#include "vozevozeruvu/display/TextFactory.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include <QLoggingCategory>
#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcTitle, "flumora.title")

namespace flumora {

namespace {

// The name of the finished logo among the children of the title art; show treats that child
// differently from the pieces around it.
const QString TRUE_TITLE = QStringLiteral("trueTitle");
// Has to equal the label of the first entry in MAIN_OPTIONS: the profile button uses it to tell
// whether the main menu is already showing.
const QString START_GAME = QStringLiteral("start game");

// The distance from one menu row to the next; spacers take up a full row as well.
constexpr double ROW_HEIGHT = TitleScreen::BUTTON_SPACING + 10;
constexpr double MENU_IN_AT = 4;         // the first button starts sliding in
constexpr double MENU_STAGGER = 0.1;     // between two buttons
constexpr double MENU_IN_SECONDS = 1.5;
constexpr double MENU_OUT_SECONDS = 1.3;
constexpr double MENU_FADE_SECONDS = 0.5;
constexpr double OFFSTAGE_GAP = 260;     // buttons wait this far left of the screen
constexpr double WIDE_BUTTON = 265;
constexpr double LOGO_AT = 3.5;
constexpr double LOGO_TINT_SECONDS = 2;
constexpr double PIECE_RISE_SECONDS = 1;
constexpr double PIECE_DELAY_MIN = 1.5;
constexpr double PIECE_DELAY_SPREAD = 1.15;
constexpr double TICKER_IN_AT = 5;
constexpr double TICKER_FADE_SECONDS = 2;
constexpr double ICONS_IN_AT = 6;
constexpr double ICONS_FADE_SECONDS = 0.3;
constexpr double EXIT_FADE_SECONDS = 2;
constexpr double ART_OUT_SECONDS = 1.5;
constexpr double ART_OUT_X = 1500;
constexpr double EXIT_SOUND_AT = 0.4;
constexpr double WELCOME_RIGHT = 775;

TitleScreen::MenuEntry entry(const char* label, const char* action, const char* info = "")
{
    return {QString::fromUtf8(label), QString::fromUtf8(action), QString::fromUtf8(info)};
}

// Where a button goes so that its text ends at `right` (the outline and shadow reach beyond).
double rightAlignedX(const TextButton& button, double right)
{
    // For text whose bounds end at 240.5 and a right edge of 536 this gives floor(295.5) = 295.
    return std::floor(right - button.getBounds().right());
}

runtime::ColorTransform black()
{
    runtime::ColorTransform ct;
    // Taking 255 from each colour channel brings any colour down to black and leaves alpha alone,
    // so a piece keeps its shape as a silhouette.
    ct.redOffset = ct.greenOffset = ct.blueOffset = -255;
    return ct;
}

runtime::ColorTransform blackTint()
{
    return runtime::ColorTransform::tint(0x000000, 1);
}

// Removes the first entry that matches.
template <class Pred>
void removeFirst(TitleScreen::MenuList& list, Pred pred)
{
    // A list without a match is left as it is, so the filters can run over any menu.
    const auto it = std::find_if(list.begin(), list.end(), pred);
    if (it != list.end())
        list.erase(it);
}

} // namespace

// The full table, not what is shown: clearDL takes out "levelmaker" and "options", which leaves
// "start game", "trophy room" and "quit".
const TitleScreen::MenuList TitleScreen::MAIN_OPTIONS = {
    entry("start game", "playMenu", "Play the campaign or the levels of the day."),
    entry("levelmaker", "levelMaker", "Build your own levels."),
    entry("trophy room", "trophyRoom", "See the trophies you have won."),
    entry("options", "optionsMenu", "Change game settings."),
    entry("quit", "quit", "Leave the game."),
};

// The empty entry is a spacer. It and "back" have to stay the last two rows, because
// getMenuPlayOptions inserts the match entry just before them.
const TitleScreen::MenuList TitleScreen::PLAY_OPTIONS_SAVED = {
    entry("continue", "continueCampaign", "Carry on where you left off."),
    entry("start over", "newCampaign", "Start the campaign from the first level."),
    entry("levels of the day", "playLotd", "Play today's levels."),
    MenuEntry{},
    entry("&lt; back", "mainMenu"),
};

const TitleScreen::MenuList TitleScreen::PLAY_OPTIONS_UNSAVED = {
    entry("new game", "newCampaign", "Start the campaign from the first level."),
    entry("levels of the day", "playLotd", "Play today's levels."),
    MenuEntry{},
    entry("&lt; back", "mainMenu"),
};

// Shown without going through clearDL. selectAction has no case for the three campaign actions, so
// they go out through report, while "back" returns to the play menu.
const TitleScreen::MenuList TitleScreen::DIFFICULTY_OPTIONS = {
    entry("relaxed (easy)", "easyCampaign", "A gentle flow with time to think."),
    entry("casual (normal)", "mediumCampaign", "The flow as it was meant to be."),
    entry("hardcore (hard)", "hardCampaign", "A fast flow for steady hands."),
    MenuEntry{},
    entry("&lt; back", "playMenu"),
};

// 24 spaces in front so the line enters from the right, 12 behind so it leaves a gap.
const QString TitleScreen::TICKER_TEXT = QString(24, QLatin1Char(' ')) +
    QStringLiteral("Flumora \u00A9 the Flumora team") + QString(5, QLatin1Char(' ')) +
    QStringLiteral("game design and programming: the Flumora team") + QString(4, QLatin1Char(' ')) +
    QStringLiteral("lettering: Cherry Bomb, Liberation Sans and Droid Sans fonts") + QString(4, QLatin1Char(' ')) +
    QStringLiteral("made with Qt and SDL2_mixer") + QString(4, QLatin1Char(' ')) +
    QStringLiteral("music by FluidSynth, voices by espeak-ng") + QString(6, QLatin1Char(' ')) +
    QStringLiteral("visit the Flumora web site for more puzzles") + QString(12, QLatin1Char(' '));

// Builds every part but starts nothing; the timing belongs to show. The order of the addChild
// calls is the stacking order, so the title art lies below the menu buttons and the corner parts.
TitleScreen::TitleScreen(const QString& gameEnvironment, bool hasSaveGame, bool matchModeUnlocked,
                         bool mirrorModeUnlocked, const runtime::Rect& screenRect)
    : m_gameEnvironment(gameEnvironment),
      m_hasSaveGame(hasSaveGame),
      m_matchModeUnlocked(matchModeUnlocked),
      m_mirrorModeUnlocked(mirrorModeUnlocked),
      m_screenRect(screenRect)
{
    // For a screen 810 wide at left 0 the menu text ends at floor(542.7) = 542.
    m_buttonRight = std::floor(0.67 * screenRect.width()) + screenRect.left();
    m_buttonY = std::floor(0.48 * screenRect.height());

    // The title art, its pieces cached until the entrance.
    runtime::DisplayObjectPtr art = AssetLibrary::SpriteTitle.build ? AssetLibrary::SpriteTitle.build() : nullptr;
    // Null both when the art has no builder and when it built something other than a Sprite. An
    // empty sprite then takes its place, so the code below and show can walk its children without
    // a test.
    m_spriteTitle = std::dynamic_pointer_cast<runtime::Sprite>(art);
    if (!m_spriteTitle) {
        qCWarning(lcTitle) << "the title art did not build - the title shows without it";
        m_spriteTitle = std::make_shared<runtime::Sprite>();
    }
    m_spriteTitle->setPosition(std::floor(0.35 * screenRect.width()), std::floor(screenRect.height() / 3.3));
    for (const runtime::DisplayObjectPtr& child : m_spriteTitle->children())
        child->setCacheAsBitmap(true);

    // The credits line scrolls in the hills' art, so it takes every tint the background gives it.
    // It goes above the hill layers: ours reach down to the bottom edge and would cover it.
    m_ticker = std::make_shared<TextTicker>(TICKER_WIDTH, TICKER_TEXT);
    const double tickerTop = std::floor(screenRect.bottom() - 0.9 * m_ticker->height()) - 10;
    if (runtime::DisplayObjectContainer* hills = hillsArt()) {
        hills->addChild(m_ticker);
        // The ticker is a child of the hills' art here, so the screen height is turned into that
        // art's coordinates: a top of 570 with the art at y 200 becomes 370.
        m_ticker->setPosition(std::floor(0.22 * screenRect.width()), tickerTop - hills->y());
    } else {
        qCWarning(lcTitle) << "the night hills are not the current background - the credits scroll over the title";
        m_ticker->setPosition(std::floor(0.22 * screenRect.width()) + screenRect.left(), tickerTop);
        addChild(m_ticker);
    }

    addChild(m_spriteTitle);
    // The two lists share their indices. A spacer has a null button, so loops over m_buttons test
    // for null.
    m_menuOptions = clearDL(MAIN_OPTIONS);
    m_buttons = createMenu(m_menuOptions);

    m_textInfo = std::make_shared<TextButtonInfo>();
    m_textInfo->setPosition(m_buttonRight - TextButtonInfo::BOX_WIDTH, 450);
    m_textInfo->setVisible(false);
    addChild(m_textInfo);

    buildSocialIcons();

    m_bntButton = std::make_shared<BntButton>();
    m_bntButton->setPosition(790 - m_bntButton->width(), 570);
    m_bntButton->setVisible(false);
    // Clicks are dropped while the first profile is still awaited, as they are for the menu and
    // the profile button.
    m_cornerPresses += m_bntButton->listen(UIEvent::BUTTON_SELECT, [this](runtime::Event&) {
        if (!m_waitProfileLatched)
            report(BntButton::ACTION);
    });
    addChild(m_bntButton);

    m_txtWelcome = vozevozeruvu::TextFactory::createTextField(
        vozevozeruvu::TextFactory::getHtmlText(QStringLiteral("Welcome!"), 26, 0xFFFFFF, true, false,
                                               QString(FontLibrary::neuropol)),
        26, 0xFFFFFF, true, false);
    m_txtWelcome->setY(15);
    m_txtWelcome->setVisible(false);
    placeWelcome();
    addChild(m_txtWelcome);

    m_btnProfile = std::make_shared<TextButton>(QStringLiteral("[Change Profile]"), 18);
    m_btnProfile->setPosition(rightAlignedX(*m_btnProfile, WELCOME_RIGHT), 45);
    m_btnProfile->setVisible(false);
    m_cornerPresses += m_btnProfile->listen(runtime::MouseEvent::CLICK, [this](runtime::Event&) {
        if (m_waitProfileLatched)
            return;
        report(QStringLiteral("changeProfile"));
        // The report just made may have led a listener to shut this screen down, so m_shutDown is
        // tested before a new menu is built. A main menu that is already showing is left alone,
        // without another fade.
        if (!m_shutDown && (m_menuOptions.empty() || m_menuOptions.front().label != START_GAME))
            switchMenu(clearDL(MAIN_OPTIONS), true);
    });
    addChild(m_btnProfile);
}

TitleScreen::~TitleScreen()
{
    // Delayed calls made in show capture this object, so none of them may outlive it.
    runtime::Tween::killDelayedCallsTo(this);
}

// Gives a pointer that the caller does not own, or null when there is no application, no
// background, or a current background other than the hills.
runtime::DisplayObjectContainer* TitleScreen::hillsArt() const
{
    Application* app = Application::getInstance();
    if (!app || !app->getBackground())
        return nullptr;
    auto* hills = dynamic_cast<HillsBackground*>(app->getBackground()->getBackground().get());
    return hills ? hills->spriteAssets.get() : nullptr;
}

// Sets the icons side by side, each starting where the one before it ends: widths of 30 and 32 put
// the second at x 30 and the third at x 62.
void TitleScreen::buildSocialIcons()
{
    m_socialSprite = std::make_shared<runtime::Sprite>();
    const std::pair<const vozevozeruvu::Asset*, QString> links[] = {
        {&AssetLibrary::RssBitmap, Application::BNT_PATH},
        {&AssetLibrary::TwitterBitmap, Application::TWITTER_PATH},
        {&AssetLibrary::FacebookBitmap, Application::FACEBOOK_PATH},
    };
    double x = 0;
    for (const auto& [icon, url] : links) {
        auto button = std::make_shared<SocialButton>(*icon, url);
        button->setX(x);
        x += button->width();
        m_socialSprite->addChild(button);
        m_socialButtons.push_back(button);
    }
    // The sprite's size comes from its children, so it is placed in the bottom right corner only
    // after they have been added.
    m_socialSprite->setPosition(m_screenRect.right() - m_socialSprite->width() - 4,
                                m_screenRect.bottom() - m_socialSprite->height());
    m_socialSprite->setVisible(false);
    addChild(m_socialSprite);
}

// --- menus ----------------------------------------------------------------------------------

TitleScreen::MenuList TitleScreen::clearDL(MenuList list)
{
    // The list is a copy, so the shared tables keep all their entries. A missing configuration
    // counts as downloads being disabled.
    const Config* config = Application::getConfig();
    const bool downloadEnabled = config && config->downloadEnabled;
    if (!downloadEnabled) {
        const auto it = std::find_if(list.begin(), list.end(), [](const MenuEntry& e) { return e.label == QLatin1String("download"); });
        if (it != list.end())
            *it = entry("options", "optionsMenu", "Change game settings.");
    }
    // Entries are found by label or action and not by index, so the same filter serves menus of
    // different lengths.
    removeFirst(list, [](const MenuEntry& e) { return e.label == QLatin1String("levelmaker"); });
    removeFirst(list, [](const MenuEntry& e) { return e.action == QLatin1String("playLotd"); });
    removeFirst(list, [](const MenuEntry& e) { return e.action == QLatin1String("optionsMenu"); });
    return list;
}

// Adds at most one match entry, and the mirror mode wins when both are unlocked; both variants use
// the action "playMatch". A saved game with the mirror mode gives "continue", "start over",
// "mirror match mode", a spacer and "back".
TitleScreen::MenuList TitleScreen::getMenuPlayOptions(bool hasSaveGame, bool matchModeUnlocked, bool mirrorModeUnlocked)
{
    MenuList list = clearDL(hasSaveGame ? PLAY_OPTIONS_SAVED : PLAY_OPTIONS_UNSAVED);
    // Two places before the end, in front of the spacer and "back". The minimum keeps the iterator
    // inside a list shorter than two.
    const auto at = list.end() - std::min<std::ptrdiff_t>(2, static_cast<std::ptrdiff_t>(list.size()));
    if (mirrorModeUnlocked)
        list.insert(at, entry("mirror match mode", "playMatch", "Match the pattern in a mirror."));
    else if (matchModeUnlocked)
        list.insert(at, entry("match mode", "playMatch", "Match the pattern before the flow arrives."));
    return list;
}

// Returns one element for each entry, null for a spacer, so that a button's index is also the
// index of its entry. onButtonPress depends on this.
std::vector<TextButtonPtr> TitleScreen::createMenu(const MenuList& list)
{
    std::vector<TextButtonPtr> buttons;
    double y = m_buttonY;
    for (const MenuEntry& e : list) {
        if (e.isSpacer()) {
            buttons.push_back(nullptr);
        } else {
            auto button = std::make_shared<TextButton>(e.label);
            button->setPosition(rightAlignedX(*button, m_buttonRight), y);
            // Identifies the button in onButtonPress without the listener sharing ownership of it.
            const TextButton* raw = button.get();
            m_menuPresses += button->listen(runtime::MouseEvent::CLICK, [this, raw](runtime::Event&) { onButtonPress(raw); });
            addChild(button);
            buttons.push_back(button);
        }
        // Advances for spacers too, which is what makes the gap above "back".
        y += ROW_HEIGHT;
    }
    return buttons;
}

// Remembers the tweens that isBusy has to wait for and drops finished ones on the way, so a list
// does not grow with each animation. The key is the button's address, so clearMenu erases the
// entry with the button; otherwise a later button at the same address would inherit it.
void TitleScreen::track(const TextButton* button, const runtime::TweenHandle& tween)
{
    auto& list = m_buttonTweens[button];
    std::erase_if(list, [](const runtime::TweenHandle& t) { return !t || !t->isActive(); });
    list.push_back(tween);
}

// A button that is still sliding or fading does not take clicks.
bool TitleScreen::isBusy(const TextButton* button) const
{
    if (runtime::Tween::isTweening(button))
        return true;
    const auto it = m_buttonTweens.find(button);
    if (it == m_buttonTweens.end())
        return false;
    return std::any_of(it->second.begin(), it->second.end(),
                       [](const runtime::TweenHandle& t) { return t && t->isActive(); });
}

// Only the start value is given; the fade ends at the alpha the new buttons already have. The
// tweens are tracked, so isBusy covers the new menu during this half second.
void TitleScreen::fadeMenuIn()
{
    for (const TextButtonPtr& button : m_buttons) {
        if (!button)
            continue;
        runtime::TweenVars vars;
        vars.alpha = 0;
        track(button.get(), runtime::Tween::from(button, MENU_FADE_SECONDS, std::move(vars)));
    }
}

// Takes each button out of the screen, its tweens and the tracking map before the lists are
// emptied. This can run inside a click on one of these very buttons, through selectAction and
// switchMenu.
void TitleScreen::clearMenu()
{
    if (m_textInfo)
        m_textInfo->setVisible(false);
    m_menuPresses.clear();
    for (const TextButtonPtr& button : m_buttons) {
        if (!button)
            continue;
        removeChild(button.get());
        runtime::Tween::killTweensOf(button.get());
        button->shutdown();
        m_buttonTweens.erase(button.get());
    }
    m_buttons.clear();
    m_menuOptions.clear();
}

// The new list is taken by value and moved in after clearMenu, so emptying m_menuOptions cannot
// touch it.
void TitleScreen::switchMenu(MenuList list, bool fade)
{
    clearMenu();
    m_menuOptions = std::move(list);
    m_buttons = createMenu(m_menuOptions);
    if (fade)
        fadeMenuIn();
}

// Ignores the click while a dialog is open, a profile is awaited or the button is moving. A button
// that is no longer in m_buttons is ignored too.
void TitleScreen::onButtonPress(const TextButton* button)
{
    if (m_shutDown || m_waitProfileLatched || m_question.isOpen() || m_options.isOpen() || isBusy(button))
        return;
    const auto it = std::find_if(m_buttons.begin(), m_buttons.end(),
                                 [button](const TextButtonPtr& b) { return b.get() == button; });
    if (it == m_buttons.end())
        return;
    // The position in m_buttons picks the entry, which works because spacers hold a null place
    // there.
    selectAction(m_menuOptions[static_cast<std::size_t>(it - m_buttons.begin())].action);
}

// Handles the navigation between menus here and leaves the other actions to listeners. The action
// may refer to a string inside m_menuOptions, so it must not be read after switchMenu, which
// clears that list.
void TitleScreen::selectAction(const QString& action)
{
    if (m_shutDown)
        return;
    if (action == QLatin1String("playMenu")) {
        switchMenu(getMenuPlayOptions(m_hasSaveGame, m_matchModeUnlocked, m_mirrorModeUnlocked), true);
    } else if (action == QLatin1String("mainMenu")) {
        switchMenu(clearDL(MAIN_OPTIONS), true);
    } else if (action == QLatin1String("optionsMenu")) {
        // This edition's filter keeps the entry out of every menu; the dialog works all the same.
        m_options.open(OptionsModal::create(m_hasSaveGame));
    } else if (action == QLatin1String("newCampaign")) {
        // "start over" and "new game" share this action; only with a saved game is there progress
        // to lose, so only then does the question come first.
        if (m_hasSaveGame)
            openNewGameQuestion();
        else
            switchMenu(DIFFICULTY_OPTIONS, true);
    } else {
        report(action);
    }
}

// A "yes" goes straight to the difficulties. Sending "newCampaign" through selectAction again
// would ask again, since m_hasSaveGame is still set. A "no" matches nothing in the callback and
// leaves the menu as it was.
void TitleScreen::openNewGameQuestion()
{
    m_question.open(QStringLiteral("Really start a new game? \n \n  Saved progress will be lost."),
                    {{QStringLiteral("yes"), QStringLiteral("newCampaign")},
                     {QStringLiteral("no"), QStringLiteral("close")}},
                    [this](const QString& action) {
                        // The player has just confirmed: the difficulties show at once.
                        if (action == QLatin1String("newCampaign"))
                            switchMenu(DIFFICULTY_OPTIONS, false);
                    });
}

void TitleScreen::report(const QString& action)
{
    // The event lives on the stack, so listeners may use it only during the dispatch.
    UIEvent event(UIEvent::BUTTON_SELECT, false, false, action);
    dispatchEvent(event);
}

// --- flags and profile ----------------------------------------------------------------------

void TitleScreen::setHasSaveGame(bool hasSaveGame)
{
    // Only stores the flag; a play menu already on screen keeps its entries until it is next
    // built.
    m_hasSaveGame = hasSaveGame;
}

void TitleScreen::setUnlockables(bool matchModeUnlocked, bool mirrorModeUnlocked)
{
    // As with the saved game, the flags are read when the play menu is next built.
    m_matchModeUnlocked = matchModeUnlocked;
    m_mirrorModeUnlocked = mirrorModeUnlocked;
}

void TitleScreen::showProfile(const QString& name, bool isNew)
{
    // Releases the latch that show sets when there is no profile, so the menu, the corner button
    // and the profile button answer again.
    m_waitProfileLatched = false;
    updateWelcome(name, isNew);
}

void TitleScreen::updateWelcome(const QString& name, bool isNew)
{
    // The field is gone after shutdown, and a late profile answer then changes nothing.
    if (!m_txtWelcome)
        return;
    // Profile names are the player's own text, never markup.
    const QString line = (isNew ? QStringLiteral("Welcome, ") : QStringLiteral("Welcome back, ")) +
                         name.toHtmlEscaped() + QStringLiteral("!");
    m_txtWelcome->setHtmlText(vozevozeruvu::TextFactory::getHtmlText(line, 26, 0xFFFFFF, true, false,
                                                                     QString(FontLibrary::neuropol)));
    // The new text has another width, so the field is aligned again: 300 wide puts it at 775 - 300
    // = 475.
    placeWelcome();
}

void TitleScreen::placeWelcome()
{
    m_txtWelcome->setX(WELCOME_RIGHT - m_txtWelcome->width());
}

// --- entrance and exit ----------------------------------------------------------------------

void TitleScreen::show()
{
    // Starts the whole entrance at once and leaves the order to the delays. In seconds from the
    // call: art pieces rise from 1.5, the logo replaces them at 3.5, buttons slide in from 4, the
    // credits fade in from 5 and the icons from 6.
    AdEvent hideAd(AdEvent::HIDE_AD);
    dispatchEvent(hideAd);

    const std::vector<runtime::DisplayObjectPtr> pieces = m_spriteTitle->children();
    for (const runtime::DisplayObjectPtr& child : pieces) {
        child->setCacheAsBitmap(AppContext::cacheAsBitmap);
        if (child->name() == TRUE_TITLE) {
            child->setVisible(false);
            // The weak pointer keeps this waiting call from holding the logo alive on its own.
            runtime::Tween::delayedCall(LOGO_AT, [weak = std::weak_ptr<runtime::DisplayObject>(child)] {
                if (auto logo = weak.lock())
                    logo->setVisible(true);
            }, this);
            // The logo starts black and the tween leads to the untouched colours, from 3.5 to 5.5
            // s.
            child->setColorTransform(blackTint());
            runtime::TweenVars vars;
            vars.colorTransform = runtime::ColorTransform{};
            vars.delay = LOGO_AT;
            runtime::Tween::to(child, LOGO_TINT_SECONDS, std::move(vars));
        } else {
            child->setColorTransform(black());
            runtime::TweenVars vars;
            vars.y = m_screenRect.bottom();
            // Each piece starts at a random moment between 1.5 and 2.65 s, so they do not rise as
            // one block. They come up from the bottom edge to the y they have now.
            vars.delay = PIECE_DELAY_MIN + runtime::Random::next() * PIECE_DELAY_SPREAD;
            runtime::Tween::from(child, PIECE_RISE_SECONDS, std::move(vars));
        }
    }
    // The pieces have built the logo by now; only the logo stays.
    runtime::Tween::delayedCall(LOGO_AT, [this] {
        if (!m_spriteTitle)
            return;
        // A copy of the child list, because the loop removes children while it walks.
        const std::vector<runtime::DisplayObjectPtr> children = m_spriteTitle->children();
        for (const runtime::DisplayObjectPtr& child : children) {
            if (child->name() == TRUE_TITLE)
                continue;
            // A piece with a late start may still be rising: 1.5 + 1.15 + 1 = 3.65 s against the
            // 3.5 s of this call. Its tween is killed before it is removed.
            runtime::Tween::killTweensOf(child.get());
            m_spriteTitle->removeChild(child.get());
        }
    }, this);

    int index = 0;
    for (const TextButtonPtr& button : m_buttons) {
        const int i = index++;
        if (!button)
            continue;
        const double width = button->getBounds().width();
        // The resting place is set before Tween::from, which takes the current x as its end.
        button->setX(rightAlignedX(*button, m_buttonRight));
        runtime::TweenVars vars;
        // A narrow button waits 260 left of the screen. One that is 300 wide would still reach in
        // from there, so it waits at its own width plus 3, which is 303.
        vars.x = width < WIDE_BUTTON ? m_screenRect.left() - OFFSTAGE_GAP : m_screenRect.left() - width - 3;
        vars.delay = MENU_IN_AT + MENU_STAGGER * i;
        vars.ease = runtime::Ease::backOut();
        track(button.get(), runtime::Tween::from(button, MENU_IN_SECONDS, std::move(vars)));
    }

    if (Application::hasProfile()) {
        Application* app = Application::getInstance();
        showProfile(app ? app->getProfileId() : QString(), false);
    } else {
        // Without a profile, clicks stay blocked until showProfile is called; onShowComplete asks
        // for the profile once the entrance is over.
        m_waitProfileLatched = true;
    }

    const double rows = static_cast<double>(m_menuOptions.size());
    // With three rows this is 4 + 0.3 + 1.5 = 5.8 s. The last button starts at 4.2 and arrives at
    // 5.7 s, so the menu is in place when SHOW_COMPLETE goes out.
    runtime::Tween::delayedCall(std::max(MENU_IN_AT + MENU_STAGGER * rows + MENU_IN_SECONDS, MENU_IN_AT),
                                [this] { onShowComplete(); }, this);

    // Hidden as well as transparent until the fade begins; autoAlpha switches visibility along
    // with alpha, which a plain alpha tween would not do.
    m_ticker->setAlpha(0);
    m_ticker->setVisible(false);
    runtime::TweenVars tickerIn;
    tickerIn.autoAlpha = 1;
    tickerIn.delay = TICKER_IN_AT;
    runtime::Tween::to(m_ticker, TICKER_FADE_SECONDS, std::move(tickerIn));

    m_socialSprite->setAlpha(0);
    m_socialSprite->setVisible(false);
    runtime::TweenVars iconsIn;
    iconsIn.autoAlpha = 1;
    iconsIn.delay = ICONS_IN_AT;
    runtime::Tween::to(m_socialSprite, ICONS_FADE_SECONDS, std::move(iconsIn));
}

void TitleScreen::onShowComplete()
{
    UIEvent done(UIEvent::SHOW_COMPLETE);
    dispatchEvent(done);
    // Tested after the dispatch, because a listener may have shut the screen down or supplied the
    // profile while handling the event.
    if (m_waitProfileLatched && !m_shutDown) {
        // The first run: exactly one profile exists before any mode can start. The controller
        // answers through showProfile.
        if (Application* app = Application::getInstance())
            app->createProfile();
        else
            qCWarning(lcTitle) << "no application to make the first profile";
    }
}

void TitleScreen::hide()
{
    // The corner buttons fade for two seconds, so their clicks are cut off before the fade starts.
    m_cornerPresses.clear();

    runtime::TweenVars tickerOut;
    tickerOut.alpha = 0;
    runtime::Tween::to(m_ticker, EXIT_FADE_SECONDS, std::move(tickerOut));

    int k = 0;
    for (const TextButtonPtr& button : m_buttons) {
        if (!button)
            continue;
        runtime::TweenVars vars;
        vars.x = m_screenRect.left() - OFFSTAGE_GAP;
        // Counts real buttons only, so a spacer leaves no pause in the exit. With three buttons
        // the last one ends at 0.2 + 1.3 = 1.5 s.
        vars.delay = MENU_STAGGER * k++;
        vars.ease = runtime::Ease::backIn();
        track(button.get(), runtime::Tween::to(button, MENU_OUT_SECONDS, std::move(vars)));
    }

    runtime::Tween::delayedCall(EXIT_SOUND_AT, [] {
        vozevozeruvu::SoundManager::getInstance().playSound(AssetLibrary::SwapTwoSound);
    }, this);

    for (const runtime::DisplayObjectPtr& object :
         {runtime::DisplayObjectPtr(m_bntButton), runtime::DisplayObjectPtr(m_txtWelcome), runtime::DisplayObjectPtr(m_btnProfile)}) {
        runtime::TweenVars vars;
        vars.alpha = 0;
        runtime::Tween::to(object, EXIT_FADE_SECONDS, std::move(vars));
    }
    runtime::TweenVars iconsOut;
    iconsOut.autoAlpha = 0;
    runtime::Tween::to(m_socialSprite, EXIT_FADE_SECONDS, std::move(iconsOut));
    m_textInfo->setAlpha(0);

    runtime::TweenVars artOut;
    artOut.x = ART_OUT_X;
    artOut.ease = runtime::Ease::backIn();
    // The art takes 1.5 s and the slower fades 2 s, so HIDE_COMPLETE comes while the credits, the
    // corner parts and the icons are still fading.
    artOut.onComplete = [this] { onHideComplete(); };
    runtime::Tween::to(m_spriteTitle, ART_OUT_SECONDS, std::move(artOut));
}

void TitleScreen::onHideComplete()
{
    UIEvent done(UIEvent::HIDE_COMPLETE);
    dispatchEvent(done);
}

void TitleScreen::shutdown()
{
    if (m_shutDown)
        return;
    // Set before anything is released, so that button handlers reached during the release return
    // early. The test above makes a second call harmless.
    m_shutDown = true;
    runtime::Tween::killDelayedCallsTo(this);
    m_question.close();
    m_options.close();
    clearMenu();
    m_buttonTweens.clear();

    for (const SocialButtonPtr& icon : m_socialButtons) {
        runtime::Tween::killTweensOf(icon.get());
        icon->dispose();
    }
    m_socialButtons.clear();
    if (m_socialSprite) {
        runtime::Tween::killTweensOf(m_socialSprite.get());
        m_socialSprite->removeChildren();
        removeChild(m_socialSprite.get());
        m_socialSprite.reset();
    }
    if (m_spriteTitle) {
        // The pieces have tweens of their own besides the one that moves the whole art, so both
        // levels are cleared.
        for (const runtime::DisplayObjectPtr& child : m_spriteTitle->children())
            runtime::Tween::killTweensOf(child.get());
        runtime::Tween::killTweensOf(m_spriteTitle.get());
        removeChild(m_spriteTitle.get());
        m_spriteTitle.reset();
    }
    if (m_textInfo) {
        runtime::Tween::killTweensOf(m_textInfo.get());
        removeChild(m_textInfo.get());
        m_textInfo.reset();
    }
    // The subscriptions go before the two buttons they belong to are dropped.
    m_cornerPresses.clear();
    if (m_bntButton) {
        runtime::Tween::killTweensOf(m_bntButton.get());
        removeChild(m_bntButton.get());
        m_bntButton.reset();
    }
    if (m_txtWelcome) {
        runtime::Tween::killTweensOf(m_txtWelcome.get());
        removeChild(m_txtWelcome.get());
        m_txtWelcome.reset();
    }
    if (m_btnProfile) {
        runtime::Tween::killTweensOf(m_btnProfile.get());
        removeChild(m_btnProfile.get());
        m_btnProfile->shutdown();
        m_btnProfile.reset();
    }
    if (m_ticker) {
        runtime::Tween::killTweensOf(m_ticker.get());
        // The ticker may sit in the hills' art, outside this screen, so it is removed from
        // whichever parent it has. Left there, it would stay in the background after the title is
        // gone.
        m_ticker->removeFromParent();
        m_ticker->shutdown();
        m_ticker.reset();
    }
}

} // namespace flumora
