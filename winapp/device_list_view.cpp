// SPDX-License-Identifier: MIT
#include "winapp/device_list_view.h"

#include <algorithm>

#include "core/listing/safe_text.h"

namespace vorlisk::winapp {
namespace {

bool IsPrintableAscii(const std::wstring& text) {
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= 0x20 && c < 0x7F; });
}

}  // namespace

DeviceListView::DeviceListView(HWND list, DeviceRows& rows) : list_(list), rows_(rows) {
    ListView_SetExtendedListViewStyle(
        list_, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_GRIDLINES | LVS_EX_INFOTIP);
}

void DeviceListView::SetColumns(const std::vector<std::wstring>& headers,
                                const std::vector<int>& widths) {
    const int existing = Header_GetItemCount(ListView_GetHeader(list_));
    for (size_t i = 0; i < headers.size(); ++i) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = const_cast<wchar_t*>(headers[i].c_str());
        column.cx = widths[i];
        column.iSubItem = static_cast<int>(i);
        if (static_cast<int>(i) < existing)
            ::SendMessageW(list_, LVM_SETCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
        else
            ::SendMessageW(list_, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
}

std::vector<int> DeviceListView::ColumnWidths() const {
    std::vector<int> widths;
    const int count = Header_GetItemCount(ListView_GetHeader(list_));
    for (int i = 0; i < count; ++i) widths.push_back(ListView_GetColumnWidth(list_, i));
    return widths;
}

std::wstring DeviceListView::HeaderText(int column) const {
    wchar_t text[256] = {};
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = text;
    item.cchTextMax = 256;
    Header_GetItem(ListView_GetHeader(list_), column, &item);
    return text;
}

void DeviceListView::RowsChanged() {
    ListView_SetItemCountEx(list_, static_cast<int>(rows_.ShownCount()),
                            LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
    ::InvalidateRect(list_, nullptr, FALSE);
}

void DeviceListView::FillCell(NMLVDISPINFOW& info) const {
    if (!(info.item.mask & LVIF_TEXT) || info.item.iItem < 0 ||
        static_cast<size_t>(info.item.iItem) >= rows_.ShownCount())
        return;
    const std::wstring& text =
        rows_.CellText(static_cast<size_t>(info.item.iItem), info.item.iSubItem);
    // Device texts must not reorder or hide their neighbours.
    cell_ = IsPrintableAscii(text) ? text : NeutraliseForDisplay(text);
    info.item.pszText = cell_.data();
}

bool DeviceListView::OnColumnClick(int column) {
    if (!rows_.ClickColumn(column))
        return false;
    ShowSortArrow(rows_.SortColumn(), rows_.SortAscending());
    // The view selects by row number: after a reorder those would be other devices.
    ClearSelection();
    RowsChanged();
    return true;
}

void DeviceListView::ShowSortArrow(int column, bool ascending) {
    HWND header = ListView_GetHeader(list_);
    const int count = Header_GetItemCount(header);
    for (int i = 0; i < count; ++i) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        Header_GetItem(header, i, &item);
        const int before = item.fmt;
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (i == column)
            item.fmt |= ascending ? HDF_SORTUP : HDF_SORTDOWN;
        if (item.fmt != before)  // each change lays the header out anew
            Header_SetItem(header, i, &item);
    }
    ::InvalidateRect(header, nullptr, TRUE);
}

void DeviceListView::ClearSelection() {
    if (ListView_GetSelectedCount(list_) > 0)
        ListView_SetItemState(list_, -1, 0, LVIS_SELECTED);
    if (const int focused = ListView_GetNextItem(list_, -1, LVNI_FOCUSED); focused >= 0)
        ListView_SetItemState(list_, focused, 0, LVIS_FOCUSED);
}

std::vector<size_t> DeviceListView::SelectedRows() const {
    std::vector<size_t> rows;
    for (int row = ListView_GetNextItem(list_, -1, LVNI_SELECTED); row >= 0;
         row = ListView_GetNextItem(list_, row, LVNI_SELECTED))
        rows.push_back(static_cast<size_t>(row));
    return rows;
}

int DeviceListView::RowAt(POINT point) const {
    LVHITTESTINFO hit{};
    hit.pt = point;
    const int row = ListView_HitTest(list_, &hit);
    return (hit.flags & LVHT_ONITEM) ? row : -1;
}

}  // namespace vorlisk::winapp
