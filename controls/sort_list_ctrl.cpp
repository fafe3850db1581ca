// SPDX-License-Identifier: MIT
#include "controls/sort_list_ctrl.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStyle>

#include "controls/device_list_model.h"
#include "controls/sort_header_ctrl.h"

// Shows the device rows in a table and turns operator actions into calls on CDeviceListModel,
// which holds the rows, their order and the filter. A header click runs through OnColumnClick to
// SortByColumn, which sets the arrow and sorts the model together. Devices enter through
// AppendDevices and are refreshed by UpdateDevices and SetFirmware. The Firmware column starts
// hidden; its width waits in firmware_width_ until SetFirmware shows the column.
CSortListCtrl::CSortListCtrl(QWidget* parent)
    : QTableView(parent), model_(new CDeviceListModel(this)), header_(new CSortHeaderCtrl(this)) {
    setHorizontalHeader(header_);
    setModel(model_);
    model_->SetConflictMark(style()->standardIcon(QStyle::SP_MessageBoxWarning));
    model_->SetOtherNetworkMark(style()->standardIcon(QStyle::SP_DriveNetIcon));
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    // Clicks are handled by OnColumnClick; the table's own sorting would answer the same click a
    // second time.
    setSortingEnabled(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    // Rows are all of one height; asking each row for its size would cost a pass per insert.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    connect(header_, &QHeaderView::sectionClicked, this, &CSortListCtrl::OnColumnClick);
    setColumnHidden(kFirmwareColumn, true);
}

QModelIndex CSortListCtrl::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if (action == MoveHome || action == MoveEnd)
        modifiers |= Qt::ControlModifier;  // the table's own Home and End stay in the row
    return QTableView::moveCursor(action, modifiers);
}

void CSortListCtrl::SetHeaders(const QStringList& headers, const std::vector<int>& widths) {
    model_->SetHeaders(headers);
    // Columns beyond the end of `widths` keep the width they have.
    for (size_t column = 0; column < widths.size(); ++column)
        SetWidth(static_cast<int>(column), widths[column]);
}

void CSortListCtrl::InitColumns(const vorlisk::ui::ProfileStore& profile, int list_id) {
    const auto saved =
        vorlisk::ui::LoadColumnWidths(profile, list_id, vorlisk::ui::kSavedColumnCounts);
    // With no saved widths, those set earlier stay.
    if (!saved)
        return;
    for (size_t column = 0; column < saved->size(); ++column)
        SetWidth(static_cast<int>(column), (*saved)[column]);
    header_->viewport()->update();
}

void CSortListCtrl::SetWidth(int column, int width) {
    // SetFirmware gives the column this width when it shows it, and ColumnWidths reports it until
    // then.
    if (column == kFirmwareColumn)
        firmware_width_ = width;
    setColumnWidth(column, width);
}

std::vector<int> CSortListCtrl::ColumnWidths() const {
    std::vector<int> widths;
    // Once the Firmware column shows, its real width is asked for, because a drag of the header
    // does not reach firmware_width_.
    for (int column = 0; column < header_->count(); ++column)
        widths.push_back(isColumnHidden(column) && column == kFirmwareColumn ? firmware_width_
                                                                             : columnWidth(column));
    return widths;
}

void CSortListCtrl::SetCatalogue(const vorlisk::ui::Catalogue& catalogue) {
    model_->SetCatalogue(catalogue);
}

int CSortListCtrl::AppendRow(const QStringList& texts) {
    vorlisk::ListedDevice device;
    // Stops at the shorter of the two, so texts beyond the last column are dropped.
    for (int column = 0; column < vorlisk::kColumnCount && column < texts.size(); ++column)
        device.row.texts[column] = texts[column].toStdWString();
    return model_->AppendGiven(std::move(device));
}

void CSortListCtrl::AppendDevices(std::span<const vorlisk::ListedDevice* const> devices) {
    model_->AppendDevices(devices);
}

void CSortListCtrl::UpdateDevices(std::span<const size_t> arrivals) {
    model_->UpdateDevices(arrivals);
}

