#pragma once
#include "flumora/display/ui/AbstractModalDialog.h"
#include "flumora/display/ui/RadioControl.h"
#include "runtime/TextField.h"
#include <vector>

namespace flumora {

// The three-way difficulty choice: Relaxed, Casual, Hardcore. It starts on the stored difficulty
// of the active progress model. With the two-button form it reports "play" or "back"; the
// one-button form has a single "Ok" that reports "play".
class DifficultyModal : public AbstractModalDialog {
public:
    static inline const QString PLAY = QStringLiteral("play");
    static inline const QString BACK = QStringLiteral("back");

    static std::shared_ptr<DifficultyModal> create(bool oneButton = false);

    DifficultyModal(BuildKey key, bool oneButton = false);

    runtime::SpritePtr createContent() override;
    void shutdown() override;

    // The id of the first active radio (Relaxed, Casual, Hardcore); a null string when none is.
    QString getDifficulty() const;
    // Makes the radio of that difficulty the only active one; false for an unknown id.
    bool selectDifficulty(const QString& difficulty);

    const RadioControlPtr& btnRelaxed() const { return m_btnRelaxed; }
    const RadioControlPtr& btnCasual() const { return m_btnCasual; }
    const RadioControlPtr& btnHardcore() const { return m_btnHardcore; }
    const std::vector<RadioControlPtr>& radios() const { return m_radios; }

protected:
    void finishConstruction() override;

private:
    void activate(const RadioControl* radio);

    RadioControlPtr m_btnRelaxed;
    RadioControlPtr m_btnCasual;
    RadioControlPtr m_btnHardcore;
    std::vector<RadioControlPtr> m_radios;
    runtime::Subscriptions m_radioClicks;
    std::vector<QString> m_ids;
};

} // namespace flumora
