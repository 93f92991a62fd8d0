#pragma once
#include "flumora/display/QuestionPrompt.h"
#include "flumora/display/BitmapCounter.h"
#include "flumora/display/ui/TextButton.h"
#include "runtime/Bitmap.h"
#include "runtime/Filters.h"
#include "runtime/Geometry.h"
#include "runtime/Sprite.h"
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

namespace flumora {

class FireworksLayer;
class QuestionModal;
class Rainbow;
class TrophyBadge;

// The end-of-level screen after a won level: the congratulation spins in, a rainbow fades in,
// fireworks go off, four score lines slide in, the trophy badge pops up and three buttons fade in.
// Made once and reused for every win. Reports a non-bubbling UIEvent "buttonSelect" with the
// action "continue", "retry" or "mainMenu" (the last behind a question), and "hideComplete" at
// the end of hide(). Presses are ignored until the buttons are fully shown (3.7 s after show's
// delay). Make it with std::make_shared.
//
// Its parts (the rainbow, the congratulation, the score lines, the buttons) take a while to draw,
// so the screen that is made at start-up can have them made later, one part at a time
// (prepareStep), on frames where nobody waits; show() makes whatever is still missing.
class SummaryScreen : public runtime::Sprite {
public:
    static const runtime::GlowFilter STROKE_FILTER;
    static const runtime::DropShadowFilter SHADOW_FILTER;
    static constexpr std::uint32_t LABEL_COLOR = 0xEAEAEA;
    static constexpr double CENTER = 415; // horizontal centre of the buttons
    static constexpr std::uint32_t BUTTON_COLOR = 0x40D1EF;

    // The score lines, top to bottom.
    enum Line { FILL = 0, MOVES = 1, TIME = 2, TOTAL = 3 };
    static constexpr int LINE_COUNT = 4;

    // Now: every part is made here. Later: only the layers, the parts come from prepareStep().
    enum class Parts { Now, Later };

    explicit SummaryScreen(const runtime::Rect& screenRect, Parts parts = Parts::Now);
    ~SummaryScreen() override;

    // Makes the next part not made yet, in the order they are stacked; false when there is none
    // left (or the screen is shut down). The last part puts everything on its place.
    bool prepareStep();
    bool isPrepared() const { return m_partsMade == PART_COUNT; }

    // Every label, counter and button back on its place, fully opaque; the counters at 0.
    void initPositions();
    // Plays the entrance for a won level. The Total line shows newTotal (oldTotal is not shown);
    // trophyId is "NoTrophy", "BronzeTrophy", "SilverTrophy", "GoldTrophy" or "PlatinumTrophy".
    // Times run from `delay` seconds after the call.
    void show(int fillScore, int timeScore, int movesScore, int oldTotal, int newTotal, const QString& trophyId,
              double delay = 0);
    // Plays the exit; "hideComplete" comes delay + 2 s after the call.
    void hide(double delay = 0);
    // Releases everything; the screen is not used again.
    void shutdown();

    // Right edges of the labels and of the numbers.
    double labelRight() const { return m_labelRight; }
    double numberRight() const { return m_numberRight; }
    // The parts, for layout checks and tests.
    const runtime::SpritePtr& textContainer() const { return m_textContainer; }
    const runtime::SpritePtr& buttonContainer() const { return m_buttonContainer; }
    const runtime::BitmapPtr& label(int line) const { return m_labels[line]; }
    const BitmapCounterPtr& counter(int line) const { return m_counters[line]; }
    const runtime::SpritePtr& spriteCongrat() const { return m_spriteCongrat; }
    const TextButtonPtr& btnContinue() const { return m_btnContinue; }
    const TextButtonPtr& btnRetry() const { return m_btnRetry; }
    const TextButtonPtr& btnMenu() const { return m_btnMenu; }
    const std::shared_ptr<TrophyBadge>& trophy() const { return m_trophy; }
    const std::shared_ptr<Rainbow>& rainbow() const { return m_rainbow; }
    const std::shared_ptr<FireworksLayer>& fireworks() const { return m_fireworks; }
    // The main-menu question while it is open.
    const std::shared_ptr<QuestionModal>& question() const { return m_question.modal(); }
    // Whether presses are answered now ("play next level" fully shown).
    bool acceptsPresses() const;

private:
    // The rainbow, the congratulation, a label with its counter per line, the three buttons.
    static constexpr int PART_COUNT = 2 + LINE_COUNT + 3;

    void makePart(int part);
    void prepare();
    runtime::BitmapPtr createLabel(const QString& text, std::uint32_t color) const;
    void placeCounter(int line);
    void listenToPresses(bool on);
    void onPress(const runtime::DisplayObject* source);
    void openQuestion();
    void report(const QString& action);
    void dropTrophy();

    runtime::Rect m_screenRect;
    double m_labelRight = 0;
    double m_numberRight = 0;
    std::shared_ptr<FireworksLayer> m_fireworks;
    runtime::SpritePtr m_textContainer;
    runtime::SpritePtr m_buttonContainer;
    std::shared_ptr<Rainbow> m_rainbow;
    runtime::SpritePtr m_spriteCongrat;
    std::array<runtime::BitmapPtr, LINE_COUNT> m_labels;
    std::array<BitmapCounterPtr, LINE_COUNT> m_counters;
    TextButtonPtr m_btnContinue;
    TextButtonPtr m_btnRetry;
    TextButtonPtr m_btnMenu;
    std::shared_ptr<TrophyBadge> m_trophy;
    bool m_trophyIsButton = false;
    int m_partsMade = 0;
    bool m_shutDown = false;
    QuestionPrompt m_question{*this};
    runtime::Subscriptions m_buttonPresses;
    runtime::Subscription m_trophyPress;
};
using SummaryScreenPtr = std::shared_ptr<SummaryScreen>;

} // namespace flumora
