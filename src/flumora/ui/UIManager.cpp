/*
 * Holds the single UIManager, which places overlays, modal dialogs and the mouse cursor on two
 * display layers. create has to run before getInstance, which throws while there is no instance;
 * after reset, create can be called again. The static layer carries the cursor with show-only
 * overlays beneath it, while the interactive layer carries overlays that take input, with a
 * container for dialogs above them. Each dialog goes in together with a blocker shape directly
 * under it, and removal relies on that pairing.
 */
#include "flumora/ui/UIManager.h"
#include "flumora/AppContext.h"
#include "flumora/display/ui/MouseCursor.h"
#include "flumora/display/ui/MouseCursorIconFactory.h"
#include "runtime/Shape.h"
#include <QLoggingCategory>
#include <stdexcept>

Q_LOGGING_CATEGORY(lcUIManager, "flumora.ui")

namespace flumora {

namespace {
std::unique_ptr<UIManager> s_instance;
// True only while create runs the constructor. make_unique must be able to reach the constructor,
// so it is this flag that turns away direct construction.
bool s_creating = false;
const QString WAIT_CURSOR = QStringLiteral("WaitCursor");
} // namespace

UIManager::UIManager(std::shared_ptr<runtime::DisplayObjectContainer> staticLayer,
                     std::shared_ptr<runtime::DisplayObjectContainer> interactiveLayer)
    : m_staticLayer(std::move(staticLayer)), m_interactiveLayer(std::move(interactiveLayer))
{
    if (!s_creating)
        throw std::logic_error("UIManager instantiation failed.\n Use UIManager.getInstance() instead.");
}

UIManager::~UIManager() = default;

UIManager& UIManager::create(std::shared_ptr<runtime::DisplayObjectContainer> staticLayer,
                             std::shared_ptr<runtime::DisplayObjectContainer> interactiveLayer)
{
    s_creating = true;
    std::unique_ptr<UIManager> made;
    try {
        made = std::make_unique<UIManager>(std::move(staticLayer), std::move(interactiveLayer));
    } catch (...) {
        // Cleared on a throw as well; otherwise a later direct construction would pass the
        // constructor's test.
        s_creating = false;
        throw;
    }
    s_creating = false;

    // Overlays on the static layer are for show only: the pointer passes through to the play.
    made->m_staticLayer->setMouseEnabled(false);
    made->m_staticLayer->setMouseChildren(false);
    made->setupCursor();
    // Stored last, so a throw during the cursor setup leaves the former instance in place. On
    // success the former instance is destroyed, and references obtained from it earlier are no
    // longer valid.
    s_instance = std::move(made);
    return *s_instance;
}

UIManager& UIManager::getInstance()
{
    if (!s_instance)
        throw std::logic_error("No UIManager instance found.\n Use UIManger.create().");
    return *s_instance;
}

void UIManager::reset()
{
    s_instance.reset();
}

void UIManager::setupCursor()
{
    m_cursor = MouseCursor::create();
    for (const MouseCursorIconFactory::Descriptor* d :
         {&MouseCursorIconFactory::ARROW, &MouseCursorIconFactory::MOVE, &MouseCursorIconFactory::ROTATE,
          &MouseCursorIconFactory::WAIT, &MouseCursorIconFactory::STOP}) {
        m_cursor->addCursorIcon(d->idString(), MouseCursorIconFactory::createCursor(*d));
    }
    m_staticLayer->addChild(m_cursor);
    m_cursor->setCursorIcon(MouseCursorIconFactory::ARROW.idString());
}

void UIManager::addStaticOverlay(const runtime::DisplayObjectPtr& overlay)
{
    // Goes in at the bottom: the cursor, added during create, stays above it, and a newer overlay
    // lies beneath an older one.
    m_staticLayer->addChildAt(overlay, 0);
}

void UIManager::addInteractiveOverlay(const runtime::DisplayObjectPtr& overlay)
{
    m_interactiveLayer->addChild(overlay);
    makeModalContainer();
}

void UIManager::makeModalContainer()
{
    m_modalContainer = std::make_shared<runtime::Sprite>();
    m_interactiveLayer->addChild(m_modalContainer);
}

void UIManager::addModal(const runtime::DisplayObjectPtr& dialog, const QString& name)
{
    if (!m_modalContainer) {
        qCWarning(lcUIManager) << "modal" << name << "added before the interactive overlay; making its container now";
        makeModalContainer();
    }
    // A dialog still shown under this name would otherwise stay on screen with its blocker, and
    // no removeModal could reach it once the name points at the new one.
    removeModal(name);

    const runtime::Rect& screen = AppContext::screenRect();
    auto blocker = std::make_shared<runtime::Shape>();
    blocker->graphics().beginFill(0x000000, 0.1);
    blocker->graphics().drawRect(screen.x(), 0, screen.width(), screen.height());
    blocker->graphics().endFill();

    // The blocker must go in immediately before its dialog, since removeModal looks for it one
    // index lower.
    m_modalContainer->addChild(blocker);
    m_modalContainer->addChild(dialog);
    m_modals.insert(name, dialog);
}

void UIManager::removeModal(const QString& name)
{
    const runtime::DisplayObjectPtr dialog = m_modals.value(name);
    if (!dialog || !m_modalContainer)
        return;
    // Removal leaves the name in m_modals, so a repeated call still finds the dialog here; the
    // negative index is what ends it.
    const int index = m_modalContainer->getChildIndex(dialog.get());
    if (index < 0)
        return;
    // The blocker is the child directly below its dialog.
    if (index > 0)
        m_modalContainer->removeChildAt(index - 1);
    // Removed by pointer because the indexes have shifted: with blocker 0, dialog 1, blocker 2 and
    // dialog 3, taking out blocker 2 moves the second dialog to 2.
    m_modalContainer->removeChild(dialog.get());
}

runtime::DisplayObjectPtr UIManager::getModal(const QString& name) const
{
    return m_modals.value(name);
}

void UIManager::setCursor(const QString& cursorId)
{
    // Remembered even while waiting, so that the end of the wait shows the cursor asked for last,
    // not the one from before it.
    m_cursorRequest = cursorId;
    if (!m_waiting)
        m_cursor->setCursorIcon(cursorId);
}

void UIManager::setCursorWaiting(bool waiting)
{
    m_waiting = waiting;
    m_cursor->setCursorIcon(waiting ? WAIT_CURSOR : m_cursorRequest);
}

} // namespace flumora
