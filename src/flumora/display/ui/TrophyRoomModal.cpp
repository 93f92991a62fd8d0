/*
 * Builds a level picker as pages of picture buttons, keeps one page visible and turns a click on
 * an open level into a select event. createContent makes the pages through buildPage, which fills
 * m_trophyPages and the flat m_buttons list; finishConstruction then places the score line, which
 * needs the dialog's button row. A click finds its level by its place in m_buttons, so levels have
 * to be added in collection order and ahead of award icons. The chosen position waits in
 * m_selectedIndex until the difficulty question is answered. shutdown detaches the pages and
 * buttons and removes their listeners.
 */
#include "flumora/display/ui/TrophyRoomModal.h"
#include "flumora/Application.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/display/FontLibrary.h"
#include "flumora/events/UIEvent.h"
#include "runtime/MouseEvent.h"
#include "flumora/utils/FilterUtil.h"
#include "flumora/utils/MetricCalculator.h"
#include "vozevozeruvu/display/BitmapLibraryManager.h"
#include "vozevozeruvu/display/TextFactory.h"
#include <QLoggingCategory>
#include <QVariantMap>
#include <QImage>
#include <algorithm>
#include <utility>

Q_LOGGING_CATEGORY(lcTrophyRoom, "flumora.dialogs")

