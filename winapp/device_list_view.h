// SPDX-License-Identifier: MIT
#pragma once
// The device list as a virtual list view (LVS_OWNERDATA) over the shared device rows: the view
// asks for each visible cell's text, so ten thousand rows cost no more than the visible ones.
// The header carries the sort arrow; the Index cell of a row in conflict or on another network
// carries a mark, the row its tool tip (a Firmware cell without a version: why none came). The
// Firmware column is inserted once a device gave its version. A sort, a filter or arrivals placed
// under a sort keep the selection and the focus on their devices.
#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "ui/device_rows.h"
#include "ui/texts.h"

namespace vorlisk::winapp {

class DeviceListView {
  public:
    DeviceListView(HWND list, ui::DeviceRows& rows);

    HWND Handle() const { return list_; }
    // Every column of ui::kColumns; the Firmware column's shows once a version is known.
    void SetColumns(const std::vector<std::wstring>& headers, const std::vector<int>& widths);
    // The marks at the icon size of `dpi` (the list owns its image list).
    void SetDpi(int dpi);
    // Every column's, the Firmware column's as it shows once shown: what the profile keeps.
    std::vector<int> ColumnWidths() const;

    void RemoveAll();
    // A search's rows (they outlive the list or the next RemoveAll), in one insertion.
    void Append(std::span<const ListedDevice* const> devices);
    // Rows (by arrival) whose texts or conflict changed.
    void RedrawArrivals(std::span<const size_t> arrivals);
    // The Firmware cell of the device with `mac`.
    void SetFirmware(const std::wstring& mac, const ui::FirmwareCell& cell);
    // LVN_COLUMNCLICK: sorts (the same column again turns the direction) and moves the arrow;
    // false for the Index column, which does not sort.
    bool OnColumnClick(int column);
    void SetFilter(const std::wstring& text);

    // LVN_GETDISPINFOW: the asked cell's text in `catalogue`'s language, and the Index cell's
    // mark.
    void FillCell(NMLVDISPINFOW& info, const ui::Catalogue& catalogue) const;
    // LVN_GETINFOTIPW: the tool tip of the cell under the pointer in `catalogue`'s language;
    // false when it has none.
    bool FillTip(NMLVGETINFOTIPW& tip, const ui::Catalogue& catalogue) const;
    // NM_CUSTOMDRAW: the colours of rows an auto refresh marked.
    LRESULT CustomDraw(NMLVCUSTOMDRAW& draw) const;
    // Rows only added (at the end or under a sort), or shown anew (sorted, filtered, removed).
    enum class CountChange { kAppended, kReordered };
    // Runs `change`, which may move every shown row, then shows the rows anew with the
    // selection and the focus on the devices they were on.
    void Reorder(const std::function<void()>& change,
                 CountChange count_change = CountChange::kReordered);

    // NM_SETFOCUS.
    void OnSetFocus();

    // True while the list puts the selection back after a reorder: the focus it sets there is
    // no new choice of the operator's.
    bool Reordering() const { return reordering_; }
    void SelectOnly(size_t row);
    // Shown rows selected, from the top.
    std::vector<size_t> SelectedRows() const;
    // The row under a point in the list's client coordinates, -1 for none.
    int RowAt(POINT point) const;
    int FocusedRow() const;

  private:
    // The shown rows' count; when it changed, the list is painted again.
    void SetCount(CountChange change);
    void ClearSelection();
    void ShowSortArrow(int column, bool ascending);
    void SetColumn(int index, const std::wstring& header, int width, bool insert);
    // Inserts the Firmware column once the rows know a version.
    void ShowFirmwareColumn();
    // The column under the pointer, -1 for none.
    int ColumnUnderPointer() const;

    HWND list_;
    ui::DeviceRows& rows_;
    bool reordering_ = false;
    std::wstring firmware_header_;
    int firmware_width_ = 0;
    bool firmware_shown_ = false;
};

}  // namespace vorlisk::winapp
