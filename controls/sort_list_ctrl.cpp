// SPDX-License-Identifier: MIT
#include "controls/sort_list_ctrl.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStyle>

#include "controls/column_widths.h"
#include "controls/device_filter_proxy.h"
#include "controls/device_list_model.h"
#include "controls/sort_header_ctrl.h"

CSortListCtrl::CSortListCtrl(QWidget* parent)
    : QTableView(parent),
      model_(new CDeviceListModel(this)),
      proxy_(new CDeviceFilterProxy(model_, this)),
      header_(new CSortHeaderCtrl(this)) {
    setHorizontalHeader(header_);
    setModel(proxy_);
    model_->SetConflictMark(style()->standardIcon(QStyle::SP_MessageBoxWarning));
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    setSortingEnabled(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    // Rows are all of one height; asking each row for its size would cost a pass per insert.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    connect(header_, &QHeaderView::sectionClicked, this, &CSortListCtrl::OnColumnClick);
}

QModelIndex CSortListCtrl::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if (action == MoveHome || action == MoveEnd)
        modifiers |= Qt::ControlModifier;  // the table's own Home and End stay in the row
    return QTableView::moveCursor(action, modifiers);
}

void CSortListCtrl::SetHeaders(const QStringList& headers, const std::vector<int>& widths) {
    model_->SetHeaders(headers);
    for (size_t column = 0; column < widths.size(); ++column)
        setColumnWidth(static_cast<int>(column), widths[column]);
}

void CSortListCtrl::InitColumns(const QString& profile_path, int list_id) {
    if (auto saved = ReadSavedColumnWidths(profile_path, list_id)) {
        header_->Serialize(*saved);
        header_->viewport()->update();
    }
}

int CSortListCtrl::AppendRow(const QStringList& texts) {
    vorlisk::ListedDevice device;
    for (int column = 0; column < vorlisk::kColumnCount && column < texts.size(); ++column)
        device.row.texts[column] = texts[column].toStdWString();
    const int source_row = model_->rowCount();
    model_->AppendDevices({std::move(device)});
    return proxy_->mapFromSource(model_->index(source_row, 0)).row();
}

void CSortListCtrl::AppendDevices(std::vector<vorlisk::ListedDevice> devices) {
    model_->AppendDevices(std::move(devices));
}

void CSortListCtrl::UpdateDevice(size_t arrival, const vorlisk::ListedDevice& device) {
    model_->UpdateDevice(static_cast<int>(arrival), device);
}

int CSortListCtrl::SourceRow(int row) const {
    if (row < 0 || row >= rowCount())
        return -1;
    return proxy_->mapToSource(proxy_->index(row, 0)).row();
}

bool CSortListCtrl::SetCellText(int row, int column, const QString& text) {
    return model_->SetCellText(SourceRow(row), column, text);
}

QString CSortListCtrl::CellText(int row, int column) const {
    return model_->CellText(SourceRow(row), column);
}

bool CSortListCtrl::SetRowTag(int row, uint32_t tag) {
    return model_->SetRowTag(SourceRow(row), tag);
}

uint32_t CSortListCtrl::GetRowTag(int row) const {
    const int source_row = SourceRow(row);
    return source_row < 0 ? 0 : model_->Device(source_row).row.tag;
}

const vorlisk::ListedDevice& CSortListCtrl::Device(int row) const {
    return model_->Device(SourceRow(row));
}

bool CSortListCtrl::RemoveAllRows() {
    model_->RemoveAll();
    return true;
}

void CSortListCtrl::SortByColumn(int column, bool ascending) {
    Sort(column, ascending, false);
}

void CSortListCtrl::OnColumnClick(int column) {
    if (column == kIndexColumn)
        return;
    Sort(column, column != sort_column_ || !sort_ascending_, true);
}

void CSortListCtrl::Sort(int column, bool ascending, bool renumber) {
    sort_column_ = column;
    sort_ascending_ = ascending;
    header_->ShowSortArrow(column, ascending);
    model_->SortByColumn(column, ascending, renumber);
}

void CSortListCtrl::SetFilterText(const QString& text) {
    proxy_->SetFilterText(text);
}

int CSortListCtrl::rowCount() const {
    return proxy_->rowCount();
}

int CSortListCtrl::ListedCount() const {
    return model_->rowCount();
}

std::vector<const vorlisk::ListedDevice*> CSortListCtrl::ListedDevices() const {
    std::vector<const vorlisk::ListedDevice*> devices;
    devices.reserve(static_cast<size_t>(model_->rowCount()));
    for (int row = 0; row < model_->rowCount(); ++row) devices.push_back(&model_->Device(row));
    return devices;
}

std::vector<int> CSortListCtrl::SelectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}
