#include "controls/sort_list_ctrl.h"

#include <QHeaderView>

#include "controls/column_widths.h"
#include "controls/sort_header_ctrl.h"
#include "core/discovery/dotted_address.h"

namespace {

constexpr int kTagRole = Qt::UserRole;

// A cell that orders itself by its column's rule.
class DeviceCell : public QTableWidgetItem {
  public:
    explicit DeviceCell(const QString& text) : QTableWidgetItem(text) {
        setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    }

    bool operator<(const QTableWidgetItem& other) const override {
        if (column() == CSortListCtrl::kAddressColumn)
            return AddressTextToNumber(text()) < AddressTextToNumber(other.text());
        return QString::localeAwareCompare(text(), other.text()) < 0;
    }
};

}  // namespace

QModelIndex CSortListCtrl::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if (action == MoveHome || action == MoveEnd)
        modifiers |= Qt::ControlModifier;  // the table's own Home and End stay in the row
    return QTableWidget::moveCursor(action, modifiers);
}

uint32_t AddressTextToNumber(const QString& text) {
    return vorlisk::ParseDottedAddress(std::wstring_view(text.toStdWString()));
}

CSortListCtrl::CSortListCtrl(QWidget* parent)
    : QTableWidget(parent), header(new CSortHeaderCtrl(this)) {
    setHorizontalHeader(header);
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    setSortingEnabled(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    connect(header, &QHeaderView::sectionClicked, this, &CSortListCtrl::OnColumnClick);
}

void CSortListCtrl::InitColumns(int count, const QString& profile_path, int list_id) {
    rowTextCount = count;
    if (auto saved = ReadSavedColumnWidths(profile_path, list_id)) {
        header->Serialize(*saved);
        header->viewport()->update();
    }
}

int CSortListCtrl::AppendRow(const QStringList& texts) {
    const int row = rowCount();
    insertRow(row);
    for (int column = 0; column < rowTextCount; ++column)
        setItem(row, column, new DeviceCell(column < texts.size() ? texts[column] : QString()));
    CountAddress(CellText(row, kAddressColumn), +1);
    SetRowTag(row, 0);
    return row;
}

void CSortListCtrl::CountAddress(const QString& text, int change) {
    int& count = addressCounts[text];
    count += change;
    if (count <= 0)
        addressCounts.remove(text);
}

bool CSortListCtrl::SetCellText(int row, int column, const QString& text) {
    QTableWidgetItem* cell = item(row, column);
    if (!cell)
        return false;
    if (column == kAddressColumn) {
        CountAddress(cell->text(), -1);
        CountAddress(text, +1);
    }
    cell->setText(text);
    return true;
}

QString CSortListCtrl::CellText(int row, int column) const {
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

bool CSortListCtrl::SetRowTag(int row, uint32_t tag) {
    QTableWidgetItem* cell = item(row, kIndexColumn);
    if (row < 0 || row >= rowCount() || !cell)
        return false;
    cell->setData(kTagRole, QVariant::fromValue(tag));
    return true;
}

uint32_t CSortListCtrl::GetRowTag(int row) const {
    const QTableWidgetItem* cell = item(row, kIndexColumn);
    return cell ? cell->data(kTagRole).toUInt() : 0;
}

bool CSortListCtrl::ContainsText(int column, const QString& text) const {
    if (column == kAddressColumn && rowTextCount > kAddressColumn)
        return addressCounts.contains(text);
    for (int row = 0; row < rowCount(); ++row)
        if (CellText(row, column) == text)
            return true;
    return false;
}

bool CSortListCtrl::RemoveAllRows() {
    clearContents();
    setRowCount(0);
    addressCounts.clear();
    return true;
}

void CSortListCtrl::SortByColumn(int column, bool ascending) {
    sortColumn = column;
    sortAscending = ascending;
    header->ShowSortArrow(column, ascending);
    sortItems(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void CSortListCtrl::OnColumnClick(int column) {
    if (column == kIndexColumn)
        return;
    const bool ascending = column != sortColumn || !sortAscending;
    SortByColumn(column, ascending);
    for (int row = 0; row < rowCount(); ++row)
        SetCellText(row, kIndexColumn, QString::number(row + 1));
}
