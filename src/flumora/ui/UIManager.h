#pragma once
#include "runtime/DisplayObjectContainer.h"
#include "runtime/Sprite.h"
#include <QHash>
#include <QString>
#include <memory>

namespace flumora {

class MouseCursor;

// Looks after the two top layers of the application: the static layer (overlays that take no
// pointer input, and the cursor layer) and the interactive layer (the HUD overlay and the modal
// dialogs, each shown by name over a dimming blocker). A singleton.
class UIManager {
public:
    // Fails with a std::logic_error unless called from create().
    UIManager(std::shared_ptr<runtime::DisplayObjectContainer> staticLayer,
              std::shared_ptr<runtime::DisplayObjectContainer> interactiveLayer);
    ~UIManager();
    UIManager(const UIManager&) = delete;
    UIManager& operator=(const UIManager&) = delete;

    // Builds the singleton over the two layers (the game calls it once; a later call starts
    // afresh) and sets up the cursor layer.
    static UIManager& create(std::shared_ptr<runtime::DisplayObjectContainer> staticLayer,
                             std::shared_ptr<runtime::DisplayObjectContainer> interactiveLayer);
    // Fails with a std::logic_error before create().
    static UIManager& getInstance();
    // Drops the singleton, as at start-up.
    static void reset();

    // At the bottom of the static layer: each new overlay goes below the earlier ones.
    void addStaticOverlay(const runtime::DisplayObjectPtr& overlay);
    // On top of the interactive layer, with a new, empty modal container above it.
    void addInteractiveOverlay(const runtime::DisplayObjectPtr& overlay);

    // Shows the dialog on top of the modal container, over a blocker that covers the screen.
    // A dialog still shown under the same name is taken away first, with its blocker.
    void addModal(const runtime::DisplayObjectPtr& dialog, const QString& name);
    // Takes the named dialog and its blocker away if it is still shown; otherwise does nothing.
    void removeModal(const QString& name);
    runtime::DisplayObjectPtr getModal(const QString& name) const;

    void setCursor(const QString& cursorId);
    void setCursorWaiting(bool waiting);

    const std::shared_ptr<runtime::DisplayObjectContainer>& staticLayer() const { return m_staticLayer; }
    const std::shared_ptr<runtime::DisplayObjectContainer>& interactiveLayer() const { return m_interactiveLayer; }
    const runtime::SpritePtr& modalContainer() const { return m_modalContainer; }
    const std::shared_ptr<MouseCursor>& cursor() const { return m_cursor; }
    const QString& cursorRequest() const { return m_cursorRequest; }
    bool isCursorWaiting() const { return m_waiting; }

private:
    void setupCursor();
    void makeModalContainer();

    std::shared_ptr<runtime::DisplayObjectContainer> m_staticLayer;
    std::shared_ptr<runtime::DisplayObjectContainer> m_interactiveLayer;
    runtime::SpritePtr m_modalContainer;
    std::shared_ptr<MouseCursor> m_cursor;
    QString m_cursorRequest = QStringLiteral("ArrowCursor");
    bool m_waiting = false;
    QHash<QString, runtime::DisplayObjectPtr> m_modals;
};

} // namespace flumora
