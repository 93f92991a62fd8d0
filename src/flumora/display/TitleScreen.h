#pragma once
#include "flumora/display/ChildDialog.h"
#include "flumora/display/QuestionPrompt.h"
#include "flumora/display/SocialButton.h"
#include "flumora/display/ui/BntButton.h"
#include "flumora/display/ui/OptionsModal.h"
#include "flumora/display/ui/TextButton.h"
#include "flumora/display/ui/TextButtonInfo.h"
#include "flumora/display/ui/TextTicker.h"
#include "runtime/Geometry.h"
#include "runtime/Sprite.h"
#include "runtime/TextField.h"
#include "runtime/Tween.h"
#include <QString>
#include <map>
#include <memory>
#include <vector>

namespace flumora {

// The title: the title art assembling itself over the night hills, a right-aligned column of menu
// buttons (main, play and difficulty menus), a credits line scrolling among the hills and three
// link icons. Every choice that leaves the title is a non-bubbling UIEvent "buttonSelect" with
// the action id; show() ends in "showComplete", hide() in "hideComplete". A new game over a saved
// one is confirmed first. The night hills must be the current background when the title is made
// (the credits line goes into its art). Make it with std::make_shared; shown once.
class TitleScreen : public runtime::Sprite {
public:
    // One row of a menu. A spacer has neither label nor action; its row stays empty.
    struct MenuEntry {
        QString label;  // HTML text of the button
        QString action; // the action id
        QString info;   // a line for the info box (never shown in this edition)
        bool isSpacer() const { return label.isEmpty() && action.isEmpty(); }
    };
    using MenuList = std::vector<MenuEntry>;

    static const MenuList MAIN_OPTIONS;
    static const MenuList PLAY_OPTIONS_SAVED;
    static const MenuList PLAY_OPTIONS_UNSAVED;
    static const MenuList DIFFICULTY_OPTIONS;
    // The credits line.
    static const QString TICKER_TEXT;
    static constexpr double BUTTON_SPACING = 38; // a row is BUTTON_SPACING + 10 high
    static constexpr double TICKER_WIDTH = 500;

    TitleScreen(const QString& gameEnvironment, bool hasSaveGame, bool matchModeUnlocked, bool mirrorModeUnlocked,
                const runtime::Rect& screenRect);
    ~TitleScreen() override;

    // The entrance; "showComplete" at its end (5.8 s with this edition's menu).
    void show();
    // The exit; "hideComplete" 1.5 s after the call.
    void hide();
    // Releases everything; the owner calls it after "hideComplete".
    void shutdown();

    // Take effect at the next build of the play menu and the next new-game press.
    void setHasSaveGame(bool hasSaveGame);
    void setUnlockables(bool matchModeUnlocked, bool mirrorModeUnlocked);
    // Ends the wait for the first profile and updates the welcome line. `name` is plain text.
    void showProfile(const QString& name, bool isNew);
    // "Welcome, <name>!" for a new profile, "Welcome back, <name>!" otherwise; the name is escaped.
    void updateWelcome(const QString& name, bool isNew);

    // What a press on a menu entry with this action does: switch menus, ask first, open the
    // options dialog over the title, or report the action.
    void selectAction(const QString& action);

    // Builds a menu column for the entries (null for a spacer) and adds it; no fade.
    std::vector<TextButtonPtr> createMenu(const MenuList& list);
    void fadeMenuIn();
    void clearMenu();
    void onShowComplete();
    void onHideComplete();

    // This edition's menu filter: drops the level maker, the levels of the day and the options.
    static MenuList clearDL(MenuList list);
    // The play menu for these flags, filtered, with the match entry when one is unlocked.
    static MenuList getMenuPlayOptions(bool hasSaveGame, bool matchModeUnlocked, bool mirrorModeUnlocked);

    // Layout values.
    double buttonRight() const { return m_buttonRight; }
    double buttonY() const { return m_buttonY; }
    const QString& gameEnvironment() const { return m_gameEnvironment; }
    bool hasSaveGame() const { return m_hasSaveGame; }
    bool waitProfileLatched() const { return m_waitProfileLatched; }
    // The menu on display and its buttons (null for a spacer), in row order.
    const MenuList& menuOptions() const { return m_menuOptions; }
    const std::vector<TextButtonPtr>& buttons() const { return m_buttons; }
    // The parts, for layout checks and tests.
    const runtime::SpritePtr& spriteTitle() const { return m_spriteTitle; }
    const TextTickerPtr& ticker() const { return m_ticker; }
    const runtime::SpritePtr& socialSprite() const { return m_socialSprite; }
    const std::vector<SocialButtonPtr>& socialButtons() const { return m_socialButtons; }
    const runtime::TextFieldPtr& txtWelcome() const { return m_txtWelcome; }
    const TextButtonPtr& btnProfile() const { return m_btnProfile; }
    const BntButtonPtr& bntButton() const { return m_bntButton; }
    const TextButtonInfoPtr& textInfo() const { return m_textInfo; }
    // The new-game question and the options dialog while they are open.
    const std::shared_ptr<QuestionModal>& question() const { return m_question.modal(); }
    const std::shared_ptr<OptionsModal>& optionsModal() const { return m_options.dialog(); }

private:
    void switchMenu(MenuList list, bool fade);
    void onButtonPress(const TextButton* button);
    bool isBusy(const TextButton* button) const;
    void openNewGameQuestion();
    void report(const QString& action);
    void buildSocialIcons();
    void placeWelcome();
    // The night hills' art, where the ticker scrolls; null when there is none.
    runtime::DisplayObjectContainer* hillsArt() const;
    void track(const TextButton* button, const runtime::TweenHandle& tween);

    QString m_gameEnvironment;
    bool m_hasSaveGame = false;
    bool m_matchModeUnlocked = false;
    bool m_mirrorModeUnlocked = false;
    runtime::Rect m_screenRect;
    double m_buttonRight = 0;
    double m_buttonY = 0;

    MenuList m_menuOptions;
    std::vector<TextButtonPtr> m_buttons;
    runtime::Subscriptions m_menuPresses;
    // The tweens of each button, so a press can tell it is still moving (also during a delay).
    std::map<const TextButton*, std::vector<runtime::TweenHandle>> m_buttonTweens;
    bool m_waitProfileLatched = false;

    runtime::SpritePtr m_spriteTitle;
    TextTickerPtr m_ticker;
    runtime::SpritePtr m_socialSprite;
    std::vector<SocialButtonPtr> m_socialButtons;
    runtime::TextFieldPtr m_txtWelcome;
    TextButtonPtr m_btnProfile;
    BntButtonPtr m_bntButton;
    // The level maker's and the profile's buttons, heard until the screen hides.
    runtime::Subscriptions m_cornerPresses;
    TextButtonInfoPtr m_textInfo;
    QuestionPrompt m_question{*this};
    ChildDialog<OptionsModal> m_options{*this};
    bool m_shutDown = false;
};
using TitleScreenPtr = std::shared_ptr<TitleScreen>;

} // namespace flumora
