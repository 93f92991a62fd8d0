#pragma once
#include "flumora/display/entities/TutorialBubble.h"
#include "flumora/display/ui/OvalButton.h"
#include "flumora/display/ui/ScoreCounter.h"
#include "flumora/display/ui/TimeCounter.h"
#include "runtime/Bitmap.h"
#include "runtime/Filters.h"
#include "runtime/Geometry.h"
#include "runtime/LifeToken.h"
#include "runtime/Sprite.h"
#include "runtime/TextField.h"
#include "vozevozeruvu/mvc/Subject.h"
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace vozevozeruvu {
struct Asset;
}

namespace flumora {

class GameStateModel;

// A label of the overlay: a display container that lets go of what it shows on dispose().
class Label : public runtime::Sprite {
public:
    virtual void dispose() {}
};

// One line of white text in the overlay's style.
class TextLabel : public Label {
public:
    explicit TextLabel(const QString& text);
    void dispose() override;
    const runtime::TextFieldPtr& field() const { return m_field; }

private:
    runtime::TextFieldPtr m_field;
};
using TextLabelPtr = std::shared_ptr<TextLabel>;

// A picture as a label (the overlay of this edition shows none). The picture may be shared:
// dispose() only takes it off the label.
class LabelBitmap : public Label {
public:
    explicit LabelBitmap(std::shared_ptr<runtime::BitmapData> picture);
    void dispose() override;
    const runtime::BitmapPtr& bitmap() const { return m_bitmap; }

private:
    runtime::BitmapPtr m_bitmap;
};

// The heads-up display over a level: the score, the moves and the time with the level's par
// values along the top, the pause and fast-forward buttons at the bottom left, the skip-tutorial
// button at the top right and the fast-forward hint above its button. Made with hints allowed it
// also has a hint button at the bottom right, labelled with the hints left; the web edition also
// shows a mute toggle beside the fast-forward button (built and hidden in the others). Presses
// come out as "buttonSelect" with the action "pause", "fastforward", "skipTutorial", "showHint" or
// "toggleMute"; a press is ignored while the overlay or the button is still fading. The progress
// model calls update() after every change. One overlay serves every level and mode. Make it with
// std::make_shared.
class GameUIOverlay : public runtime::Sprite, public vozevozeruvu::Subject {
public:
    static constexpr double GUTTER = 10;
    static constexpr double COUNTER_SIZE = 20;
    static constexpr std::uint32_t TEXT_COLOR = 0xFFFFFF;
    static constexpr std::uint32_t PAR_COLOR = 0xC0C0C0;
    // Par values shown on the easier difficulties, where they are relaxed by a quarter.
    static constexpr std::uint32_t RELAXED_PAR_COLOR = 0xFFFF33;
    static const runtime::GlowFilter BUTTON_GLOW;

    static inline const QString PAUSE = QStringLiteral("pause");
    static inline const QString FASTFORWARD = QStringLiteral("fastforward");
    static inline const QString SKIP_TUTORIAL = QStringLiteral("skipTutorial");
    static inline const QString SHOW_HINT = QStringLiteral("showHint");
    static inline const QString TOGGLE_MUTE = QStringLiteral("toggleMute");

    // Built hidden (alpha 0), its action buttons hidden and the skip button too.
    GameUIOverlay(std::shared_ptr<GameStateModel> model, bool allowHints, const runtime::Rect& rect);
    ~GameUIOverlay() override;

    // The model update() reads from now on; nothing is redrawn.
    void setModel(std::shared_ptr<GameStateModel> model) { gsModel = std::move(model); }
    // Score and moves of the model, shown at once; the hints left and the mute face too.
    void update() override;
    // 0 rolls the time shown down to 0:00 over a second; other values show at once.
    void setTime(int ms);
    void setPar(int parTimeMs, int parMoves);
    // Match mode shows only the score, its label and the pause button.
    void setMatchMode(bool on);

    void show(bool doFast = false);
    void hide(bool instant = false);
    void showActionButtons(bool instant = false);
    void hideActionButtons();
    void showSkipTutorial();
    void hideSkipTutorial();
    void showFastforwardHint();
    void hideFastForwardHint();
    void showStatusText();
    void hideStatusText();
    void shutdown();

