#pragma once
#include "runtime/Geometry.h"
#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include "runtime/TextField.h"
#include <QString>
#include <memory>

namespace flumora {

// A labelled check box. A click anywhere on it toggles it; its own click listener comes first,
// so an owner that reads checked() in its click handler sees the new state. It sends no event
// of its own.
class CheckboxControl : public runtime::Sprite {
public:
    static inline const runtime::Rect BOX_RECT{0, 0, 15, 15};

    explicit CheckboxControl(const QString& label);
    ~CheckboxControl() override;

    bool checked() const { return m_checked; }
    // Shows the matching box drawing.
    void setChecked(bool checked);
    void shutdown();

    const runtime::ShapePtr& spriteOn() const { return m_spriteOn; }
    const runtime::ShapePtr& spriteOff() const { return m_spriteOff; }
    const runtime::TextFieldPtr& txtLabel() const { return m_txtLabel; }

private:
    runtime::ShapePtr m_spriteOn;
    runtime::ShapePtr m_spriteOff;
    runtime::TextFieldPtr m_txtLabel;
    bool m_checked = false;
    runtime::Subscription m_click;
};
using CheckboxControlPtr = std::shared_ptr<CheckboxControl>;

} // namespace flumora
