#pragma once
#include "flumora/display/entities/TutorialBubble.h"
#include "flumora/display/ui/ScoreCounter.h"
#include "flumora/display/ui/TimeCounter.h"
#include "runtime/Filters.h"
#include "runtime/Geometry.h"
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

// The heads-up display over a level: the score, the moves and the time with the level's par
// values along the top, the pause and fast-forward buttons at the bottom left, the skip-tutorial
// button at the top right and the fast-forward hint above its button. Presses come out as
// "buttonSelect" with the action "pause", "fastforward" or "skipTutorial"; a press is ignored
// while the overlay or the button is still fading. The progress model calls update() after every
// change. One overlay serves every level and mode. Make it with std::make_shared.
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

    // A text label of the overlay; dispose() lets go of its field.
    class TextLabel : public runtime::Sprite {
    public:
        explicit TextLabel(const QString& text);
        void dispose();
        const runtime::TextFieldPtr& field() const { return m_field; }

    private:
        runtime::TextFieldPtr m_field;
    };
    using TextLabelPtr = std::shared_ptr<TextLabel>;

    // Built hidden (alpha 0), its action buttons hidden and the skip button too.
    GameUIOverlay(std::shared_ptr<GameStateModel> model, bool allowHints, const runtime::Rect& rect);
    ~GameUIOverlay() override;

    // The model update() reads from now on; nothing is redrawn.
    void setModel(std::shared_ptr<GameStateModel> model) { gsModel = std::move(model); }
    // Score and moves of the model, shown at once.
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
    void press(const std::shared_ptr<runtime::Sprite>& button, const QString& action);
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
        runtime::ListenerId click = 0;
        runtime::ListenerId out = 0;
    };
    std::vector<ButtonListeners> m_buttonListeners;
    std::shared_ptr<int> m_showOwner = std::make_shared<int>(0);
};
using GameUIOverlayPtr = std::shared_ptr<GameUIOverlay>;

} // namespace flumora
