/*
 * Plays a story page as a clip driven by frame numbers: posed artwork, fading captions and a
 * narration track. init() loads the script first, because the page length and the captions come
 * from it, then builds the layers and connects the handlers. After that poseFrame() sets the
 * picture for a frame, while onEnterFrame() starts and stops the sound. shutdown() ends playback,
 * narration and listeners, and a second call does nothing.
 */
#include "flumora/display/story/StoryPage.h"
#include "flumora/display/FontLibrary.h"
#include "flumora/display/story/StoryArt.h"
#include "runtime/Ease.h"
#include "runtime/Event.h"
#include "runtime/Stage.h"
#include "vozevozeruvu/display/TextFactory.h"
#include "vozevozeruvu/utils/SoundManager.h"
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <algorithm>
#include <cmath>

Q_DECLARE_LOGGING_CATEGORY(lcStoryArt)

namespace flumora {

namespace {

constexpr int kCaptionFadeIn = 8;
constexpr int kCaptionFadeOut = 6;

// The script lies beside the drawing: "a/page.svg" gives "a/page.json". A path without that ending
// just gets ".json" added.
QString scriptPathFor(const QString& artPath)
{
    QString p = artPath;
    if (p.endsWith(QStringLiteral(".svg")))
        p.chop(4);
    return p + QStringLiteral(".json");
}

} // namespace

StoryPage::StoryPage(const vozevozeruvu::Asset& clipAsset, const vozevozeruvu::Asset& narration, int fallbackFrames)
    : runtime::MovieClip(fallbackFrames),
      m_clipAsset(clipAsset),
      m_narration(narration),
      m_art(StoryArt::of(clipAsset.path)),
      m_fallbackFrames(std::max(1, fallbackFrames))
{
    setLoop(false);
}

StoryPage::~StoryPage()
{
    stopNarration();
}

void StoryPage::init()
{
    loadScript();
    m_stageLayer = std::make_shared<runtime::Sprite>();
    // Moves the layer back by the page's origin, so everything inside it can use the drawing's own
    // coordinates.
    m_stageLayer->setPosition(-ORIGIN_X, -ORIGIN_Y);
    m_stageLayer->setMouseEnabled(false);
    addChild(m_stageLayer);

    m_world = std::make_shared<runtime::Sprite>();
    m_world->setName(QStringLiteral("world"));
    m_world->setPosition(PANEL_X, PANEL_Y);
    // A scroll rectangle shifts the content by minus its corner, and the position above shifts it
    // back. Pieces therefore keep their drawing coordinates and are merely clipped to the panel.
    m_world->setScrollRect(runtime::Rect(PANEL_X, PANEL_Y, PANEL_W, PANEL_H));
    m_stageLayer->addChild(m_world);
    buildScene(*m_world);
    // The panel's rounded corners and border, over the illustration.
    actor(*m_stageLayer, QStringLiteral("frame"));

    m_captionLayer = std::make_shared<runtime::Sprite>();
    m_captionLayer->setName(QStringLiteral("captions"));
    m_stageLayer->addChild(m_captionLayer);
    buildCaptions();

    addEventListener(runtime::Event::ENTER_FRAME, [this](runtime::Event&) { onEnterFrame(); });
    addEventListener(runtime::Event::REMOVED_FROM_STAGE, [this](runtime::Event& e) {
        if (e.target() == this)
            stopNarration();
    });
    // Connected last, since poseFrame() relies on the scene and the caption bitmaps built above.
    setFrameHandler([this](int frame) { poseFrame(frame); });
}

void StoryPage::loadScript()
{
    const QString path = scriptPathFor(m_clipAsset.path);
    QFile file(path);
    QJsonParseError error{};
    QJsonDocument doc;
    if (file.open(QIODevice::ReadOnly))
        doc = QJsonDocument::fromJson(file.readAll(), &error);
    const QJsonObject root = doc.object();
    const int frames = root.value(QStringLiteral("frames")).toInt(0);
    // A missing file, broken JSON and an absent frame count all end here, as each leaves `frames`
    // at 0.
    if (!doc.isObject() || frames < 1) {
        qCWarning(lcStoryArt).noquote() << "story script" << path << "could not be read; the page plays"
                                        << m_fallbackFrames << "frames without captions";
        setTotalFrames(m_fallbackFrames);
        return;
    }
    for (const QJsonValue& v : root.value(QStringLiteral("captions")).toArray()) {
        const QJsonObject c = v.toObject();
        Caption cap;
        cap.from = std::clamp(c.value(QStringLiteral("from")).toInt(1), 1, frames);
        // The lower bound is the clamped `from`, so a caption lasts at least one frame. In a
        // script of 300 frames, 0 to 400 becomes 1 to 300, and 50 to 20 becomes 50 to 50.
        cap.to = std::clamp(c.value(QStringLiteral("to")).toInt(frames), cap.from, frames);
        cap.text = c.value(QStringLiteral("text")).toString();
        // Empty captions are dropped, so the indexes used by cue() count just the kept ones.
        if (!cap.text.isEmpty())
            m_captions.push_back(cap);
    }
    m_hasScript = true;
    setTotalFrames(frames);
}

void StoryPage::buildCaptions()
{
    for (const Caption& cap : m_captions) {
        // The text is escaped before it goes into the markup, so a "<" or "&" in the script shows
        // as itself.
        const QString html = vozevozeruvu::TextFactory::getHtmlText(cap.text.toHtmlEscaped(), CAPTION_SIZE, CAPTION_COLOR,
                                                                    true, false, QString(FontLibrary::neuropol),
                                                                    QStringLiteral("center"));
        // Captures the markup by value, because the bitmap's recipe keeps a copy of this function
        // after the loop has moved on.
        auto caption = [html](double* height) {
            auto field = vozevozeruvu::TextFactory::createTextField(html, CAPTION_SIZE, CAPTION_COLOR, true);
            field->setAutoSize(runtime::TextField::AutoSize::None);
            field->setWordWrap(true);
            field->setWidth(CAPTION_WIDTH);
            const double textHeight = std::ceil(field->textHeight()) + 6;
            field->setHeight(textHeight);
            if (height)
                *height = textHeight;
            auto picture = std::make_shared<runtime::BitmapData>(static_cast<int>(CAPTION_WIDTH),
                                                                 static_cast<int>(textHeight), true, 0x00000000);
            picture->draw(*field);
            return picture;
        };
        // Baked once (and again, as sharp, when the window's scale changes): the caption then
        // fades as one picture.
        double textHeight = 0;
        const runtime::BitmapDataPtr picture = caption(&textHeight);
        picture->setRecipe([caption] { return caption(nullptr); });
        auto bitmap = std::make_shared<runtime::Bitmap>(picture, true, true);
        bitmap->setPosition((800 - CAPTION_WIDTH) / 2, std::round(CAPTION_CENTER_Y - textHeight / 2));
        bitmap->setVisible(false);
        m_captionLayer->addChild(bitmap);
        // Pushed in caption order: poseFrame() pairs bitmaps and captions by index.
        m_captionBitmaps.push_back(bitmap);
    }
}

// Both ends of a caption's range count. Where ranges overlap the earlier entry wins, and a gap
// gives -1.
int StoryPage::captionIndexAt(int frame) const
{
    for (size_t i = 0; i < m_captions.size(); ++i)
        if (frame >= m_captions[i].from && frame <= m_captions[i].to)
            return static_cast<int>(i);
    return -1;
}

void StoryPage::poseFrame(int frame)
{
    pose(frame);
    for (size_t i = 0; i < m_captionBitmaps.size(); ++i) {
        const Caption& c = m_captions[i];
        double alpha = 0;
        if (frame >= c.from && frame <= c.to) {
            // For a caption from 10 to 50 that is not the last, alpha is 0 at frame 10, 0.5 at 14
            // and 1 from 18 to 45, then 0.5 at 48 and 1/6 at 50. The smaller ramp wins, so a very
            // short caption never reaches full strength. The last caption has no fade-out.
            alpha = ramp(frame, c.from, kCaptionFadeIn);
            const bool last = i + 1 == m_captions.size();
            if (!last)
                alpha = std::min(alpha, ramp(c.to + 1 - frame, 0, kCaptionFadeOut));
        }
        m_captionBitmaps[i]->setAlpha(alpha);
        m_captionBitmaps[i]->setVisible(alpha > 0);
    }
}

// --- narration ----------------------------------------------------------------------------------

void StoryPage::onEnterFrame()
{
    if (m_shutDown)
        return;
    // Narration starts on exactly this frame, and just while the clip plays on a stage.
    if (!m_narrationStarted && isPlaying() && stage() && currentFrame() == FIRST_SPOKEN_FRAME)
        startNarration();
    else if (m_narrating && !isPlaying())
        stopNarration();
    // Picks up a volume that changed without passing through setSoundVolume().
    if (m_narrating && soundVolume() != m_appliedVolume) {
        m_appliedVolume = soundVolume();
        vozevozeruvu::SoundManager::getInstance().setNarrationVolume(m_appliedVolume);
    }
}

void StoryPage::startNarration()
{
    // Not cleared when the narration stops, so a page that is paused and resumed does not start
    // its track again.
    m_narrationStarted = true;
    m_narrating = true;
    m_appliedVolume = soundVolume();
    vozevozeruvu::SoundManager::getInstance().playNarration(m_narration, m_appliedVolume);
}

void StoryPage::stopNarration()
{
    if (!m_narrating)
        return;
    m_narrating = false;
    auto& sound = vozevozeruvu::SoundManager::getInstance();
    // Another page may have taken the channel since.
    if (sound.currentNarration() == &m_narration)
        sound.stopNarration();
}

bool StoryPage::isNarrating() const
{
    const auto& sound = vozevozeruvu::SoundManager::getInstance();
    // m_narrating stays set when the track runs out by itself, so the sound manager has to be
    // asked as well.
    return m_narrating && sound.currentNarration() == &m_narration && sound.isNarrationPlaying();
}

void StoryPage::setSoundVolume(double volume)
{
    runtime::MovieClip::setSoundVolume(std::clamp(volume, 0.0, 1.0));
    if (m_narrating) {
        m_appliedVolume = soundVolume();
        vozevozeruvu::SoundManager::getInstance().setNarrationVolume(m_appliedVolume);
    }
}

void StoryPage::shutdown()
{
    if (m_shutDown)
        return;
    // Set before anything is stopped, so onEnterFrame() can no longer start the narration.
    m_shutDown = true;
    stop();
    stopNarration();
    removeAllEventListeners();
}

// --- pieces and poses ---------------------------------------------------------------------------

StoryPage::Actor StoryPage::actor(runtime::DisplayObjectContainer& parent, const QString& id, double anchorX,
                                  double anchorY)
{
    Actor a;
    a.sprite = std::make_shared<runtime::Sprite>();
    a.sprite->setName(id);
    a.sprite->setMouseEnabled(false);
    // Without a piece the actor is still an empty sprite in the tree, so poses can move it without
    // a check.
    if (const StoryArt::Piece* piece = m_art.piece(id)) {
        a.width = piece->picture->width();
        a.height = piece->picture->height();
        // A piece 80 wide at x 100 with anchor 0.5 gets home 140 and its bitmap at -40. Its left
        // edge stays at 100, while scale and rotation work around the anchor.
        a.homeX = piece->place.x() + a.width * anchorX;
        a.homeY = piece->place.y() + a.height * anchorY;
        auto bitmap = std::make_shared<runtime::Bitmap>(piece->picture, false, true);
        bitmap->setPosition(-a.width * anchorX, -a.height * anchorY);
        a.sprite->addChild(bitmap);
    }
    a.sprite->setPosition(a.homeX, a.homeY);
    parent.addChild(a.sprite);
    return a;
}

// Sets every property outright, so a frame's pose does not depend on the one before it.
void StoryPage::at(const Actor& a, double x, double y, double scale, double alpha, double rotation)
{
    a.sprite->setPosition(x, y);
    a.sprite->setScale(scale);
    a.sprite->setAlpha(std::clamp(alpha, 0.0, 1.0));
    a.sprite->setVisible(alpha > 0.001 && scale > 0.001);
    a.sprite->setRotation(rotation);
}

// Offsets count from the home position, not the current one, so repeated calls do not add up.
void StoryPage::shift(const Actor& a, double dx, double dy, double scale, double alpha, double rotation)
{
    at(a, a.homeX + dx, a.homeY + dy, scale, alpha, rotation);
}

// An index beyond the captions takes the formula too, even with a script. On a page of 360 frames
// the step is 60, giving 16, 76, 136 and so on; pages too short for a step get 1.
int StoryPage::cue(int i) const
{
    if (i >= 0 && static_cast<size_t>(i) < m_captions.size())
        return m_captions[static_cast<size_t>(i)].from;
    // No script: spread the beats over the page as if five captions shared it.
    return 16 + i * std::max(1, (totalFrames() - 60) / 5);
}

double StoryPage::ramp(int frame, int start, int length)
{
    // A zero length makes the ramp a plain step and avoids the division below.
    if (length <= 0)
        return frame >= start ? 1.0 : 0.0;
    return std::clamp(static_cast<double>(frame - start) / length, 0.0, 1.0);
}

double StoryPage::easeOut(double t)
{
    static const runtime::Ease e = runtime::Ease::quadOut();
    return e.valueAt(std::clamp(t, 0.0, 1.0));
}

double StoryPage::easeIn(double t)
{
    static const runtime::Ease e = runtime::Ease::quadIn();
    return e.valueAt(std::clamp(t, 0.0, 1.0));
}

double StoryPage::easeInOut(double t)
{
    static const runtime::Ease e = runtime::Ease::sineInOut();
    return e.valueAt(std::clamp(t, 0.0, 1.0));
}

// The input is clamped but the result is not: this curve passes 1 before it settles, which at()
// limits for alpha but not for scale.
double StoryPage::backOut(double t)
{
    static const runtime::Ease e = runtime::Ease::backOut();
    return e.valueAt(std::clamp(t, 0.0, 1.0));
}

double StoryPage::bounceOut(double t)
{
    static const runtime::Ease e = runtime::Ease::bounceOut();
    return e.valueAt(std::clamp(t, 0.0, 1.0));
}

double StoryPage::bell(int frame, int start, int length)
{
    const double t = ramp(frame, start, length);
    // Rises from 0 to 1 and falls back: with start 10 and length 20, frame 15 gives about 0.71 and
    // frame 20 gives 1. The ends return an exact 0, which sin() of a rounded pi would not.
    return t <= 0 || t >= 1 ? 0.0 : std::sin(t * M_PI);
}

} // namespace flumora