void CSortListCtrl::SetFirmware(const std::wstring& mac, const vorlisk::ui::FirmwareCell& cell) {
    model_->SetFirmware(mac, cell);
    // Asked after the cell is stored, so the first known version already shows the column. The
    // test for hidden keeps later calls from undoing a width the operator has dragged.
    if (isColumnHidden(kFirmwareColumn) && model_->Rows().FirmwareKnown()) {
        setColumnHidden(kFirmwareColumn, false);
        setColumnWidth(kFirmwareColumn, firmware_width_);
    }
}

void CSortListCtrl::ChangeRows(const std::function<void()>& change) {
    model_->ChangeLayout(change);
}

// Guards the casts to size_t below: a row of -1, which AppendRow returns for a filtered row, would
// become a huge index.
bool CSortListCtrl::IsShown(int row) const {
    return row >= 0 && row < rowCount();
}

bool CSortListCtrl::SetCellText(int row, int column, const QString& text) {
    // The range test comes first, so SetText never sees a row that is not shown; the view is told
    // of a change only when the text was taken.
    if (!IsShown(row) ||
        !model_->Rows().SetText(static_cast<size_t>(row), column, text.toStdWString()))
        return false;
    model_->CellChanged(row, column);
    return true;
}

QString CSortListCtrl::CellText(int row, int column) const {
    if (!IsShown(row))
        return {};
    return QString::fromStdWString(model_->Rows().CellText(static_cast<size_t>(row), column));
}

bool CSortListCtrl::SetRowTag(int row, uint32_t tag) {
    return IsShown(row) && model_->Rows().SetTag(static_cast<size_t>(row), tag);
}

// A row that is not shown gives 0, which a caller cannot tell from a tag of 0.
uint32_t CSortListCtrl::GetRowTag(int row) const {
    return IsShown(row) ? Device(row).row.tag : 0;
}

// Does no range check of its own; GetRowTag shows the test a caller needs first.
const vorlisk::ListedDevice& CSortListCtrl::Device(int row) const {
    return model_->Rows().Device(static_cast<size_t>(row));
}

void CSortListCtrl::SetNetworks(vorlisk::InterfaceNetworks networks) {
    model_->Rows().SetNetworks(std::move(networks));
}

bool CSortListCtrl::RemoveAllRows() {
    model_->RemoveAll();
    return true;
}

// The arrow and the order change together here; sorting the model directly would leave the arrow
// on the old column.
void CSortListCtrl::SortByColumn(int column, bool ascending) {
    header_->ShowSortArrow(column, ascending);
    model_->Sort(column, ascending);
}

void CSortListCtrl::OnColumnClick(int column) {
    // Index numbers the rows in whatever order they have, so it offers no order to sort by.
    if (column == kIndexColumn)
        return;
    // A new column starts ascending. On the current one the direction flips: ascending gives
    // false, and the next click gives true again.
    SortByColumn(column, column != SortColumn() || !SortAscending());
}

const vorlisk::ui::DeviceRows& CSortListCtrl::Rows() const {
    return model_->Rows();
}

// A write through this reference still needs the model told, as SetCellText does with CellChanged;
// changes that move rows belong in ChangeRows.
vorlisk::ui::DeviceRows& CSortListCtrl::Rows() {
    return model_->Rows();
}

int CSortListCtrl::SortColumn() const {
    return model_->Rows().SortColumn();
}

bool CSortListCtrl::SortAscending() const {
    return model_->Rows().SortAscending();
}

void CSortListCtrl::SetFilterText(const QString& text) {
    model_->SetFilterText(text);
}

int CSortListCtrl::rowCount() const {
    return model_->rowCount();
}

int CSortListCtrl::ListedCount() const {
    return static_cast<int>(model_->Rows().ListedCount());
}

std::vector<const vorlisk::ListedDevice*> CSortListCtrl::ListedDevices() const {
    return model_->Rows().InListOrder();
}

std::vector<int> CSortListCtrl::SelectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row());
    // The selection model promises no order; sorting makes the copied lines follow the rows as
    // shown.
    std::sort(rows.begin(), rows.end());
    return rows;
}
