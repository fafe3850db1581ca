// SPDX-License-Identifier: MIT
#include "winapp/device_list_view.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>

#include "core/discovery/device_row.h"
#include "ui/columns.h"
#include "winapp/win32_handles.h"

namespace vorlisk::winapp {
namespace {

// The Index cell's marks: system icons, as the image list holds them.
constexpr int kConflictMark = 0;
constexpr int kOtherNetworkMark = 1;
constexpr WORD kMarkIcons[] = {32515, 32516};  // the warning and the information icon
// A row that answered for the first time: a light background that dark text reads well on.
constexpr COLORREF kNewRowBackground = RGB(255, 244, 176);
// A row that stopped answering.
constexpr COLORREF kNotAnsweringText = RGB(128, 128, 128);

// Copies `text` into a buffer of `size` characters the control gave, cut to fit.
void CopyInto(const std::wstring& text, wchar_t* buffer, int size) {
    if (!buffer || size <= 0)
        return;
    const size_t count = std::min(text.size(), static_cast<size_t>(size - 1));
    std::copy_n(text.data(), count, buffer);
    buffer[count] = L'\0';
}

// What the scroll bars show: each one's place, state and thumb; nothing when the system
// cannot say.
using BarsLook = std::array<LONG, 14>;
std::optional<BarsLook> ScrollBars(HWND list) {
    BarsLook look{};
    size_t at = 0;
    for (LONG bar_id : {OBJID_VSCROLL, OBJID_HSCROLL}) {
        SCROLLBARINFO bar{};
        bar.cbSize = sizeof bar;
        if (!::GetScrollBarInfo(list, bar_id, &bar))
            return std::nullopt;
        for (LONG value : {bar.rcScrollBar.left, bar.rcScrollBar.top, bar.rcScrollBar.right,
                           bar.rcScrollBar.bottom, static_cast<LONG>(bar.rgstate[0]),
                           static_cast<LONG>(bar.xyThumbTop), static_cast<LONG>(bar.xyThumbBottom)})
            look[at++] = value;
    }
    return look;
}

}  // namespace

DeviceListView::DeviceListView(HWND list, ui::DeviceRows& rows) : list_(list), rows_(rows) {
    ListView_SetExtendedListViewStyle(
        list_, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_GRIDLINES | LVS_EX_INFOTIP);
}

void DeviceListView::SetColumns(const std::vector<std::wstring>& headers,
                                const std::vector<int>& widths) {
    const int existing = Header_GetItemCount(ListView_GetHeader(list_));
    for (int i = 0; i < kColumnCount; ++i)
        SetColumn(i, headers[static_cast<size_t>(i)], widths[static_cast<size_t>(i)],
                  i >= existing);
    firmware_header_ = headers[ui::kColumnFirmware];
    firmware_width_ = widths[ui::kColumnFirmware];
    if (firmware_shown_)
        SetColumn(ui::kColumnFirmware, firmware_header_, firmware_width_, false);
}

void DeviceListView::SetColumn(int index, const std::wstring& header, int width, bool insert) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = const_cast<wchar_t*>(header.c_str());
    column.cx = width;
    column.iSubItem = index;
    ::SendMessageW(list_, insert ? LVM_INSERTCOLUMNW : LVM_SETCOLUMNW, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(&column));
}

void DeviceListView::ShowFirmwareColumn() {
    if (firmware_shown_ || !rows_.FirmwareKnown())
        return;
    firmware_shown_ = true;
    SetColumn(ui::kColumnFirmware, firmware_header_, firmware_width_, true);
}

void DeviceListView::SetDpi(int dpi) {
    const int size = ::GetSystemMetricsForDpi(SM_CXSMICON, static_cast<UINT>(dpi));
    HIMAGELIST marks = ::ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 2, 0);
    ::ImageList_SetImageCount(marks, std::size(kMarkIcons));  // a missing icon stays empty
    for (int index = 0; index < static_cast<int>(std::size(kMarkIcons)); ++index) {
        if (HICON icon = static_cast<HICON>(::LoadImageW(
                nullptr, MAKEINTRESOURCEW(kMarkIcons[index]), IMAGE_ICON, size, size, 0))) {
            ::ImageList_ReplaceIcon(marks, index, icon);
            ::DestroyIcon(icon);
        }
    }
    if (HIMAGELIST previous = ListView_SetImageList(list_, marks, LVSIL_SMALL))
        ::ImageList_Destroy(previous);
}

std::vector<int> DeviceListView::ColumnWidths() const {
    std::vector<int> widths;
    const int count = Header_GetItemCount(ListView_GetHeader(list_));
    for (int i = 0; i < count; ++i) widths.push_back(ListView_GetColumnWidth(list_, i));
    if (!firmware_shown_)
        widths.push_back(firmware_width_);
    return widths;
}

void DeviceListView::RemoveAll() {
    ClearSelection();
    rows_.Clear();
    SetCount(CountChange::kReordered);
}

