// SPDX-License-Identifier: MIT
#pragma once
// The device list as a virtual list view (LVS_OWNERDATA) over DeviceRows: the view asks for
// each visible cell's text, so ten thousand rows cost no more than the visible ones. The
// header carries the sort arrow.
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "winapp/logic/device_rows.h"

namespace vorlisk::winapp {

class DeviceListView {
  public:
    DeviceListView(HWND list, DeviceRows& rows);

    HWND Handle() const { return list_; }
    void SetColumns(const std::vector<std::wstring>& headers, const std::vector<int>& widths);
    std::vector<int> ColumnWidths() const;
    std::wstring HeaderText(int column) const;
    // After rows were added, removed or reordered: the row count, without scrolling.
    void RowsChanged();
    // LVN_GETDISPINFOW: the cell text of the asked row.
    void FillCell(NMLVDISPINFOW& info) const;
    // LVN_COLUMNCLICK: sorts, moves the arrow and repaints; false for the Index column.
    bool OnColumnClick(int column);
    void ClearSelection();
    // Shown rows selected, from the top.
    std::vector<size_t> SelectedRows() const;
    // The row under a point in the list's client coordinates, -1 for none.
    int RowAt(POINT point) const;

  private:
    void ShowSortArrow(int column, bool ascending);

    HWND list_;
    DeviceRows& rows_;
    mutable std::wstring cell_;  // the text handed to the view lives until its next request
};

}  // namespace vorlisk::winapp
