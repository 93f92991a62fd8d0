/*
 * Lays out the pause menu and turns its clicks into a report to the owner or a dialog over the
 * menu. The buttons share one handler, onButtonPress(), which ignores them while a dialog is open;
 * resuming is reported at once, leaving only after a "yes". shutdown() ends tweens, dialogs and
 * listeners before it takes the buttons and title apart.
 */
#include "flumora/display/PauseMenu.h"
#include "flumora/AppContext.h"
#include "flumora/Application.h"
#include "flumora/display/BakedText.h"
#include "flumora/display/ui/QuestionModal.h"
#include "flumora/events/UIEvent.h"
#include "runtime/MouseEvent.h"
#include "runtime/Tween.h"
#include <cmath>

namespace flumora {

const runtime::GlowFilter PauseMenu::STROKE_FILTER(0x050D2B, 1, 8, 8, 16, 1);
const runtime::DropShadowFilter PauseMenu::SHADOW_FILTER(4, 0, 0x000000, 0.5, 16, 16, 1, 1);

namespace {

// RESUME and MAIN_MENU reach the owner as reported actions; CLOSE only answers the question and
// goes no further.
const QString RESUME = QStringLiteral("resume");
const QString MAIN_MENU = QStringLiteral("mainMenu");
const QString CLOSE = QStringLiteral("close");

// Without an application this is false, so the question then promises no saved progress.
bool willSaveProgress()
{
    Application* app = Application::getInstance();
    return app && app->willSaveProgress();
}

} // namespace

PauseMenu::PauseMenu(bool difficultyAllowed) : m_difficultyAllowed(difficultyAllowed)
{
    const runtime::Rect& screen = AppContext::screenRect();
    // Half the width is floored to keep the centre off half pixels: a width of 801 gives 400, not
    // 400.5.
    const double centre = std::floor(screen.width() / 2) + screen.left();

    m_bmpTitle = BakedText::make(QStringLiteral("game paused"), 45, 0xF4F7F7, STROKE_FILTER, SHADOW_FILTER);
    m_bmpTitle->setPosition(centre - m_bmpTitle->width() / 2, 180);
    addChild(m_bmpTitle);

    auto makeButton = [&](const QString& label, double y) {
        auto button = std::make_shared<TextButton>(label);
        // Centred by the text itself; the shadow falls to the right of it.
        button->setPosition(centre - button->getBounds().center().x(), y);
        addChild(button);
        return button;
    };
    m_btnResume = makeButton(QStringLiteral("Resume Game"), 270);
    m_btnMenu = makeButton(QStringLiteral("Main Menu"), 320);
    // Hidden in this edition, and a hidden button takes no press: "Main Menu" answers on its row.
    m_btnOptions = makeButton(QStringLiteral("Options"), 320);
    m_btnOptions->setVisible(false);

    for (const TextButtonPtr& button : {m_btnResume, m_btnMenu, m_btnOptions}) {
        // The raw pointer only tells onButtonPress() which button it was; an owning one would make
        // the button's listener keep the button itself alive.
        const TextButton* raw = button.get();
        m_buttonPresses += button->listen(runtime::MouseEvent::CLICK, [this, raw](runtime::Event&) { onButtonPress(raw); });
    }
}

PauseMenu::~PauseMenu()
{
    runtime::Tween::killTweensOf(this);
}

void PauseMenu::show(bool immediate)
{
    // A fade still running would go on changing the alpha set below.
    runtime::Tween::killTweensOf(this);
    setVisible(true);
    setAlpha(1);
    if (immediate)
        return;
    // from() starts at the alpha given here and runs to the current one, which is why 1 is set
    // first.
    runtime::TweenVars vars;
    vars.alpha = 0;
    runtime::Tween::from(sharedFromThis(), 1, std::move(vars));
}

void PauseMenu::onButtonPress(const TextButton* button)
{
    if (m_question.isOpen() || m_options.isOpen())
        return;
    if (button == m_btnResume.get())
        report(RESUME);
    else if (button == m_btnMenu.get())
        openQuestion();
    else if (button == m_btnOptions.get())
        m_options.open(OptionsModal::create(m_difficultyAllowed));
}

void PauseMenu::openQuestion()
{
    m_question.open(QuestionPrompt::returnToMenuMessage(willSaveProgress()),
                    {{QStringLiteral("yes"), MAIN_MENU}, {QStringLiteral("no"), CLOSE}}, [this](const QString& action) {
                        // A "no" needs no branch: the prompt closes itself on either answer.
                        if (action == MAIN_MENU)
                            report(MAIN_MENU);
                    });
}

void PauseMenu::report(const QString& action)
{
    UIEvent event(UIEvent::BUTTON_SELECT, false, false, action);
    dispatchEvent(event);
}

void PauseMenu::shutdown()
{
    runtime::Tween::killTweensOf(this);
    m_question.close();
    m_options.close();
    m_buttonPresses.clear();
    // Goes through the members' addresses so that reset() empties the members themselves; the null
    // check lets a repeated call pass over them.
    for (TextButtonPtr* button : {&m_btnResume, &m_btnMenu, &m_btnOptions}) {
        if (!*button)
            continue;
        runtime::Tween::killTweensOf(button->get());
        (*button)->shutdown();
        (*button)->setFilters({});
        removeChild(button->get());
        button->reset();
    }
    if (m_bmpTitle) {
        // Taken off the display list before its pixels are disposed of, so the menu never holds a
        // bitmap without data.
        removeChild(m_bmpTitle.get());
        if (m_bmpTitle->bitmapData())
            m_bmpTitle->bitmapData()->dispose();
        m_bmpTitle.reset();
    }
}

} // namespace flumora
