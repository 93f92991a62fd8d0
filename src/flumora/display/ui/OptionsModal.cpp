/*
 * Builds the settings content, fills its controls from the settings record and the game state, and
 * passes changes on at different moments. Slider moves reach the sound manager and the record at
 * once, a chosen difficulty goes straight into the game state, and the check boxes are handed to
 * the application in onButtonPress(), which also stores the record. createContent() has to run
 * before onButtonPress(), since it makes the boxes that method reads without a null check.
 * shutdown() ends the listening and copes with controls that were not made.
 */
#include "flumora/display/ui/OptionsModal.h"
#include "flumora/Application.h"
#include "flumora/Config.h"
#include "flumora/DifficultyLevel.h"
#include "flumora/GameStateModel.h"
#include "flumora/display/FontLibrary.h"
#include "flumora/events/UIEvent.h"
#include "runtime/MouseEvent.h"
#include "vozevozeruvu/bridge/NWBridge.h"
#include "vozevozeruvu/display/TextFactory.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcOptions, "flumora.dialogs")

namespace flumora {

namespace {
constexpr double kLabelSize = 17;
// Labels start at x 0 and controls at x 150 of the content; the volume and difficulty rows are 30
// apart, at y 45, 75 and 105.
constexpr double kSliderX = 150;
constexpr double kFxY = 45;
constexpr double kMusicY = 75;
constexpr double kDifficultyY = 105;
constexpr double kChecksY = 159;
constexpr double kCheckStep = 30;
// Without the difficulty row everything below it moves up by one row.
constexpr double kNoDifficultyShift = 30;
constexpr std::uint32_t kLinkColor = 0x4283B3;
constexpr double kDifficultySize = 12;
constexpr double kDownloadSize = 16;
constexpr double kDownloadInset = 4;
constexpr double kDownloadGap = 5;

runtime::TextFieldPtr label(const QString& text, double size, bool bold = false)
{
    return vozevozeruvu::TextFactory::createTextField(
        vozevozeruvu::TextFactory::getHtmlText(text, size, 0xFFFFFF, bold, false, QString(FontLibrary::neuropol)));
}

// Puts a text button's right edge (that of its bare text) at x.
void alignRight(TextButton& button, double right)
{
    // With the right edge at 250 and bare text 60 wide, x becomes 190. This fits the current label
    // only, so a button with another text has to be aligned anew.
    button.setX(right - button.unfilteredWidth());
}
} // namespace

std::shared_ptr<OptionsModal> OptionsModal::create(bool allowDifficulty)
{
    return make<OptionsModal>(allowDifficulty);
}

OptionsModal::OptionsModal(BuildKey key, bool allowDifficulty)
    : AbstractModalDialog(key, {{QStringLiteral("done"), DONE}}), m_allowDifficulty(allowDifficulty)
{
}

runtime::SpritePtr OptionsModal::createContent()
{
    auto container = std::make_shared<runtime::Sprite>();
    // With the difficulty row the check boxes stand at y 159, 189 and 219; without it they stand
    // at 129, 159 and 189.
    const double shift = m_allowDifficulty ? 0 : kNoDifficultyShift;

    auto title = label(QStringLiteral("-Options-"), 22, true);
    title->setPosition(80, 0);
    auto fxLabel = label(QStringLiteral("fx volume:"), kLabelSize);
    fxLabel->setPosition(0, kFxY);
    m_fxSlider = std::make_shared<SliderControl>(0, 1, 1);
    m_fxSlider->setPosition(kSliderX, kFxY);
    auto musicLabel = label(QStringLiteral("music volume:"), kLabelSize);
    musicLabel->setPosition(0, kMusicY);
    m_musicSlider = std::make_shared<SliderControl>(0, 1, 1);
    m_musicSlider->setPosition(kSliderX, kMusicY);
    auto difficultyLabel = label(QStringLiteral("set difficulty:"), kLabelSize);
    difficultyLabel->setPosition(0, kDifficultyY);

    // The slider's right edge is the end of its track, wherever the nub stands.
    m_difficultyRight = kSliderX + SliderControl::SLIDER_RECT.width();
    // Made even when the row is not allowed, because the download button is placed from its y and
    // height and showDifficulty() reads its label; in that case it is just not added to the
    // container.
    m_btnDifficulty = std::make_shared<TextButton>(DifficultyLevel::toHumanString(DifficultyLevel::MEDIUM),
                                                   kDifficultySize, kLinkColor);
    m_btnDifficulty->setY(kDifficultyY);
    alignRight(*m_btnDifficulty, m_difficultyRight);

    m_btnDownload = std::make_shared<TextButton>(QStringLiteral("[download dekstop version]"), kDownloadSize,
                                                 kLinkColor);
    alignRight(*m_btnDownload, m_difficultyRight - kDownloadInset);
    m_btnDownload->setY(m_btnDifficulty->y() + m_btnDifficulty->getBounds(container.get()).height() + kDownloadGap +
                        shift);

    m_colorBlindCheck = std::make_shared<CheckboxControl>(QStringLiteral("colorblind mode"));
    m_colorBlindCheck->setPosition(0, kChecksY - shift);
    m_fullscreenCheck = std::make_shared<CheckboxControl>(QStringLiteral("windowed mode"));
    m_fullscreenCheck->setPosition(0, kChecksY + kCheckStep - shift);
    m_aspectCheck = std::make_shared<CheckboxControl>(QStringLiteral("widescreen correction"));
    m_aspectCheck->setPosition(0, kChecksY + 2 * kCheckStep - shift);

    // This handler and those below that use the dialog hold a bare this, so they must not outlive
    // it; shutdown() drops them.
    m_difficultyClick =
        m_btnDifficulty->listen(runtime::MouseEvent::CLICK, [this](runtime::Event&) { openDifficulty(); });
    m_listening += m_btnDownload->listen(runtime::MouseEvent::CLICK, [this](runtime::Event&) { openDownload(); });
    m_listening += m_colorBlindCheck->listen(runtime::MouseEvent::CLICK, [this](runtime::Event&) {
        // The box has toggled itself already; the play views change on "done".
        if (Config* config = Application::getConfig())
            config->colorBlindMode = m_colorBlindCheck->checked();
    });
    // The other two boxes take effect on "done" only.
    m_listening += m_fullscreenCheck->listen(runtime::MouseEvent::CLICK, [](runtime::Event&) {});
    m_listening += m_aspectCheck->listen(runtime::MouseEvent::CLICK, [](runtime::Event&) {});
    m_listening += m_musicSlider->listen(runtime::Event::CHANGE, [this](runtime::Event&) {
        const double volume = m_musicSlider->value();
        vozevozeruvu::SoundManager::getInstance().setMusicVolume(volume);
        // The record follows each change of the slider, but this dialog stores it only on "done".
        if (Config* config = Application::getConfig())
            config->musicVolume = volume;
    });
    m_listening += m_fxSlider->listen(runtime::Event::CHANGE, [this](runtime::Event&) {
        const double volume = m_fxSlider->value();
        vozevozeruvu::SoundManager::getInstance().setSoundVolume(volume);
        if (Config* config = Application::getConfig())
            config->soundVolume = volume;
    });

    container->addChild(title);
    container->addChild(fxLabel);
    container->addChild(m_fxSlider);
    container->addChild(musicLabel);
    container->addChild(m_musicSlider);
    container->addChild(m_btnDownload);
    if (m_allowDifficulty) {
        container->addChild(difficultyLabel);
        container->addChild(m_btnDifficulty);
    }
    container->addChild(m_colorBlindCheck);
    container->addChild(m_fullscreenCheck);
    const vozevozeruvu::NWBridge* bridge = Application::nw();
    // A missing bridge counts as not Windows. The box exists either way, since onButtonPress()
    // reads it.
    if (bridge && bridge->isWindows())
        container->addChild(m_aspectCheck);

    if (const Config* config = Application::getConfig()) {
        // The box says windowed and the record says full screen, so the value is turned round here
        // and again in onButtonPress(): fullscreenMode true clears the box, and a cleared box
        // gives true back.
        m_fullscreenCheck->setChecked(!config->fullscreenMode);
        m_colorBlindCheck->setChecked(config->colorBlindMode);
        m_aspectCheck->setChecked(config->aspectCorrection);
        m_musicSlider->setValue(config->musicVolume);
        m_fxSlider->setValue(config->soundVolume);
    } else {
        qCWarning(lcOptions) << "options opened before the settings exist";
    }
    const GameStateModel* state = Application::getGameState();
    // Without a game state this asks for medium, the label the button already has, so
    // showDifficulty() keeps the button as it is.
    showDifficulty(state ? state->difficultyLevel : DifficultyLevel::MEDIUM);

    // Hidden boxes keep their values, so onButtonPress() still reads the settings loaded above and
    // passes them on as they were.
    m_btnDownload->setVisible(false);
    m_fullscreenCheck->setVisible(false);
    m_aspectCheck->setVisible(false);
    return container;
}

void OptionsModal::showDifficulty(const QString& difficulty)
{
    // Set before the early return below, so it holds the id as given, even one that has no text of
    // its own and is shown as medium.
    m_difficultySelection = difficulty;
    QString text = DifficultyLevel::toHumanString(difficulty);
    if (text.isNull())
        text = DifficultyLevel::toHumanString(DifficultyLevel::MEDIUM);
    if (text == m_btnDifficulty->getLabel())
        return;
    // A text button keeps the hit area of its first label, so a new label gets a new button.
    auto button = std::make_shared<TextButton>(text, kDifficultySize, kLinkColor);
    button->setY(m_btnDifficulty->y());
    alignRight(*button, m_difficultyRight);
    button->setVisible(m_btnDifficulty->visible());
    auto* parent = m_btnDifficulty->parent();
    // The place has to be read while the old button is still a child. Without a parent, as when
    // the row is not allowed, the index goes unused and the new button stays out of the content as
    // well.
    const int at = parent ? parent->getChildIndex(m_btnDifficulty.get()) : -1;
    m_difficultyClick.reset();
    m_btnDifficulty->removeFromParent();
    m_btnDifficulty->shutdown();
    m_btnDifficulty = button;
    m_difficultyClick =
        m_btnDifficulty->listen(runtime::MouseEvent::CLICK, [this](runtime::Event&) { openDifficulty(); });
    if (parent)
        parent->addChildAt(m_btnDifficulty, at);
}

void OptionsModal::openDifficulty()
{
    // One question at a time: a further click while it is open is ignored.
    if (m_difficulty.isOpen())
        return;
    m_difficulty.open(true, [this](const QString& action, const QString& difficulty) {
        onDifficultyChosen(action, difficulty);
    });
}

void OptionsModal::onDifficultyChosen(const QString& action, const QString& difficulty)
{
    // Any answer other than PLAY with a difficulty leaves the button and the game state as they
    // were.
    if (action != DifficultyModal::PLAY || difficulty.isNull())
        return;
    showDifficulty(difficulty);
    // At once, for the progress model; a level in play keeps its own until the next one starts.
    if (GameStateModel* state = Application::getGameState()) {
        state->savableDifficulty = difficulty;
        state->difficultyLevel = difficulty;
    }
}

void OptionsModal::openDownload()
{
    if (Application* app = Application::getInstance())
        app->gotoURL(Application::DOWNLOAD_PATH);
}

void OptionsModal::onButtonPress(runtime::MouseEvent& click)
{
    // Read into locals first, so the record and the application get the same values, and the
    // application still gets them when there is no record.
    const bool fullScreen = !m_fullscreenCheck->checked();
    const bool colorBlind = m_colorBlindCheck->checked();
    if (Config* config = Application::getConfig()) {
        config->fullscreenMode = fullScreen;
        config->colorBlindMode = colorBlind;
    }
    if (Application* app = Application::getInstance()) {
        app->setColorBlindViewMode(colorBlind);
        app->setFullScreen(fullScreen);
        // Also where the box is not part of the dialog: the host hears the setting unchanged.
        app->setAspectCorrection(m_aspectCheck->checked());
        // Comes after the record's fields are written and the setters have run, so that the new
        // choices are in what gets stored.
        app->saveConfig();
    } else {
        qCWarning(lcOptions) << "options closed without an application: nothing applied or stored";
    }
    // Last, because the owner may shut the dialog down on hearing the report, and by then the
    // choices have been passed on.
    AbstractModalDialog::onButtonPress(click);
}

void OptionsModal::shutdown()
{
    // The question's callback and the click handlers use this dialog's controls, so they are ended
    // before the controls are shut down. The control pointers are null if createContent() has not
    // run.
    m_difficulty.close();
    m_difficultyClick.reset();
    m_listening.clear();
    if (m_btnDifficulty)
        m_btnDifficulty->shutdown();
    if (m_btnDownload)
        m_btnDownload->shutdown();
    if (m_fxSlider)
        m_fxSlider->shutdown();
    if (m_musicSlider)
        m_musicSlider->shutdown();
    AbstractModalDialog::shutdown();
}

} // namespace flumora
