/*
 * Shows a loading screen until the progress source reports at least as many bytes loaded as
 * expected, then removes it and adds the application. Arrival on the stage runs start(), which
 * builds the picture, text and bar and subscribes to the frame event. Each frame steps the text,
 * redraws the bar and tests for the end. The picture, text and bar exist only between start() and
 * handOver().
 */
#include "flumora/Preloader.h"
#include "flumora/AppContext.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/FontLibrary.h"
#include "runtime/Stage.h"
#include "vozevozeruvu/display/BitmapLibraryManager.h"
#include <QLoggingCategory>
#include <algorithm>

Q_LOGGING_CATEGORY(lcPreloader, "flumora.preloader")

namespace flumora {

namespace {
constexpr std::uint32_t kGrey = 0x808080;
constexpr double kBarWidth = 120;
constexpr double kBarHeight = 5;
constexpr std::uint32_t kFramesPerCycle = 89;
} // namespace

// An empty progress source is replaced by one returning the default 1 of 1, so frameStep() can
// call m_progress without testing it.
Preloader::Preloader(ApplicationFactory makeApplication, ProgressSource progress)
    : m_makeApplication(std::move(makeApplication)),
      m_progress(progress ? std::move(progress) : ProgressSource([] { return Progress{}; }))
{
    // Only the preloader's own arrival starts the screen; an event with another target is passed
    // over.
    m_added = listen(runtime::Event::ADDED_TO_STAGE, [this](runtime::Event& e) {
        if (e.target() == this)
            start();
    });
}

Preloader::~Preloader() = default;

void Preloader::start()
{
    if (m_started)
        return;
    m_started = true;
    m_added.reset();
    runtime::Stage* theStage = stage();

    // Opaque black behind everything the screen shows. (The window always shows the whole stage
    // at its aspect, and draws at one quality, so there is no display mode to choose here.)
    const runtime::Rect& screen = AppContext::screenRect();
    graphics().beginFill(0x000000, 1);
    graphics().drawRect(screen.x(), screen.y(), screen.width(), screen.height());
    graphics().endFill();

    // A private copy: its pixels are disposed at the hand-over, and the shared one must stay whole.
    m_picture = std::make_shared<runtime::Bitmap>(vozevozeruvu::BitmapLibraryManager::decode(AssetLibrary::LoadingBitmap));
    m_picture->setPosition(screen.x(), screen.y());
    addChild(m_picture);

    m_text = std::make_shared<runtime::TextField>();
    runtime::TextFormat format;
    format.font = FontLibrary::deviceSans();
    format.size = 16;
    format.bold = true;
    format.color = kGrey;
    m_text->setDefaultTextFormat(format);
    m_text->setSelectable(false);
    m_text->setAutoSize(runtime::TextField::AutoSize::Left);
    m_text->setText(QStringLiteral("Loading..."));
    // Placed once for the longest text; the shorter ones keep this spot.
    const double stageWidth = theStage->stageWidth();
    // The text must be set and auto-sized before this, since its width decides the position.
    m_text->setPosition(stageWidth / 2 - m_text->width() / 2, 400 - m_text->height() / 2);
    addChild(m_text);

    m_bar = std::make_shared<runtime::Sprite>();
    m_bar->setPosition(stageWidth / 2 - kBarWidth / 2, 420);
    addChild(m_bar);

    m_frame = listen(runtime::Event::ENTER_FRAME, [this](runtime::Event&) { frameStep(); });
}

void Preloader::frameStep()
{
    if (m_counter == 0)
        m_text->setText(QStringLiteral("Loading."));
    else if (m_counter == 30)
        m_text->setText(QStringLiteral("Loading.."));
    else if (m_counter == 60)
        m_text->setText(QStringLiteral("Loading..."));
    // The counter runs from 0 to 88, so one and two dots show for 30 frames each and three dots
    // for 29.
    if (++m_counter == kFramesPerCycle)
        m_counter = 0;

    const Progress progress = m_progress();
    drawBar(progress);
    // Tested after drawing, so the bar shows the final state first. A source reporting 0 of 0
    // bytes also ends loading here.
    if (progress.bytesLoaded >= progress.bytesTotal)
        handOver();
}

void Preloader::drawBar(const Progress& progress)
{
    // A total of zero or less would spoil the division, so it counts as full. With 30 of 120 bytes
    // the fraction is 0.25 and the fill is 30 wide.
    const double fraction =
        progress.bytesTotal > 0 ? std::clamp(progress.bytesLoaded / progress.bytesTotal, 0.0, 1.0) : 1.0;
    runtime::Graphics& g = m_bar->graphics();
    g.clear();
    g.lineStyle(1, kGrey);
    g.drawRect(0, 0, kBarWidth, kBarHeight);
    g.beginFill(kGrey, 0.9);
    g.drawRect(0, 0, kBarWidth * fraction, kBarHeight);
    g.endFill();
}

void Preloader::handOver()
{
    // Set before the factory runs, so it says that the loading screen is gone, not that an
    // application exists.
    m_handedOver = true;
    m_frame.reset();
    graphics().clear();
    removeChild(m_text.get());
    removeChild(m_bar.get());
    m_text.reset();
    m_bar.reset();
    removeChild(m_picture.get());
    // The pixels are reached through m_picture, so they must be disposed before the pointer is
    // reset.
    if (const auto& pixels = m_picture->bitmapData())
        pixels->dispose();
    m_picture.reset();

    // Calling an empty std::function would throw, so a missing factory is logged and m_application
    // stays null.
    if (!m_makeApplication) {
        qCWarning(lcPreloader) << "no application to start";
        return;
    }
    m_application = m_makeApplication();
    if (m_application)
        addChild(m_application);
    else
        qCWarning(lcPreloader) << "the application could not be created";
}

} // namespace flumora
