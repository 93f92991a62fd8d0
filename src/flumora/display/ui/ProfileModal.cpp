/*
 * Shows the profile names in a list and lets the player edit that list through nested dialogs
 * before anything reaches the application. onButtonPress() sends "new" and "delete" to
 * askForName() and askToDelete(), which open a child dialog and listen for its answer; the
 * matching handler closes it and changes the list. Accepting hands over the selected name and the
 * remaining rows, then lets the base class report. At most one name dialog, one question and one
 * notice are open at a time, and the pointer to each is null while it is closed.
 */
#include "flumora/display/ui/ProfileModal.h"
#include "flumora/Application.h"
#include "flumora/display/FontLibrary.h"
#include "flumora/display/ui/ModalRowMetrics.h"
#include "flumora/events/UIEvent.h"
#include "vozevozeruvu/display/TextFactory.h"
#include <QLoggingCategory>
#include <algorithm>

Q_LOGGING_CATEGORY(lcProfileModal, "flumora.dialogs")

namespace flumora {

namespace {
constexpr double kTitleX = 85;
constexpr double kListY = 35;

AbstractModalDialog::OptionList profileOptions()
{
    return {{QStringLiteral("accept"), ProfileModal::ACCEPT},
            {QStringLiteral("New"), ProfileModal::NEW},
            {QStringLiteral("Delete"), ProfileModal::DELETE},
            {QStringLiteral("Cancel"), ProfileModal::CANCEL}};
}

// Without an application the list is empty, which createContent() turns into a single row.
QStringList applicationProfiles()
{
    const Application* app = Application::getInstance();
    return app ? app->getProfileList() : QStringList();
}

QString applicationProfile()
{
    const Application* app = Application::getInstance();
    return app ? app->getProfileId() : QString();
}

template <class T>
void closeNested(AbstractModalDialog& owner, std::shared_ptr<T>& nested, runtime::Subscription& answer)
{
    // Moving the pointer out empties the member before anything else runs, so a repeated call
    // returns at once and the owner already counts the dialog as closed. The local copy keeps the
    // dialog alive through its removal and shutdown.
    const std::shared_ptr<T> dialog = std::move(nested);
    if (!dialog)
        return;
    owner.removeChild(dialog.get());
    dialog->shutdown();
    answer.reset();
}
} // namespace

std::shared_ptr<ProfileModal> ProfileModal::create()
{
    return make<ProfileModal>();
}

std::shared_ptr<ProfileModal> ProfileModal::create(const QStringList& profiles, const QString& current)
{
    return make<ProfileModal>(profiles, current);
}

ProfileModal::ProfileModal(BuildKey key) : ProfileModal(key, applicationProfiles(), applicationProfile()) {}

ProfileModal::ProfileModal(BuildKey key, QStringList profiles, QString current)
    : AbstractModalDialog(key, profileOptions()), m_profiles(std::move(profiles)), m_current(std::move(current))
{
}

runtime::SpritePtr ProfileModal::createContent()
{
    auto container = std::make_shared<runtime::Sprite>();
    auto title = vozevozeruvu::TextFactory::createTextField(vozevozeruvu::TextFactory::getHtmlText(
        QStringLiteral("-Choose Profile-"), 24, 0xFFFFFF, true, false, QString(FontLibrary::neuropol)));
    title->setPosition(kTitleX, 0);
    container->addChild(title);

    ListBox::RecordList records;
    for (const QString& name : std::as_const(m_profiles))
        records.append({name});
    if (records.isEmpty()) {
        // The list needs a row; the game always has at least its first profile.
        qCWarning(lcProfileModal) << "no stored profiles - offering" << EnterNameModal::DEFAULT_NAME;
        records.append({m_current.isEmpty() ? EnterNameModal::DEFAULT_NAME : m_current});
    }
    m_listBox = std::make_shared<ListBox>(records, LIST_WIDTH, LIST_HEIGHT);
    // The four buttons are wider than the list: the content is widened to hold them and the
    // title and list are centred over them.
    const double rowWidth = ModalRowMetrics::rowWidth(options());
    // A row 450 wide gives an inset of 30, so the list stands at x 30 and the title at 115; a row
    // of 390 or less gives 0 and no strip is added.
    const double inset = std::max(0.0, (rowWidth - LIST_WIDTH) / 2);
    if (inset > 0)
        ModalRowMetrics::reserveWidth(*container, rowWidth);
    title->setX(kTitleX + inset);
    m_listBox->setPosition(inset, kListY);
    // The rows are in the order of m_profiles, so the index fits both. A current name that is not
    // among them gives -1, and the list keeps the selection it started with.
    const qsizetype current = m_profiles.indexOf(m_current);
    if (current >= 0)
        m_listBox->setSelectedIndex(unsigned(current));
    container->addChild(m_listBox);
    return container;
}

QStringList ProfileModal::getRemainingIds() const
{
    // Read from the rows, since m_profiles keeps the names the dialog was opened with and does not
    // follow the edits.
    QStringList ids;
    if (m_listBox)
        for (const ListItemPtr& row : m_listBox->items())
            ids.append(row->label());
    return ids;
}

void ProfileModal::onButtonPress(runtime::MouseEvent& click)
{
    const std::optional<QString> action = getButtonAction(dynamic_cast<runtime::DisplayObject*>(click.currentTarget()));
    if (!action)
        return;
    // Returning here and for DELETE skips the base class, so these two buttons report nothing to
    // the owner.
    if (*action == NEW)
        return askForName();
    if (*action == DELETE)
        return askToDelete();
    if (*action == ACCEPT) {
        // The edits reach the profiles before anyone hears "accept".
        const std::optional<ListBox::Record> selected = m_listBox ? m_listBox->getSelectedItem() : std::nullopt;
        // With no row selected, the name handed over is empty.
        if (Application* app = Application::getInstance())
            app->updateProfiles(selected ? selected->label : QString(), getRemainingIds());
        else
            qCWarning(lcProfileModal) << "no application to hand the profiles to; accepting changes nothing";
    }
    AbstractModalDialog::onButtonPress(click);
}

void ProfileModal::askForName()
{
    if (m_nameModal || !m_listBox)
        return;
    if (m_listBox->isListFull())
        return showNotice(QStringLiteral("No slots left; delete a profile to add a new one."), false);
    m_nameModal = EnterNameModal::create();
    // The nested dialog holds the handler and this dialog holds the nested one, so a strong
    // pointer in the handler would make a cycle that lasts until the nested dialog is closed.
    std::weak_ptr<ProfileModal> weak = std::static_pointer_cast<ProfileModal>(sharedFromThis());
    m_nameAnswer = m_nameModal->listen<UIEvent>(UIEvent::BUTTON_SELECT, [weak](UIEvent& e) {
        if (auto self = weak.lock())
            self->onNameChosen(e);
    });
    addChild(m_nameModal);
}

void ProfileModal::onNameChosen(const UIEvent& event)
{
    const QString name = event.params ? event.params->value(QStringLiteral("name")).toString() : QString();
    // Goes by the params, not by the action: an answer that carries params and a name already in
    // the list leaves the name dialog open beneath the notice.
    if (event.params && m_listBox && m_listBox->hasItemByLabel(name)) {
        // Names are text: what goes into the notice's markup is escaped.
        showNotice(QStringLiteral("You already have a profile named '") + name.toHtmlEscaped() + QStringLiteral(".'"),
                   true);
        return;
    }
    closeName();
    // An empty name, or any action other than SAVE, closes the dialog and adds nothing.
    if (event.action == EnterNameModal::SAVE && m_listBox && !name.isEmpty())
        m_listBox->addItem({name});
}

void ProfileModal::closeName()
{
    closeNested(*this, m_nameModal, m_nameAnswer);
}

void ProfileModal::askToDelete()
{
    // The last remaining row cannot be deleted, so the list does not run empty this way.
    if (m_questionModal || !m_listBox || m_listBox->items().size() <= 1)
        return;
    const std::optional<ListBox::Record> selected = m_listBox->getSelectedItem();
    if (!selected)
        return;
    QString text = QStringLiteral("Really delete '") + selected->label.toHtmlEscaped() + QStringLiteral("'?");
    if (!m_listBox->isRecentByLabel(selected->label))
        text += QStringLiteral("\n \n  Saved progress will be lost.");
    // Only "yes" answers with DELETE; "no" answers "close", on which onDeleteAnswered() leaves the
    // list alone.
    m_questionModal =
        QuestionModal::create(text, {{QStringLiteral("yes"), DELETE}, {QStringLiteral("no"), QStringLiteral("close")}});
    std::weak_ptr<ProfileModal> weak = std::static_pointer_cast<ProfileModal>(sharedFromThis());
    m_questionAnswer = m_questionModal->listen<UIEvent>(UIEvent::BUTTON_SELECT, [weak](UIEvent& e) {
        if (auto self = weak.lock())
            self->onDeleteAnswered(e.action);
    });
    addChild(m_questionModal);
}

void ProfileModal::onDeleteAnswered(const QString& action)
{
    closeNested(*this, m_questionModal, m_questionAnswer);
    // This changes the list only; the application hears of it on "accept".
    if (action == DELETE && m_listBox)
        m_listBox->deleteItem();
}

void ProfileModal::showNotice(const QString& html, bool backToName)
{
    // An earlier notice is closed without onNoticeClosed(), so its request to go back to the name
    // text is replaced by the new one, not carried out.
    if (m_noticeModal)
        closeNested(*this, m_noticeModal, m_noticeAnswer);
    m_noticeBackToName = backToName;
    m_noticeModal = QuestionModal::create(html, {{QStringLiteral("ok"), QStringLiteral("ok")}});
    std::weak_ptr<ProfileModal> weak = std::static_pointer_cast<ProfileModal>(sharedFromThis());
    m_noticeAnswer = m_noticeModal->listen<UIEvent>(UIEvent::BUTTON_SELECT, [weak](UIEvent&) {
        if (auto self = weak.lock())
            self->onNoticeClosed();
    });
    addChild(m_noticeModal);
}

void ProfileModal::onNoticeClosed()
{
    closeNested(*this, m_noticeModal, m_noticeAnswer);
    // So the player can type another name at once.
    if (m_noticeBackToName && m_nameModal)
        m_nameModal->selectText();
    m_noticeBackToName = false;
}

void ProfileModal::shutdown()
{
    // Each of these calls does nothing when its dialog is not open. The list is null if
    // createContent() has not run.
    closeNested(*this, m_noticeModal, m_noticeAnswer);
    closeNested(*this, m_questionModal, m_questionAnswer);
    closeNested(*this, m_nameModal, m_nameAnswer);
    if (m_listBox)
        m_listBox->shutdown();
    AbstractModalDialog::shutdown();
}

} // namespace flumora