    // "/ 12" and "/ 1:05" as the par texts show them.
    static QString parMovesText(int moves);
    static QString parTimeText(int ms);

    bool isMatch() const { return m_isMatch; }
    bool skipShowing() const { return m_skipShowing; }
    bool allowHints() const { return m_allowHints; }
    const runtime::Rect& screenRect() const { return m_rect; }
    const std::shared_ptr<GameStateModel>& model() const { return gsModel; }

    const std::shared_ptr<runtime::Sprite>& pauseButton() const { return m_pauseButton; }
    const std::shared_ptr<runtime::Sprite>& fastForwardButton() const { return m_fastForwardButton; }
    const std::shared_ptr<runtime::Sprite>& skipTutorialButton() const { return m_skipTutorialButton; }
    // Null unless the overlay was made with hints allowed.
    const OvalButtonPtr& hintButton() const { return m_hintButton; }
    // Its two faces: "mute" while the sound is on, "unmute" while it is off.
    const std::shared_ptr<runtime::Sprite>& muteButton() const { return m_muteButton; }
    const ScoreCounterPtr& scoreCounter() const { return m_scoreCounter; }
    const ScoreCounterPtr& movesCounter() const { return m_movesCounter; }
    const TimeCounterPtr& timeCounter() const { return m_timeCounter; }
    const TextLabelPtr& scoreLabel() const { return m_scoreLabel; }
    const TextLabelPtr& movesLabel() const { return m_movesLabel; }
    const TextLabelPtr& timeLabel() const { return m_timeLabel; }
    const runtime::TextFieldPtr& parMovesLabel() const { return m_parMovesLabel; }
    const runtime::TextFieldPtr& parTimeLabel() const { return m_parTimeLabel; }
    const TutorialBubblePtr& fastForwardHint() const { return m_fastForwardHint; }

private:
    std::shared_ptr<runtime::Sprite> makeButton(const vozevozeruvu::Asset& face, const QString& action);
    // Hears the button's presses (and clears its filters when the pointer leaves it).
    void listenToButton(const std::shared_ptr<runtime::Sprite>& button, const QString& action);
    void press(const std::shared_ptr<runtime::Sprite>& button, const QString& action);
    void showMuteFace();
    void layout();
    static runtime::TextFieldPtr makeText(const QString& text, std::uint32_t color);
    static void setText(const runtime::TextFieldPtr& field, const QString& text, std::uint32_t color);
    std::vector<runtime::DisplayObjectPtr> statusItems() const;
    QString currentDifficulty() const;

    std::shared_ptr<GameStateModel> gsModel;
    bool m_allowHints;
    runtime::Rect m_rect;
    bool m_isMatch = false;
    bool m_skipShowing = false;

    std::shared_ptr<runtime::Sprite> m_pauseButton;
    std::shared_ptr<runtime::Sprite> m_fastForwardButton;
    std::shared_ptr<runtime::Sprite> m_skipTutorialButton;
    OvalButtonPtr m_hintButton;
    std::shared_ptr<runtime::Sprite> m_muteButton;
    runtime::BitmapPtr m_muteFace;
    runtime::BitmapPtr m_unmuteFace;
    ScoreCounterPtr m_scoreCounter;
    ScoreCounterPtr m_movesCounter;
    TimeCounterPtr m_timeCounter;
    TextLabelPtr m_scoreLabel;
    TextLabelPtr m_movesLabel;
    TextLabelPtr m_timeLabel;
    runtime::TextFieldPtr m_parMovesLabel;
    runtime::TextFieldPtr m_parTimeLabel;
    TutorialBubblePtr m_fastForwardHint;
    struct ButtonListeners {
        std::shared_ptr<runtime::Sprite> button;
        runtime::Subscriptions listening;
    };
    std::vector<ButtonListeners> m_buttonListeners;
    // The key of the delayed show, so that a hide can cancel it.
    runtime::LifeToken m_showOwner;
};
using GameUIOverlayPtr = std::shared_ptr<GameUIOverlay>;

} // namespace flumora