namespace flumora {

namespace {
const QString kShadowKey = QStringLiteral("shadow");
constexpr double kPictureScale = 0.7;
constexpr double kGap = 4;
constexpr double kRowBreak = 625;
// Leaves room above the pages for the title, which stands at y 0.
constexpr double kPageY = 41;
constexpr double kSubHeight = 40;
constexpr double kNumberGap = 6;
constexpr double kLockX = 10;
constexpr double kLockBottom = 3;
constexpr double kMoreSize = 21;

// The asset's picture with the shadow baked in (shared through the filter cache), shown without
// its transparent margin: the buttons are as wide as what can be seen of them, which decides how
// many fit in a row.
runtime::BitmapPtr shadowedPicture(const vozevozeruvu::Asset& asset)
{
    const FilteredBitmapDataPtr baked = FilterUtil::getFilteredBitmap(asset, TrophyRoomModal::TROPHY_SHADOW, kShadowKey);
    auto picture = std::make_shared<runtime::Bitmap>(baked, false, true);
    // Without baked pixels there is nothing to measure, so the bitmap then gets no scroll rect.
    if (baked && !baked->image().isNull()) {
        // The part that is not fully transparent; the whole picture when none is.
        const QRect visible = baked->getColorBoundsRect(0xFF000000u, 0, false);
        picture->setScrollRect(runtime::Rect(visible.isEmpty() ? baked->rect() : visible));
    }
    picture->setScale(kPictureScale);
    return picture;
}

// A pressable look without any roll-over effect.
void makePressable(runtime::Sprite& button)
{
    button.setButtonMode(true);
    button.setUseHandCursor(true);
    // The picture, number and lock take no pointer events of their own, so the button itself is
    // the target.
    button.setMouseChildren(false);
}
} // namespace

std::shared_ptr<TrophyRoomModal> TrophyRoomModal::create(QList<LevelDef> levelCollection, QVariantList levelMetrics,
                                                         int score, unsigned startIndex, QList<AwardDef> awards)
{
    return make<TrophyRoomModal>(std::move(levelCollection), std::move(levelMetrics), score, startIndex,
                                 std::move(awards));
}

// createContent reads the members set here, so it has to run after this constructor. Whether a
// game is saved is asked once, and the locks of all the level buttons follow that answer.
TrophyRoomModal::TrophyRoomModal(BuildKey key, QList<LevelDef> levelCollection, QVariantList levelMetrics, int score,
                                 unsigned, QList<AwardDef> awards)
    : AbstractModalDialog(key, {{QStringLiteral("done"), DONE}}, true),
      m_levelCollection(std::move(levelCollection)), m_levelMetrics(std::move(levelMetrics)),
      m_awards(std::move(awards)), m_anyProgress(Application::hasSavedGame())
{
    m_txtYourScore = vozevozeruvu::TextFactory::createTextField(vozevozeruvu::TextFactory::getHtmlText(
        QStringLiteral("Your Score: ") + QString::number(score), 22, 0xFFFFFF, true, false,
        QString(FontLibrary::neuropol)));
}

runtime::SpritePtr TrophyRoomModal::createContent()
{
    m_helper = std::make_shared<ContentHelper>();
    const QString font(FontLibrary::neuropol);
    m_txtTitle = vozevozeruvu::TextFactory::createTextField(vozevozeruvu::TextFactory::getHtmlText(
        QStringLiteral("-Pick a level to try for a new Trophy!-"), 26, 0xFFFFFF, true, false, font));

    // An empty collection still gets one page, for the award icons.
    const int levels = int(m_levelCollection.size());
    // Rounds up to whole pages: 26 levels give 51 / 26 = 1 page and 27 give 52 / 26 = 2. For 0
    // levels the division gives 0, which max lifts to 1, so front() below has a page to return.
    const int pages = std::max(1, (levels + LEVELS_PER_PAGE - 1) / LEVELS_PER_PAGE);
    if (levels == 0)
        qCWarning(lcTrophyRoom) << "a trophy room without levels";
    // buildPage appends to both lists. They have to start empty, or positions in m_buttons would
    // no longer match positions in the level collection.
    m_trophyPages.clear();
    m_buttons.clear();
    for (int p = 0; p < pages; ++p) {
        runtime::SpritePtr page =
            buildPage(p * LEVELS_PER_PAGE, LEVELS_PER_PAGE, p == pages - 1 ? &m_awards : nullptr);
        page->setY(kPageY);
        page->setVisible(false);
        m_helper->addChild(page);
    }
    showPage(0);

    m_btnMore = std::make_shared<TextButton>(QStringLiteral("More levels..."), kMoreSize);
    const runtime::Rect firstPage = m_trophyPages.front()->getBounds(m_helper.get());
    const runtime::Rect hit = m_btnMore->getBounds();
    // Lines up the lower right corners of the label and the first page. The label's own bounds are
    // subtracted because its position sets its origin, not its corner: a page ending at x 650 and
    // a label reaching 120 to the right give x = 530.
    m_btnMore->setPosition(firstPage.right() - hit.right(), firstPage.bottom() - hit.bottom());
    m_btnMore->setVisible(m_trophyPages.size() > 1);
    m_moreClick = m_btnMore->listen(runtime::MouseEvent::CLICK, [this](runtime::Event&) { nextPage(); });
    m_helper->addChild(m_btnMore);

    // The width is read before the title is added, so the title is centred over the pages and the
    // button and does not count itself.
    m_txtTitle->setPosition(m_helper->width() / 2 - m_txtTitle->width() / 2, 0);
    m_helper->addChild(m_txtTitle);

    m_helper->subHeight = kSubHeight;
    // The frame is measured on the reported height: its row overlaps the grid's last 40 px.
    m_helper->beginMeasure();
    return m_helper;
}

runtime::SpritePtr TrophyRoomModal::buildPage(int first, int count, const QList<AwardDef>* awards)
{
    auto page = std::make_shared<runtime::Sprite>();
    double x = 0;
    double y = 0;
    for (int position = first; position < first + count; ++position) {
        // The first position past the last level ends the page. With 30 levels the second page
        // starts at 26 and stops at 30; award icons, when passed, go on from the x and y the
        // levels have reached.
        if (position >= m_levelCollection.size()) {
            if (awards) {
                for (const AwardDef& award : *awards) {
                    Entry icon = makeAwardIcon(award);
                    icon.button->setPosition(x, y);
                    page->addChild(icon.button);
                    x += icon.button->width() + kGap;
                    m_buttons.push_back(std::move(icon));
                }
            }
            break;
        }
        Entry entry = makeLevelButton(m_levelCollection[position], m_levelMetrics.value(position));
        entry.button->setPosition(x, y);
        page->addChild(entry.button);
        x += entry.button->width() + kGap;
        // Tested after the button is placed, so the last one in a row may reach past the limit.
        // Buttons 70 wide advance x by 74: eight give 592 and the ninth 666, so the tenth starts a
        // new row. The height of the button that ends the row sets the step down.
        if (x > kRowBreak) {
            x = 0;
            y += entry.button->height() + kGap;
        }
        m_buttons.push_back(std::move(entry));
    }
    m_trophyPages.push_back(page);
    return page;
}

TrophyRoomModal::Entry TrophyRoomModal::makeLevelButton(const LevelDef& level, const QVariant& record)
{
    Entry entry;
    // Stays in force for a level without a result: value() returns an invalid variant past the end
    // of the metrics, which is not a map.
    entry.trophyId = MetricCalculator::NO_TROPHY;
    if (record.typeId() == QMetaType::QVariantMap)
        entry.trophyId = record.toMap().value(QStringLiteral("trophy"), MetricCalculator::NO_TROPHY).toString();
    const vozevozeruvu::Asset* asset = AssetLibrary::byName(entry.trophyId + QStringLiteral("Bitmap"));
    // Both tests are needed: an asset can exist under a name that is no trophy, and a listed
    // trophy could lack its picture.
    if (!asset || !MetricCalculator::trophyIds().contains(entry.trophyId)) {
        // A broken record can name anything as its trophy: show it as none.
        qCWarning(lcTrophyRoom) << "level" << level.index + 1 << "has an unknown trophy" << entry.trophyId;
        entry.trophyId = MetricCalculator::NO_TROPHY;
        asset = &AssetLibrary::NoTrophyBitmap;
    }

    entry.button = std::make_shared<runtime::Sprite>();
    entry.picture = shadowedPicture(*asset);
    entry.button->addChild(entry.picture);
    const double pictureWidth = entry.picture->width();
    const double pictureHeight = entry.picture->height();

    entry.number = vozevozeruvu::TextFactory::createTextField(vozevozeruvu::TextFactory::getHtmlText(
        QString::number(qint64(level.index) + 1), 18, 0xFFFFFF, true, false, QString(FontLibrary::neuropol),
        QStringLiteral("left")));
    // The number starts just right of the picture's middle, at 35 + 6 = 41 for a picture 70 wide,
    // and its field ends 1 px below the picture.
    entry.number->setPosition(pictureWidth / 2 + kNumberGap, pictureHeight - entry.number->height() + 1);
    entry.button->addChild(entry.number);

    // With k results the levels numbered up to k + 1 are open: the next unplayed one included.
    entry.locked = !m_anyProgress || qint64(m_levelMetrics.size()) < qint64(level.index);
    // The index counts from 0: with 3 results, index 3 (shown as 4) is open and index 4 is locked.
    // Without a saved game every level is locked, whatever the metrics hold.
    if (entry.locked) {
        entry.lock = std::make_shared<runtime::Bitmap>(
            vozevozeruvu::BitmapLibraryManager::getBitmapData(AssetLibrary::LockIcon), true, true);
        entry.lock->setPosition(kLockX, pictureHeight - entry.lock->height() - kLockBottom);
        entry.button->addChild(entry.lock);
    }

    makePressable(*entry.button);
    // The listener keeps a plain pointer, used just for comparison. A shared pointer would make
    // the button own itself through its own listener and never be freed.
    const runtime::DisplayObject* raw = entry.button.get();
    entry.button->addEventListener(runtime::MouseEvent::ROLL_OVER, [](runtime::Event&) {});
    entry.button->addEventListener(runtime::MouseEvent::ROLL_OUT, [](runtime::Event&) {});
    if (!entry.locked)
        entry.button->addEventListener(runtime::MouseEvent::CLICK, [this, raw](runtime::Event&) { onLevelClick(raw); });
    return entry;
}

// Award icons get no click listener, so onLevelClick is reached from level buttons alone. Their
// number and lock stay null, which users of buttons() have to allow for.
TrophyRoomModal::Entry TrophyRoomModal::makeAwardIcon(const AwardDef& award)
{
    Entry entry;
    entry.isAward = true;
    entry.trophyId = award.id;
    const vozevozeruvu::Asset* asset = award.getImageClass();
    if (!asset) {
        qCWarning(lcTrophyRoom) << "no picture for the award" << award.id << "- shown as the mystery award";
        asset = &AssetLibrary::MysteryTrophyBitmap;
    }
    entry.button = std::make_shared<runtime::Sprite>();
    entry.picture = shadowedPicture(*asset);
    entry.button->addChild(entry.picture);
    makePressable(*entry.button);
    entry.button->addEventListener(runtime::MouseEvent::ROLL_OVER, [](runtime::Event&) {});
    entry.button->addEventListener(runtime::MouseEvent::ROLL_OUT, [](runtime::Event&) {});
    return entry;
}

// Needs the button row in place, since the score line is set from its bottom edge. It also ends
// the measuring that createContent began on the helper.
void TrophyRoomModal::finishConstruction()
{
    if (m_helper)
        m_helper->releaseMeasure();
    // The score line's bottom is level with the bottom of the button row.
    const double rowBottom = m_buttonContainer->y() + m_buttonContainer->height();
    m_txtYourScore->setPosition(0, rowBottom - m_txtYourScore->height() - BORDER);
    m_content->addChild(m_txtYourScore);
}

// Leaves the visible page as showPage last set it.
void TrophyRoomModal::show() {}

// An index past the last page hides them all and is still recorded.
void TrophyRoomModal::showPage(unsigned p)
{
    for (std::size_t i = 0; i < m_trophyPages.size(); ++i)
        m_trophyPages[i]->setVisible(i == p);
    m_pageIndex = p;
}

void TrophyRoomModal::nextPage()
{
    if (m_trophyPages.empty())
        return;
    // Wraps round after the last page: with 2 pages the index goes 0, 1, 0.
    showPage((m_pageIndex + 1) % unsigned(m_trophyPages.size()));
}

void TrophyRoomModal::onLevelClick(const runtime::DisplayObject* button)
{
    // A second click must not change m_selectedIndex while the question for the first is open, or
    // the answer would go to the wrong level.
    if (m_difficulty.isOpen())
        return;
    // The position found is also the level's position in the collection, across all pages: the
    // first button of the second page gives 26.
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].button.get() == button)
            m_selectedIndex = unsigned(i);

    m_difficulty.open(false, [this](const QString& action, const QString& difficulty) {
        onDifficultyChosen(action, difficulty);
    });
}

