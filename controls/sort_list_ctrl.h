// SPDX-License-Identifier: MIT
#pragma once
// The device list: a view of the device rows (CDeviceListModel). A header click sorts
// (IP-number order for the address column, text order elsewhere); Index numbers the sorted
// order, and rows that arrive later take their place in it. Row numbers here are rows as
// shown, after the filter.
#include <QStringList>
#include <QTableView>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "core/discovery/device_table.h"
#include "ui/columns.h"
#include "ui/device_rows.h"
#include "ui/profile.h"
#include "ui/texts.h"

class CDeviceListModel;
class CSortHeaderCtrl;

class CSortListCtrl : public QTableView {
    Q_OBJECT

  public:
    static constexpr int kIndexColumn = vorlisk::kColumnIndex;
    static constexpr int kAddressColumn = vorlisk::kColumnIp;
    // Hidden until a device gave its version.
    static constexpr int kFirmwareColumn = vorlisk::ui::kColumnFirmware;

    explicit CSortListCtrl(QWidget* parent = nullptr);

    void SetHeaders(const QStringList& headers, const std::vector<int>& widths);
    // Applies the widths `profile` holds for the list `list_id` (see ui::LoadColumnWidths):
    // those of a profile saved before the Firmware column leave that column's width as it is.
    void InitColumns(const vorlisk::ui::ProfileStore& profile, int list_id);
    // Every column's width, a hidden column's as it shows once shown: what the profile keeps.
    std::vector<int> ColumnWidths() const;
    // The tool tips' language; `catalogue` outlives the list.
    void SetCatalogue(const vorlisk::ui::Catalogue& catalogue);
    // A row given by hand (the Index text is the list's own); missing texts are empty. Returns
    // the new row as shown, -1 when the filter hides it.
    int AppendRow(const QStringList& texts);
    // A search's rows, in one insertion; they take their place under a sort. Each device
    // outlives the list or the next RemoveAllRows.
    void AppendDevices(std::span<const vorlisk::ListedDevice* const> devices);
    // Rows (by arrival) with new conflict information, texts or marks.
    void UpdateDevices(std::span<const size_t> arrivals);
    // The Firmware cell of the device with `mac`; the column shows once a version is known.
    void SetFirmware(const std::wstring& mac, const vorlisk::ui::FirmwareCell& cell);
    // Runs `change` to the rows, which may move shown rows; the selection and the current row
    // stay on their devices.
    void ChangeRows(const std::function<void()>& change);
    // Rows given by hand only (see AppendRow).
    bool SetCellText(int row, int column, const QString& text);
    QString CellText(int row, int column) const;
    bool SetRowTag(int row, uint32_t tag);
    uint32_t GetRowTag(int row) const;
    const vorlisk::ListedDevice& Device(int row) const;  // a shown row only
    bool RemoveAllRows();
    // The machine's subnets, for the mark of rows on another network (taken at each search).
    void SetNetworks(vorlisk::InterfaceNetworks networks);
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
    const vorlisk::ui::DeviceRows& Rows() const;
    vorlisk::ui::DeviceRows& Rows();
    int SortColumn() const;
    bool SortAscending() const;

  protected:
    // Home and End go to the first and last row, as in a list of devices.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

  private:
    bool IsShown(int row) const;
    // A hidden column keeps its width here: Qt reports 0 for it.
    void SetWidth(int column, int width);

    CDeviceListModel* model_;
    CSortHeaderCtrl* header_;
    int firmware_width_ = vorlisk::ui::kColumns[vorlisk::ui::kColumnFirmware].width;
};
