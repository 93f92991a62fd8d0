/*
 * Keeps the one pointer layer in a file-wide pointer: create() fills it, getInstance() hands it
 * out and throws while it is empty, and reset() empties it.
 */
#include "flumora/display/ui/MouseCursor.h"
#include <stdexcept>

namespace flumora {

namespace {
std::shared_ptr<MouseCursor> s_instance;
bool s_creating = false;
} // namespace

MouseCursor::MouseCursor()
{
    if (!s_creating)
        throw std::logic_error("MouseCursor instantiation failed.\n Use MouseCursor.getInstance() instead.");
    setMouseEnabled(false);
    setMouseChildren(false);
    setVisible(false);
}

std::shared_ptr<MouseCursor> MouseCursor::create()
{
    // make_shared() needs a public constructor, so this flag is what tells a call from here apart
    // from any other. It has to drop again on a throw too, or the constructor would stay open to
    // everyone.
    s_creating = true;
    try {
        s_instance = std::make_shared<MouseCursor>();
    } catch (...) {
        s_creating = false;
        throw;
    }
    s_creating = false;
    return s_instance;
}

std::shared_ptr<MouseCursor> MouseCursor::getInstance()
{
    if (!s_instance)
        throw std::logic_error("No MouseCursor instance found.\n Use MouseCursor.create().");
    return s_instance;
}

void MouseCursor::reset()
{
    s_instance.reset();
}

void MouseCursor::addCursorIcon(const QString&, const runtime::DisplayObjectPtr&) {}

void MouseCursor::setCursorIcon(const QString& id)
{
    m_requestedIconId = id;
}

void MouseCursor::show() {}

void MouseCursor::hide() {}

} // namespace flumora
