#pragma once
#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include "runtime/TextField.h"
#include <QString>
#include <memory>

namespace flumora {

// One selectable row of a list box: a back box that lights up when the row is selected, and its
// label. The label is plain text (a player's name, say), never markup.
class ListItem : public runtime::Sprite {
public:
    ListItem(const QString& label, double width, double height);

    void setActive(bool active);
    bool getActive() const { return _isActive; }

    const QString& label() const { return m_label; }
    const runtime::ShapePtr& backBox() const { return m_backBox; }
    const runtime::TextFieldPtr& txtLabel() const { return m_txtLabel; }

private:
    QString m_label;
    runtime::ShapePtr m_backBox;
    runtime::TextFieldPtr m_txtLabel;
    bool _isActive = false;
};
using ListItemPtr = std::shared_ptr<ListItem>;

} // namespace flumora
