#pragma once
#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include "runtime/TextField.h"
#include <QString>
#include <memory>

namespace flumora {

// A labelled radio button. It neither reacts to clicks nor groups itself: the owner listens for
// clicks and makes one button active and the others inactive.
class RadioControl : public runtime::Sprite {
public:
    explicit RadioControl(const QString& label, bool active = false);

    // Shows the dot exactly when active.
    void setActive(bool active);
    bool isActive() const { return _active; }

    const runtime::ShapePtr& shapeCircle() const { return m_shapeCircle; }
    const runtime::ShapePtr& shapeDot() const { return m_shapeDot; }
    const runtime::TextFieldPtr& txtLabel() const { return m_txtLabel; }

private:
    runtime::ShapePtr m_shapeCircle;
    runtime::ShapePtr m_shapeDot;
    runtime::TextFieldPtr m_txtLabel;
    bool _active = false;
};
using RadioControlPtr = std::shared_ptr<RadioControl>;

} // namespace flumora
