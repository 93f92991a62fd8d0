#pragma once
#include "flumora/display/ChildDialog.h"
#include "flumora/display/QuestionPrompt.h"
#include "flumora/display/ui/OptionsModal.h"
#include "flumora/display/ui/TextButton.h"
#include "runtime/Bitmap.h"
#include "runtime/Filters.h"
#include "runtime/Sprite.h"
#include <memory>

namespace flumora {

// The menu over a paused level: "game paused", "Resume Game" and "Main Menu" (behind a return
// question), and an "Options" button that opens the options dialog over the menu; this edition
// keeps that button hidden, so nothing can press it. Reports a non-bubbling UIEvent
// "buttonSelect" with the action "resume" or "mainMenu"; it has no exit animation. Used once:
// the owner removes it and calls shutdown(). Make it with std::make_shared.
class PauseMenu : public runtime::Sprite {
public:
    static const runtime::GlowFilter STROKE_FILTER;       // house outline
    static const runtime::DropShadowFilter SHADOW_FILTER; // house shadow

    // `difficultyAllowed`: whether the options dialog offers the difficulty row.
    explicit PauseMenu(bool difficultyAllowed = true);
    ~PauseMenu() override;

    // With `immediate` fully visible at once; otherwise fades in over 1 s (presses work meanwhile).
    void show(bool immediate = false);
    // Stops the buttons' tweens, shuts the buttons (and an open question or options dialog) down
    // and drops them.
    void shutdown();

    bool difficultyAllowed() const { return m_difficultyAllowed; }
    // The parts, for layout checks and tests.
    const runtime::BitmapPtr& bmpTitle() const { return m_bmpTitle; }
    const TextButtonPtr& btnResume() const { return m_btnResume; }
    const TextButtonPtr& btnMenu() const { return m_btnMenu; }
    const TextButtonPtr& btnOptions() const { return m_btnOptions; }
    // The return question and the options dialog while they are open.
    const std::shared_ptr<QuestionModal>& question() const { return m_question.modal(); }
    const std::shared_ptr<OptionsModal>& optionsModal() const { return m_options.dialog(); }

private:
    void onButtonPress(const TextButton* button);
    void openQuestion();
    void report(const QString& action);

    bool m_difficultyAllowed = true;
    runtime::BitmapPtr m_bmpTitle;
    TextButtonPtr m_btnResume;
    TextButtonPtr m_btnMenu;
    TextButtonPtr m_btnOptions;
    runtime::Subscriptions m_buttonPresses;
    QuestionPrompt m_question{*this};
    ChildDialog<OptionsModal> m_options{*this};
};
using PauseMenuPtr = std::shared_ptr<PauseMenu>;

} // namespace flumora
