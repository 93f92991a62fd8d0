#pragma once
#include "flumora/display/ui/ListItem.h"
#include "runtime/Sprite.h"
#include <QList>
#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace flumora {

// A framed box of selectable rows, one per record, clipped to the box. A click on a row selects
// it; the owner hears the click bubble up from the row. Rows can be added while they fit and
// deleted while more than one is left; the box remembers what was added and removed since it
// was made.
class ListBox : public runtime::Sprite {
public:
    struct Record {
        QString label;
        bool operator==(const Record&) const = default;
    };
    using RecordList = QList<Record>;

    static constexpr double ROW_HEIGHT = 21;

    // The owner passes at least one record; the first row starts selected.
    ListBox(RecordList data, double width, double height);
    ~ListBox() override;

    // The selected row's record; none when no row is selected.
    std::optional<Record> getSelectedItem() const;
    // Row i becomes the only active one; an index with no row leaves none selected.
    void setSelectedIndex(unsigned i);
    unsigned selectedIndex() const { return m_index; }
    // True when one more row of the first row's height would not fit in the box.
    bool isListFull() const;
    // Appends a row and selects it; false (and nothing changes) when the list is full.
    bool addItem(const Record& record);
    // Removes the selected row; the row after it, or the one before when it was the last, takes
    // the selection. Nothing happens with one row left.
    void deleteItem();
    const RecordList& getData() const { return m_data; }
    // Letter case is ignored.
    bool hasItemByLabel(const QString& label) const;
    // The same test over the records added since construction (deleted ones included).
    bool isRecentByLabel(const QString& label) const;
    const RecordList& getRemovedData() const { return m_dataRemoved; }
    const RecordList& getAddedData() const { return m_dataAdded; }
    // Removes the rows and their listeners and forgets rows and data.
    void shutdown();

    const std::vector<ListItemPtr>& items() const { return m_items; }
    const runtime::SpritePtr& itemContainer() const { return m_itemContainer; }
    double itemWidth() const { return m_itemWidth; }
    double boxHeight() const { return m_boxHeight; }

private:
    ListItemPtr makeRow(const Record& record, double width);
    void stackRows();
    void onRowClick(const ListItem* row);

    RecordList m_data;
    RecordList m_dataAdded;
    RecordList m_dataRemoved;
    std::vector<ListItemPtr> m_items;
    // The rows' click listeners point back here: they go with the box or with their row.
    std::map<const ListItem*, runtime::Subscription> m_rowClicks;
    unsigned m_index = 0;
    double m_itemWidth;
    double m_boxHeight;
    runtime::SpritePtr m_itemContainer;
};
using ListBoxPtr = std::shared_ptr<ListBox>;

} // namespace flumora
