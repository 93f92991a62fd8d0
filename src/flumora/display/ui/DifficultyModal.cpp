/*
 * Builds a note, three radio rows and a title, and keeps the rows as two lists, radios and
 * difficulty ids, matched by index. A click goes through activate(), which leaves one radio lit;
 * selectDifficulty() reaches the same method from an id, and getDifficulty() goes back from the
 * lit radio to its id. The stored difficulty can be applied only after createContent() has filled
 * both lists, since an id is looked up there.
 */
#include "flumora/display/ui/DifficultyModal.h"
#include "flumora/Application.h"
#include "flumora/DifficultyLevel.h"
#include "flumora/GameStateModel.h"
#include "flumora/display/FontLibrary.h"
#include "runtime/MouseEvent.h"
#include "vozevozeruvu/display/TextFactory.h"

namespace flumora {

namespace {
constexpr double kRadioX = 53;
constexpr double kNoteY = 30;
constexpr double kContentScale = 1.25;

AbstractModalDialog::OptionList optionsFor(bool oneButton)
{
    if (oneButton)
        return {{QStringLiteral("Ok"), DifficultyModal::PLAY}};
    return {{QStringLiteral("play"), DifficultyModal::PLAY}, {QStringLiteral("back"), DifficultyModal::BACK}};
}
} // namespace

std::shared_ptr<DifficultyModal> DifficultyModal::create(bool oneButton)
{
    return make<DifficultyModal>(oneButton);
}

DifficultyModal::DifficultyModal(BuildKey key, bool oneButton) : AbstractModalDialog(key, optionsFor(oneButton)) {}

runtime::SpritePtr DifficultyModal::createContent()
{
    auto container = std::make_shared<runtime::Sprite>();
    const QString font(FontLibrary::neuropol);

    auto note = vozevozeruvu::TextFactory::createTextField(vozevozeruvu::TextFactory::getHtmlText(
        QStringLiteral("(Platinum Trophies are only available\r in Hardcore mode.)"), 16, 0xC0C0C0, false, false, font,
        QStringLiteral("center")));
    note->setPosition(0, kNoteY);
    container->addChild(note);

    struct Row {
        const char* label;
        double y;
        QString id;
        RadioControlPtr* field;
    };
    // Each row holds the address of the member that will keep its radio, so one loop fills the
    // named members and both lists. This order is also the order getDifficulty() searches in.
    const Row rows[] = {{"Relaxed (Easy)", 95, DifficultyLevel::EASY, &m_btnRelaxed},
                        {"Casual (Medium)", 125, DifficultyLevel::MEDIUM, &m_btnCasual},
                        {"Hardcore (Hard)", 155, DifficultyLevel::HARD, &m_btnHardcore}};
    // Emptied together: a leftover entry in one list would shift the index that pairs a radio with
    // its id.
    m_radioClicks.clear();
    m_radios.clear();
    m_ids.clear();
    for (const Row& row : rows) {
        // The flag is true for the Relaxed row alone, which is why an unknown stored difficulty
        // leaves Relaxed chosen.
        auto radio = std::make_shared<RadioControl>(QString::fromUtf8(row.label), row.field == &m_btnRelaxed);
        radio->setPosition(kRadioX, row.y);
        // The listener takes a raw pointer so that it does not own the radio it is attached to;
        // activate() only compares it.
        const RadioControl* raw = radio.get();
        m_radioClicks += radio->listen(runtime::MouseEvent::CLICK, [this, raw](runtime::Event&) { activate(raw); });
        container->addChild(radio);
        *row.field = radio;
        m_radios.push_back(radio);
        m_ids.push_back(row.id);
    }

    auto title = vozevozeruvu::TextFactory::createTextField(
        vozevozeruvu::TextFactory::getHtmlText(QStringLiteral("-Choose Difficulty-"), 24, 0xFFFFFF, true, false, font));
    // Centred on the width that the note and radios give the container, so it must follow them:
    // 300 wide with a title of 200 gives x = 50. The scale is set afterwards, so these sums are in
    // unscaled units.
    title->setPosition(container->width() / 2 - title->width() / 2, 0);
    container->addChild(title);

    container->setScale(kContentScale);
    return container;
}

void DifficultyModal::finishConstruction()
{
    // The stored difficulty, not that of a level in play; anything unknown leaves Relaxed.
    if (const GameStateModel* state = Application::getGameState())
        selectDifficulty(state->savableDifficulty);
}

void DifficultyModal::activate(const RadioControl* radio)
{
    // Every radio is set, so a click on the lit one leaves it lit, and a pointer that is not in
    // the list would put them all out.
    for (const RadioControlPtr& r : m_radios)
        r->setActive(r.get() == radio);
}

bool DifficultyModal::selectDifficulty(const QString& difficulty)
{
    for (std::size_t i = 0; i < m_ids.size(); ++i)
        if (m_ids[i] == difficulty) {
            activate(m_radios[i].get());
            return true;
        }
    return false;
}

QString DifficultyModal::getDifficulty() const
{
    for (std::size_t i = 0; i < m_radios.size(); ++i)
        if (m_radios[i]->isActive())
            return m_ids[i];
    return {};
}

void DifficultyModal::shutdown()
{
    // The listeners capture this, so they go before the rows are taken off. The two lists stay
    // filled, and getDifficulty() can still answer.
    m_radioClicks.clear();
    if (m_content)
        m_content->removeChildren();
    AbstractModalDialog::shutdown();
}

} // namespace flumora
