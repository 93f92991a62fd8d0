#pragma once
#include "flumora/display/ui/AbstractModalDialog.h"
#include "flumora/display/ui/CheckboxControl.h"
#include "flumora/display/ui/DifficultyModal.h"
#include "flumora/display/ui/DifficultyPrompt.h"
#include "flumora/display/ui/SliderControl.h"
#include "flumora/display/ui/TextButton.h"
#include "runtime/Subscription.h"
#include "runtime/TextField.h"

namespace flumora {

// The player's settings: effects and music volumes (heard while the sliders move), the campaign
// difficulty (changed in the progress model at once), colour-blind mode and, where the edition
// shows them, windowed mode, widescreen correction and a download link. "done" writes the
// settings record, hands the colour-blind marks to the play views and full screen and widescreen
// correction to the host, stores the record and then reports "buttonSelect" "done"; the owner
// removes the dialog and shuts it down.
class OptionsModal : public AbstractModalDialog {
public:
    static inline const QString DONE = QStringLiteral("done");

    static std::shared_ptr<OptionsModal> create(bool allowDifficulty = true);

    OptionsModal(BuildKey key, bool allowDifficulty = true);

    runtime::SpritePtr createContent() override;
    void shutdown() override;

    const SliderControlPtr& fxSlider() const { return m_fxSlider; }
    const SliderControlPtr& musicSlider() const { return m_musicSlider; }
    const CheckboxControlPtr& colorBlindCheck() const { return m_colorBlindCheck; }
    const CheckboxControlPtr& fullscreenCheck() const { return m_fullscreenCheck; }
    const CheckboxControlPtr& aspectCheck() const { return m_aspectCheck; }
    const TextButtonPtr& btnDifficulty() const { return m_btnDifficulty; }
    const TextButtonPtr& btnDownload() const { return m_btnDownload; }
    const QString& difficultySelection() const { return m_difficultySelection; }
    bool allowDifficulty() const { return m_allowDifficulty; }
    // The difficulty question while it is open.
    const std::shared_ptr<DifficultyModal>& difficultyModal() const { return m_difficulty.modal(); }

protected:
    void onButtonPress(runtime::MouseEvent& click) override;

private:
    // (Re)makes the difficulty button with the label of that difficulty, right-aligned.
    void showDifficulty(const QString& difficulty);
    void openDifficulty();
    void onDifficultyChosen(const QString& action, const QString& difficulty);
    void openDownload();

    bool m_allowDifficulty;
    SliderControlPtr m_fxSlider;
    SliderControlPtr m_musicSlider;
    CheckboxControlPtr m_colorBlindCheck;
    CheckboxControlPtr m_fullscreenCheck;
    CheckboxControlPtr m_aspectCheck;
    TextButtonPtr m_btnDifficulty;
    TextButtonPtr m_btnDownload;
    QString m_difficultySelection;
    double m_difficultyRight = 0;
    DifficultyPrompt m_difficulty{*this};
    // The difficulty button's click: the button is made anew with every new label.
    runtime::Subscription m_difficultyClick;
    // The other controls' clicks and changes.
    runtime::Subscriptions m_listening;
};

} // namespace flumora
