// SPDX-License-Identifier: MIT
#pragma once
// The device list: a view of the device rows (CDeviceListModel) through the filter proxy. A
// header click sorts (IP-number order for the address column, text order elsewhere) and
// renumbers the Index column. Row numbers here are rows as shown, after the filter.
#include <QStringList>
#include <QTableView>
#include <cstdint>
#include <vector>

#include "core/discovery/device_table.h"

class CDeviceFilterProxy;
class CDeviceListModel;
class CSortHeaderCtrl;

class CSortListCtrl : public QTableView {
    Q_OBJECT

  public:
    static constexpr int kIndexColumn = vorlisk::kColumnIndex;
    static constexpr int kAddressColumn = vorlisk::kColumnIp;

    explicit CSortListCtrl(QWidget* parent = nullptr);

    void SetHeaders(const QStringList& headers, const std::vector<int>& widths);
    // Applies the widths saved under `list_id` in the profile at `profile_path` when their
    // count matches the columns.
    void InitColumns(const QString& profile_path, int list_id);
    // Appends at the end, never re-sorted; missing texts are empty. Returns the new row as
    // shown, -1 when the filter hides it.
    int AppendRow(const QStringList& texts);
    // Appends the devices at the end in one insertion.
    void AppendDevices(std::vector<vorlisk::ListedDevice> devices);
    // The device that arrived `arrival`-th has new conflict information.
    void UpdateDevice(size_t arrival, const vorlisk::ListedDevice& device);
    bool SetCellText(int row, int column, const QString& text);
    QString CellText(int row, int column) const;
    bool SetRowTag(int row, uint32_t tag);
    uint32_t GetRowTag(int row) const;
    const vorlisk::ListedDevice& Device(int row) const;  // a shown row only
    bool RemoveAllRows();
    void SortByColumn(int column, bool ascending);
    // A click on a column header: sorts (toggling on the same column) and renumbers.
    void OnColumnClick(int column);
    void SetFilterText(const QString& text);

    int rowCount() const;     // rows shown
    int ListedCount() const;  // every row, the filter ignored
    // Every row in the list's order, the filter ignored.
    std::vector<const vorlisk::ListedDevice*> ListedDevices() const;
    std::vector<int> SelectedRows() const;  // ascending

    CSortHeaderCtrl* Header() const { return header_; }
    int SortColumn() const { return sort_column_; }
    bool SortAscending() const { return sort_ascending_; }

  protected:
    // Home and End go to the first and last row, as in a list of devices.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

  private:
    int SourceRow(int row) const;  // -1 when out of range
    void Sort(int column, bool ascending, bool renumber);

    CDeviceListModel* model_;
    CDeviceFilterProxy* proxy_;
    CSortHeaderCtrl* header_;
    int sort_column_ = -1;
    bool sort_ascending_ = true;
};