void DeviceListView::Append(std::span<const ListedDevice* const> devices) {
    if (devices.empty())
        return;
    rows_.Append(devices);
    rows_.ShowAppended();
    if (rows_.ArrivalsWaiting()) {
        Reorder([this] { rows_.PlaceArrivals(); }, CountChange::kAppended);
        return;
    }
    SetCount(CountChange::kAppended);
}

// Wine's list view sets both scroll bars with an immediate repaint on every count, which
// costs more than a slice of listing: the count is set while the window is not drawn (as
// WM_SETREDRAW does it, without the list's own handler, which would set the bars again), and
// the rows and the bars are painted with the next paint.
void DeviceListView::SetCount(CountChange change) {
    if (ListView_GetItemCount(list_) == static_cast<int>(rows_.ShownCount()))
        return;
    std::optional<BarsLook> before;
    if (change == CountChange::kReordered) {
        // A frame paint already waiting is done now, so that dropping the count's own one
        // below loses no other.
        ::RedrawWindow(list_, nullptr, nullptr, RDW_ERASENOW | RDW_NOCHILDREN);
        before = ScrollBars(list_);
    }
    ::DefWindowProcW(list_, WM_SETREDRAW, FALSE, 0);
    ListView_SetItemCountEx(list_, static_cast<int>(rows_.ShownCount()),
                            LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
    ::DefWindowProcW(list_, WM_SETREDRAW, TRUE, 0);
    if (change == CountChange::kAppended) {
        ::RedrawWindow(list_, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
        return;
    }
    // Wine asks for the bars to be painted anew even when they look as before, which costs it
    // more than the rows: dropped then. Erased: rows a shorter list no longer has are cleared.
    const std::optional<BarsLook> after = ScrollBars(list_);
    const bool bars_changed = !before || !after || *before != *after;
    if (!bars_changed)
        ::RedrawWindow(list_, nullptr, nullptr, RDW_VALIDATE | RDW_NOFRAME | RDW_NOCHILDREN);
    ::RedrawWindow(list_, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | (bars_changed ? RDW_FRAME : 0));
}

void DeviceListView::RedrawArrivals(std::span<const size_t> arrivals) {
    for (size_t arrival : arrivals)
        if (const auto row = rows_.ShownRowOf(arrival))
            ListView_RedrawItems(list_, static_cast<int>(*row), static_cast<int>(*row));
}

void DeviceListView::SetFirmware(const std::wstring& mac, const ui::FirmwareCell& cell) {
    if (rows_.FirmwareMovesRows())
        Reorder([&] { rows_.SetFirmware(mac, cell); }, CountChange::kReordered);
    else {
        rows_.SetFirmware(mac, cell);
        ::InvalidateRect(list_, nullptr, FALSE);  // the visible rows ask for their cells again
    }
    ShowFirmwareColumn();
}

bool DeviceListView::OnColumnClick(int column) {
    if (column <= kColumnIndex || column >= ui::kListColumnCount)
        return false;
    const bool ascending = column != rows_.SortColumn() || !rows_.SortAscending();
    Reorder([&] { rows_.Sort(column, ascending); }, CountChange::kReordered);
    ShowSortArrow(column, ascending);
    return true;
}

void DeviceListView::SetFilter(const std::wstring& text) {
    Reorder([&] { rows_.SetFilter(text); }, CountChange::kReordered);
}

void DeviceListView::Reorder(const std::function<void()>& change, CountChange count_change) {
    std::vector<size_t> selected;
    for (size_t row : SelectedRows()) selected.push_back(rows_.Arrival(row));
    const int focused_row = FocusedRow();
    // Past the rows when there is no focus: ShownRowOf finds nothing there.
    const size_t focused =
        focused_row >= 0 ? rows_.Arrival(static_cast<size_t>(focused_row)) : rows_.ListedCount();
    change();
    reordering_ = true;
    ClearSelection();
    SetCount(count_change);
    // Every visible row may show another device: erased, since a row without a mark draws
    // nothing where the mark of the device shown there before was.
    ::InvalidateRect(list_, nullptr, TRUE);
    for (size_t arrival : selected)
        if (const auto row = rows_.ShownRowOf(arrival))
            ListView_SetItemState(list_, static_cast<int>(*row), LVIS_SELECTED, LVIS_SELECTED);
    if (const auto row = rows_.ShownRowOf(focused))
        ListView_SetItemState(list_, static_cast<int>(*row), LVIS_FOCUSED, LVIS_FOCUSED);
    reordering_ = false;
}

void DeviceListView::FillCell(NMLVDISPINFOW& info, const ui::Catalogue& catalogue) const {
    if (info.item.iItem < 0 || static_cast<size_t>(info.item.iItem) >= rows_.ShownCount())
        return;
    const auto row = static_cast<size_t>(info.item.iItem);
    if (info.item.mask & LVIF_TEXT)
        CopyInto(rows_.DisplayText(catalogue, row, info.item.iSubItem), info.item.pszText,
                 info.item.cchTextMax);
    if ((info.item.mask & LVIF_IMAGE) && info.item.iSubItem == kColumnIndex)
        info.item.iImage = rows_.HasConflict(row)        ? kConflictMark
                           : rows_.OnAnotherNetwork(row) ? kOtherNetworkMark
                                                         : I_IMAGENONE;
}

bool DeviceListView::FillTip(NMLVGETINFOTIPW& tip, const ui::Catalogue& catalogue) const {
    if (tip.iItem < 0 || static_cast<size_t>(tip.iItem) >= rows_.ShownCount())
        return false;
    const std::wstring text =
        rows_.CellToolTip(catalogue, static_cast<size_t>(tip.iItem), ColumnUnderPointer());
    if (text.empty())
        return false;
    CopyInto(text, tip.pszText, tip.cchTextMax);
    return true;
}

int DeviceListView::ColumnUnderPointer() const {
    LVHITTESTINFO hit{};
    ::GetCursorPos(&hit.pt);
    ::ScreenToClient(list_, &hit.pt);
    return ListView_SubItemHitTest(list_, &hit) >= 0 ? hit.iSubItem : -1;
}

LRESULT DeviceListView::CustomDraw(NMLVCUSTOMDRAW& draw) const {
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT)
        return CDRF_NOTIFYITEMDRAW;
    if (draw.nmcd.dwDrawStage != CDDS_ITEMPREPAINT)
        return CDRF_DODEFAULT;
    // Without the focus the list would draw its selection in the grey of the window's face,
    // hardly seen: the rows chosen for a command stay in the selection's own colours.
    if ((draw.nmcd.uItemState & CDIS_SELECTED) && ::GetFocus() != list_) {
        draw.nmcd.uItemState &= ~CDIS_SELECTED;
        draw.clrTextBk = ::GetSysColor(COLOR_HIGHLIGHT);
        draw.clrText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
        return CDRF_NEWFONT;
    }
    switch (rows_.Mark(static_cast<size_t>(draw.nmcd.dwItemSpec))) {
        case ui::RowMark::kNew:
            draw.clrTextBk = kNewRowBackground;
            return CDRF_NEWFONT;
        case ui::RowMark::kNotAnswering:
            draw.clrText = kNotAnsweringText;
            return CDRF_NEWFONT;
        case ui::RowMark::kNone:
            break;
    }
    return CDRF_DODEFAULT;
}

// Each Header_SetItem has the whole header painted again, and a themed header item costs
// Wine about 1.5 ms to paint: only the items whose arrow changed are painted, besides what was
// waiting to be painted already.
void DeviceListView::ShowSortArrow(int column, bool ascending) {
    HWND header = ListView_GetHeader(list_);
    UniqueRegion repaint(::CreateRectRgn(0, 0, 0, 0));
    ::GetUpdateRgn(header, repaint.Get(), FALSE);
    const int count = Header_GetItemCount(header);
    for (int i = 0; i < count; ++i) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        Header_GetItem(header, i, &item);
        const int before = item.fmt;
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (i == column)
            item.fmt |= ascending ? HDF_SORTUP : HDF_SORTDOWN;
        if (item.fmt == before)  // each change lays the header out anew
            continue;
        Header_SetItem(header, i, &item);
        RECT place{};
        Header_GetItemRect(header, i, &place);
        UniqueRegion changed(::CreateRectRgnIndirect(&place));
        ::CombineRgn(repaint.Get(), repaint.Get(), changed.Get(), RGN_OR);
    }
    ::ValidateRect(header, nullptr);
    ::InvalidateRgn(header, repaint.Get(), TRUE);
}

