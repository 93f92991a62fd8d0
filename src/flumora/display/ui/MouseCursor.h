#pragma once
#include "runtime/Sprite.h"
#include <QString>
#include <memory>

namespace flumora {

// The layer of the custom pointer (a singleton). In this edition it shows nothing and the
// device's own pointer is used throughout: icons are not kept and requests change nothing on
// screen. The last requested id is remembered so the requests can be followed.
class MouseCursor : public runtime::Sprite {
public:
    static inline const QString SYSTEM_CURSOR = QStringLiteral("systemCursor");

    // Fails with a std::logic_error unless called from create().
    MouseCursor();

    // Builds the singleton (a later call replaces it).
    static std::shared_ptr<MouseCursor> create();
    // Fails with a std::logic_error before create().
    static std::shared_ptr<MouseCursor> getInstance();
    // Drops the singleton, as at start-up.
    static void reset();

    void addCursorIcon(const QString& id, const runtime::DisplayObjectPtr& icon);
    void setCursorIcon(const QString& id);
    void show();
    void hide();

    const QString& currentIconId() const { return m_currentIconId; }
    const QString& requestedIconId() const { return m_requestedIconId; }

private:
    QString m_currentIconId = SYSTEM_CURSOR;
    QString m_requestedIconId = SYSTEM_CURSOR;
};

} // namespace flumora
