#pragma once
#include "flumora/display/ui/AbstractModalDialog.h"
#include "flumora/display/ui/EnterNameModal.h"
#include "flumora/display/ui/ListBox.h"
#include "flumora/display/ui/QuestionModal.h"
#include "flumora/events/UIEvent.h"
#include <QStringList>

namespace flumora {

// Chooses the active profile from the stored ones, and adds and deletes profiles. The edits live
// in the list until "accept", which hands the chosen name and every name left in the list to
// Application::updateProfiles and then reports "buttonSelect" "accept"; "cancel" reports
// "buttonSelect" "cancel" and the edits are dropped. Neither carries params. "New" and "Delete"
// ask in dialogs of their own and report nothing.
class ProfileModal : public AbstractModalDialog {
public:
    static inline const QString ACCEPT = QStringLiteral("accept");
    static inline const QString NEW = QStringLiteral("new");
    static inline const QString DELETE = QStringLiteral("delete");
    static inline const QString CANCEL = QStringLiteral("cancel");
    static constexpr double LIST_WIDTH = 390;
    static constexpr double LIST_HEIGHT = 200;

    // The profiles and the current one from the application.
    static std::shared_ptr<ProfileModal> create();
    // The given profiles, with `current` selected (for callers that hold the names themselves).
    static std::shared_ptr<ProfileModal> create(const QStringList& profiles, const QString& current);

    explicit ProfileModal(BuildKey key);
    ProfileModal(BuildKey key, QStringList profiles, QString current);

    runtime::SpritePtr createContent() override;
    void shutdown() override;

    // The labels of the list's rows, in list order.
    QStringList getRemainingIds() const;

    const ListBoxPtr& listBox() const { return m_listBox; }
    // The nested dialogs while they are open.
    const std::shared_ptr<EnterNameModal>& nameModal() const { return m_nameModal; }
    const std::shared_ptr<QuestionModal>& questionModal() const { return m_questionModal; }
    const std::shared_ptr<QuestionModal>& noticeModal() const { return m_noticeModal; }

protected:
    void onButtonPress(runtime::MouseEvent& click) override;

private:
    void askForName();
    void onNameChosen(const UIEvent& event);
    void askToDelete();
    void onDeleteAnswered(const QString& action);
    // A notice with one "ok"; after it the name dialog, when given, has its text selected again.
    void showNotice(const QString& html, bool backToName);
    void onNoticeClosed();
    void closeName();

    QStringList m_profiles;
    QString m_current;
    ListBoxPtr m_listBox;
    std::shared_ptr<EnterNameModal> m_nameModal;
    std::shared_ptr<QuestionModal> m_questionModal;
    std::shared_ptr<QuestionModal> m_noticeModal;
    // The answer of each nested dialog, heard while it is open.
    runtime::Subscription m_nameAnswer, m_questionAnswer, m_noticeAnswer;
    bool m_noticeBackToName = false;
};

} // namespace flumora
