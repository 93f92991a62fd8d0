/*
 * Draws a framed box and stacks clickable rows in a clipped container. Records and rows are two
 * lists kept in step by index, and one selected index serves both. Adding and deleting change the
 * two lists together, restack the rows and choose the new selection through setSelectedIndex().
 * What was added and removed is also logged in lists of their own, which shutdown() leaves alone,
 * so an owner can still read them after the rows are gone.
 */
#include "flumora/display/ui/ListBox.h"
#include "runtime/MouseEvent.h"
#include <QLoggingCategory>
#include <algorithm>

Q_LOGGING_CATEGORY(lcListBox, "flumora.controls")

namespace flumora {

namespace {
constexpr double kCorner = 4;
constexpr double kFrameLine = 3;
constexpr std::uint32_t kFrameColor = 0x0E1532;
constexpr std::uint32_t kFillColor = 0x050D2B;
constexpr double kFillAlpha = 0.8;
constexpr double kInset = 2;

// Both sides are upper-cased, so "Ann" and "ANN" count as the same label.
bool sameLabel(const QString& a, const QString& b)
{
    return a.toUpper() == b.toUpper();
}
} // namespace

ListBox::ListBox(RecordList data, double width, double height)
    : m_data(std::move(data)), m_itemWidth(width), m_boxHeight(height)
{
    graphics().lineStyle(kFrameLine, kFrameColor);
    graphics().beginFill(kFillColor, kFillAlpha);
    graphics().drawRoundRect(0, 0, width, height, kCorner);
    graphics().endFill();

    m_itemContainer = std::make_shared<runtime::Sprite>();
    // Clips the rows to the box, whatever their number or width.
    m_itemContainer->setScrollRect(runtime::Rect(0, 0, width, height));
    addChild(m_itemContainer);

    if (m_data.isEmpty())
        qCWarning(lcListBox) << "a list box made without records";
    // These rows leave kInset free on both sides: a box 200 wide gets rows of 196. std::as_const
    // keeps the loop from detaching a shared Qt list.
    for (const Record& record : std::as_const(m_data))
        m_items.push_back(makeRow(record, width - 2 * kInset));
    stackRows();
    setSelectedIndex(0);
}

ListBox::~ListBox() = default;

ListItemPtr ListBox::makeRow(const Record& record, double width)
{
    auto row = std::make_shared<ListItem>(record.label, width, ROW_HEIGHT);
    const ListItem* raw = row.get();
    // Filed under the row's address so that deleteItem() can drop this one listener. The lambda
    // holds a raw pointer, so the row does not own itself.
    m_rowClicks[raw] = row->listen(runtime::MouseEvent::CLICK, [this, raw](runtime::Event&) { onRowClick(raw); });
    m_itemContainer->addChild(row);
    return row;
}

void ListBox::stackRows()
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const ListItemPtr& row = m_items[i];
        // For a row height of 21 the tops are at 2, 23 and 44.
        row->setPosition(kInset, kInset + double(i) * row->height());
    }
}

void ListBox::onRowClick(const ListItem* row)
{
    // The index is looked up at the click, not stored in the listener, because a deletion shifts
    // the rows after it.
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == row)
            return setSelectedIndex(unsigned(i));
}

std::optional<ListBox::Record> ListBox::getSelectedItem() const
{
    // Checked against both lists, so an index without a row, or a box that was shut down, gives no
    // record.
    if (m_index >= unsigned(m_data.size()) || m_index >= m_items.size())
        return std::nullopt;
    return m_data[qsizetype(m_index)];
}

void ListBox::setSelectedIndex(unsigned i)
{
    for (std::size_t k = 0; k < m_items.size(); ++k)
        m_items[k]->setActive(k == i);
    m_index = i;
}

bool ListBox::isListFull() const
{
    if (m_items.empty())
        return false;
    // In a box 100 high with rows of 21, three rows leave room (4 * 21 = 84), while four make it
    // full (5 * 21 = 105).
    return double(m_items.size() + 1) * m_items.front()->height() > m_boxHeight;
}

bool ListBox::addItem(const Record& record)
{
    if (isListFull())
        return false;
    // Later rows are the box's full width: they reach its right edge and are clipped there.
    m_items.push_back(makeRow(record, m_itemWidth));
    m_data.append(record);
    setSelectedIndex(unsigned(m_items.size() - 1));
    stackRows();
    m_dataAdded.append(record);
    return true;
}

void ListBox::deleteItem()
{
    if (m_items.size() <= 1)
        return;
    const unsigned removed = m_index;
    // Nothing is selected: there is no row to delete.
    if (removed >= m_items.size())
        return;
    // This copy keeps the row alive to the end of the method, after the container and m_items have
    // let it go.
    const ListItemPtr row = m_items[removed];
    m_rowClicks.erase(row.get());
    m_itemContainer->removeChild(row.get());
    // Of three rows, deleting index 2 moves the selection to 1. Deleting index 1 keeps the number,
    // which then means the former third row. At least two rows exist here, so the index cannot
    // drop below 0.
    if (removed == m_items.size() - 1)
        m_index = removed - 1;
    if (removed < unsigned(m_data.size())) {
        m_dataRemoved.append(m_data[qsizetype(removed)]);
        m_data.removeAt(qsizetype(removed));
    }
    m_items.erase(m_items.begin() + removed);
    stackRows();
    setSelectedIndex(m_index);
}

bool ListBox::hasItemByLabel(const QString& label) const
{
    return std::any_of(m_data.cbegin(), m_data.cend(), [&](const Record& r) { return sameLabel(r.label, label); });
}

bool ListBox::isRecentByLabel(const QString& label) const
{
    return std::any_of(m_dataAdded.cbegin(), m_dataAdded.cend(),
                       [&](const Record& r) { return sameLabel(r.label, label); });
}

void ListBox::shutdown()
{
    // The listeners capture this and go first. m_index keeps its value, but with the lists empty
    // it selects nothing.
    m_rowClicks.clear();
    for (const ListItemPtr& row : m_items) {
        if (m_itemContainer)
            m_itemContainer->removeChild(row.get());
    }
    m_items.clear();
    m_data.clear();
}

} // namespace flumora