void DeviceListView::OnSetFocus() {
    // The keyboard's way in (Tab) puts the focus cue on the first row when none has it, as a
    // click puts it on the row clicked.
    const bool by_mouse =
        (::GetKeyState(VK_LBUTTON) & 0x8000) || (::GetKeyState(VK_RBUTTON) & 0x8000);
    if (!by_mouse && rows_.ShownCount() > 0 && FocusedRow() < 0)
        ListView_SetItemState(list_, 0, LVIS_FOCUSED, LVIS_FOCUSED);
}

void DeviceListView::ClearSelection() {
    if (ListView_GetSelectedCount(list_) > 0)
        ListView_SetItemState(list_, -1, 0, LVIS_SELECTED);
    if (const int focused = FocusedRow(); focused >= 0)
        ListView_SetItemState(list_, focused, 0, LVIS_FOCUSED);
}

void DeviceListView::SelectOnly(size_t row) {
    ClearSelection();
    ListView_SetItemState(list_, static_cast<int>(row), LVIS_SELECTED | LVIS_FOCUSED,
                          LVIS_SELECTED | LVIS_FOCUSED);
}

std::vector<size_t> DeviceListView::SelectedRows() const {
    std::vector<size_t> rows;
    if (ListView_GetSelectedCount(list_) == 0)
        return rows;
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

int DeviceListView::FocusedRow() const {
    const int row = ListView_GetNextItem(list_, -1, LVNI_FOCUSED);
    return row >= 0 && static_cast<size_t>(row) < rows_.ShownCount() ? row : -1;
}

}  // namespace vorlisk::winapp