void TrophyRoomModal::onDifficultyChosen(const QString& action, const QString& difficulty)
{
    // Any other answer sends no event and leaves the room as it is, ready for another pick.
    if (action != DifficultyModal::PLAY)
        return;
    UIEvent selected(UIEvent::BUTTON_SELECT, false, false, LEVEL_SELECT);
    selected.params = QVariantMap{{QStringLiteral("index"), m_selectedIndex},
                                  {QStringLiteral("difficulty"), difficulty}};
    dispatchEvent(selected);
}

void TrophyRoomModal::onButtonPress(runtime::MouseEvent& click)
{
    AbstractModalDialog::onButtonPress(click);
}

void TrophyRoomModal::shutdown()
{
    // The question's callback uses this room, so it is closed before anything is taken apart.
    m_difficulty.close();
    m_moreClick.reset();
    if (m_txtYourScore) {
        m_txtYourScore->removeFromParent();
        m_txtYourScore.reset();
    }
    if (m_btnMore) {
        m_btnMore->removeFromParent();
        m_btnMore->shutdown();
        m_btnMore.reset();
    }
    for (const runtime::SpritePtr& page : m_trophyPages)
        page->removeFromParent();
    // The click listeners capture this room, and a button handed out through buttons() can outlive
    // it. They are therefore removed explicitly instead of being left to go with the button.
    for (Entry& entry : m_buttons) {
        entry.button->setFilters({});
        entry.button->removeAllEventListeners();
        entry.button->removeChildren();
        entry.button->removeFromParent();
    }
    m_buttons.clear();
    m_trophyPages.clear();
    AbstractModalDialog::shutdown();
    // The baked trophy pictures stay in the shared cache for the next opening.
    if (m_content)
        m_content->removeChildren();
}

} // namespace flumora
