#pragma once
#include "flumora/awards/AwardDef.h"
#include "flumora/display/ui/AbstractModalDialog.h"
#include "flumora/display/ui/ContentHelper.h"
#include "flumora/display/ui/DifficultyModal.h"
#include "flumora/display/ui/DifficultyPrompt.h"
#include "flumora/display/ui/TextButton.h"
#include "flumora/level/LevelDef.h"
#include "runtime/Bitmap.h"
#include "runtime/Subscription.h"
#include "runtime/TextField.h"
#include <QList>
#include <QVariantList>
#include <vector>

namespace flumora {

// Every campaign level as its trophy picture with its number, 26 to a page, locked beyond the
// next unplayed level, followed on the last page by the player's award icons; the total score at
// the bottom left. Choosing an open level asks for a difficulty and then reports
// "buttonSelect" "levelSelect" with params {index: the level's position, difficulty: its id};
// "done" reports "buttonSelect" "done".
class TrophyRoomModal : public AbstractModalDialog {
public:
    static inline const runtime::DropShadowFilter TROPHY_SHADOW{4, 45, 0x000000, 0.8, 4, 4};
    static constexpr int LEVELS_PER_PAGE = 26;
    static inline const QString DONE = QStringLiteral("done");
    static inline const QString LEVEL_SELECT = QStringLiteral("levelSelect");

    // One button of the room: a level, or an award icon after the last level.
    struct Entry {
        runtime::SpritePtr button;
        runtime::BitmapPtr picture;
        runtime::TextFieldPtr number; // levels only
        runtime::BitmapPtr lock;      // locked levels only
        QString trophyId;             // levels: the trophy shown; awards: the award's id
        bool isAward = false;
        bool locked = false;
    };

    // `startIndex` has no effect: the first page is always shown first.
    static std::shared_ptr<TrophyRoomModal> create(QList<LevelDef> levelCollection, QVariantList levelMetrics,
                                                   int score, unsigned startIndex = 0, QList<AwardDef> awards = {});

    TrophyRoomModal(BuildKey key, QList<LevelDef> levelCollection, QVariantList levelMetrics, int score,
                    unsigned startIndex = 0, QList<AwardDef> awards = {});

    runtime::SpritePtr createContent() override;
    void show() override;
    void shutdown() override;

    // Makes page p the only visible one.
    void showPage(unsigned p);
    unsigned pageIndex() const { return m_pageIndex; }
    unsigned selectedIndex() const { return m_selectedIndex; }

    const std::vector<runtime::SpritePtr>& trophyPages() const { return m_trophyPages; }
    // The level buttons in collection order, then the award icons.
    const std::vector<Entry>& buttons() const { return m_buttons; }
    const TextButtonPtr& btnMore() const { return m_btnMore; }
    const runtime::TextFieldPtr& txtYourScore() const { return m_txtYourScore; }
    const runtime::TextFieldPtr& txtTitle() const { return m_txtTitle; }
    // The difficulty question while it is open.
    const std::shared_ptr<DifficultyModal>& difficultyModal() const { return m_difficulty.modal(); }

protected:
    void onButtonPress(runtime::MouseEvent& click) override;
    void finishConstruction() override;

private:
    runtime::SpritePtr buildPage(int first, int count, const QList<AwardDef>* awards);
    Entry makeLevelButton(const LevelDef& level, const QVariant& record);
    Entry makeAwardIcon(const AwardDef& award);
    void onLevelClick(const runtime::DisplayObject* button);
    void onDifficultyChosen(const QString& action, const QString& difficulty);
    void nextPage();

    QList<LevelDef> m_levelCollection;
    QVariantList m_levelMetrics;
    QList<AwardDef> m_awards;
    bool m_anyProgress = false;
    TextButtonPtr m_btnMore;
    runtime::TextFieldPtr m_txtYourScore;
    runtime::TextFieldPtr m_txtTitle;
    std::vector<runtime::SpritePtr> m_trophyPages;
    unsigned m_pageIndex = 0;
    std::vector<Entry> m_buttons;
    unsigned m_selectedIndex = 0;
    ContentHelperPtr m_helper;
    DifficultyPrompt m_difficulty{*this};
    runtime::Subscription m_moreClick;
};

} // namespace flumora
