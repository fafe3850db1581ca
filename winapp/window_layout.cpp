// SPDX-License-Identifier: MIT
// The window's controls from the template rows, their captions and fonts, their places in a
// window of any size and DPI, the labels on the picture, dragging and sizing.
#include <windows.h>

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "core/discovery/dotted_address.h"
#include "ui/columns.h"
#include "winapp/address_field.h"
#include "winapp/logic/dialog_scale.h"
#include "winapp/main_window.h"

namespace vorlisk::winapp {
namespace {

// Builds the main window's controls from the template rows and keeps their places, fonts and
// captions right as the window's size or DPI changes. dpi_ has to be set first, since placement,
// fonts and the smallest size all depend on it. placed_ pairs each control with its template row
// and controls_ finds controls by id, so replacing a control means updating both. The last methods
// answer the messages for label colours, dragging and edge sizing.
constexpr int kResizeEdge = 6;  // at 96 DPI: the band along the right and bottom edges

struct ControlClass {
    const wchar_t* name;
    DWORD style;
};

ControlClass ClassOf(ui::ControlKind kind) {
    switch (kind) {
        case ui::ControlKind::kPushButton:
            return {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP};
        case ui::ControlKind::kAddressEntry:
            return {WC_IPADDRESSW, WS_TABSTOP};
        // LVS_OWNERDATA: the control stores no rows and asks its parent for the text it is about
        // to show.
        case ui::ControlKind::kDeviceList:
            // WS_CLIPCHILDREN: a repaint of the rows leaves the header alone (without it,
            // every repaint of the list paints the header too, under Wine the larger part).
            return {WC_LISTVIEWW, LVS_REPORT | LVS_SHOWSELALWAYS | LVS_ALIGNLEFT | LVS_OWNERDATA |
                                      WS_BORDER | WS_TABSTOP | WS_CLIPCHILDREN};
        case ui::ControlKind::kStaticText:
        case ui::ControlKind::kTitleLabel:
            return {L"STATIC", SS_LEFT | SS_NOPREFIX | WS_GROUP};
        // SS_CENTERIMAGE centres the one line vertically, and a text too long for it is cut off
        // instead of wrapping.
        case ui::ControlKind::kStatusLine:
            return {L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_CENTERIMAGE | WS_GROUP};
        case ui::ControlKind::kCheckBox:
            return {L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP};
        case ui::ControlKind::kEdit:
        case ui::ControlKind::kFilterEdit:
            return {WC_EDITW, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP};
        case ui::ControlKind::kPasswordEdit:
            return {WC_EDITW, WS_BORDER | ES_AUTOHSCROLL | ES_PASSWORD | WS_TABSTOP};
        // BS_OWNERDRAW makes the button ask its parent to paint it; CloseButton::Draw takes such a
        // request.
        case ui::ControlKind::kCloseButton:
            return {L"BUTTON", BS_OWNERDRAW | WS_TABSTOP};
    }
    return {L"STATIC", 0};
}

// Left and top of a client rectangle are zero, so callers read right and bottom as width and
// height.
RECT ClientRect(HWND window) {
    RECT client{};
    ::GetClientRect(window, &client);
    return client;
}

}  // namespace

void MainWindow::OnCreate() {
    dpi_ = static_cast<int>(::GetDpiForWindow(window_));
    CreateControls();
    ApplyCaptionsAndFonts();
    const ui::Size smallest = TemplateSize(dpi_);
    ui::Size size = smallest;
    if (const auto saved = ui::LoadWindowSize(profile_))
        size = {ScaleFrom96(saved->width, dpi_), ScaleFrom96(saved->height, dpi_)};
    size = {std::max(size.width, smallest.width), std::max(size.height, smallest.height)};
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    size = {std::min<int>(size.width, work.right - work.left),
            std::min<int>(size.height, work.bottom - work.top)};
    ::SetWindowPos(window_, nullptr, work.left + (work.right - work.left - size.width) / 2,
                   work.top + (work.bottom - work.top - size.height) / 2, size.width, size.height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    WriteAddress(Control(ui::IDC_SUBNET_MASK),
                 ParseDottedAddress(std::string_view("255.255.255.0")));
    ui::CommandContext context{session_->Sockets(), {}, {}, options_.client_config_path};
    context.client_title = [this] { return ClientWindowTitle(); };
    commands_ =
        std::make_unique<ui::WindowCommands>(*this, *this, *this, texts_, std::move(context));
    commands_->Settings() = stored_.web;
    router_ = std::make_unique<ui::CommandRouter>(
        *commands_, rows_, static_cast<ui::WindowActions&>(*this), *this, texts_);
    SetUpAutoRefresh();
    session_->StartReceiver();
    ShowListStatus();
}

void MainWindow::CreateControls() {
    for (const ui::TemplateControl& row : ui::DialogTemplate()) {
        HWND control = CreateControl(row);
        // Keeps a pointer into the template, whose rows must therefore stay in place as long as
        // the window lives.
        placed_.emplace_back(control, &row);
        // Plain labels share one id and could not be told apart in the map; they are reached
        // through placed_ alone.
        if (row.id != ui::IDC_STATIC)
            controls_[row.id] = control;
    }
    // Only after the loop, because Control needs the window handles made there.
    list_ = std::make_unique<DeviceListView>(Control(ui::IDC_DEVICE_LIST), rows_);
    close_button_ = std::make_unique<CloseButton>(Control(ui::IDC_CLOSE));
}

// At its place in the template: the address control lays out its four fields when created.
HWND MainWindow::CreateControl(const ui::TemplateControl& row) const {
    const auto instance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(window_, GWLP_HINSTANCE));
    const ControlClass control_class = ClassOf(row.kind);
    const DWORD visible = row.hidden ? 0 : WS_VISIBLE;
    const ui::Rect place = ui::PlaceControl(row, Extra(), ui::BaseUnitsAt(dpi_));
    HWND control = ::CreateWindowExW(
        0, control_class.name, reinterpret_cast<const wchar_t*>(row.template_caption),
        WS_CHILD | visible | control_class.style, place.x, place.y, place.width, place.height,
        window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)), instance, nullptr);
    if (control && row.kind == ui::ControlKind::kAddressEntry)
        SelectPartsOnFocus(control);
    return control;
}

// A new DPI changes the address controls' size, which they do not follow: made anew, with
// their values and their place in the tab order.
void MainWindow::RecreateAddressControls() {
    // `control` refers into placed_, so assigning to it below changes the stored entry itself.
    for (auto& [control, row] : placed_) {
        if (row->kind != ui::ControlKind::kAddressEntry)
            continue;
        // Value and enabled state are read before the old control is destroyed, as they exist
        // nowhere else here.
        const uint32_t address = ReadAddress(control);
        const BOOL enabled = ::IsWindowEnabled(control);
        // Made while the old control still exists, so that it can be inserted right behind it and
        // inherit its tab position. It has no font yet; ApplyCaptionsAndFonts must follow.
        HWND replacement = CreateControl(*row);
        ::SetWindowPos(replacement, control, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ::DestroyWindow(control);
        WriteAddress(replacement, address);
        ::EnableWindow(replacement, enabled);
        control = replacement;
        // Without this, lookups by id would return the destroyed window.
        controls_[row->id] = replacement;
    }
}

// How far the client area exceeds the template, never below zero: 1000 by 700 against 800 by 600
// gives 200 and 100. In a smaller window the controls keep their template places and may be cut
// off.
ui::Size MainWindow::Extra() const {
    const RECT client = ClientRect(window_);
    const ui::Size smallest = TemplateSize(dpi_);
    return {std::max(0, static_cast<int>(client.right) - smallest.width),
            std::max(0, static_cast<int>(client.bottom) - smallest.height)};
}

void MainWindow::ApplyCaptionsAndFonts() {
    // The former fonts are deleted here, and the loop at once gives each control its new one.
    fonts_.Create(dpi_, IsChinese(stored_.language));
    for (const auto& [control, row] : placed_) {
        const HFONT font =
            row->kind == ui::ControlKind::kTitleLabel ? fonts_.title.Get() : fonts_.dialog.Get();
        ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        // Rows without a caption keep their text, so a language or DPI change does not wipe what a
        // field holds.
        if (row->caption)
            ::SetWindowTextW(control, texts_.Text(*row->caption).c_str());
    }
    const std::wstring hint = texts_.Text(ui::TextId::kFilterPlaceholder);
    ::SendMessageW(Control(ui::IDC_FILTER), EM_SETCUEBANNER, TRUE,
                   reinterpret_cast<LPARAM>(hint.c_str()));
    std::vector<std::wstring> headers;
    std::vector<int> widths;
    // Every column gets its default width first; saved widths then replace them from the left, so
    // there must be no more of them than columns.
    for (const ui::ColumnSetup& column : ui::kColumns) {
        headers.push_back(texts_.Text(column.header));
        widths.push_back(ScaleFrom96(column.width, dpi_));
    }
    // A profile of nine columns, saved before the Firmware column, keeps that column's width.
    if (auto saved = ui::LoadColumnWidths(profile_, ui::IDC_DEVICE_LIST, ui::kSavedColumnCounts))
        for (size_t i = 0; i < saved->size(); ++i) widths[i] = ScaleFrom96((*saved)[i], dpi_);
    list_->SetColumns(headers, widths);
    list_->SetDpi(dpi_);
}

void MainWindow::LayOut() {
    const ui::Size extra = Extra();
    HDWP moves = ::BeginDeferWindowPos(static_cast<int>(placed_.size()));
    for (const auto& [control, row] : placed_) {
        const ui::Rect place = ui::PlaceControl(*row, extra, ui::BaseUnitsAt(dpi_));
        // No bits copied: a label shows the picture stretched to the new size behind it, and
        // an address control or a button copied in part would keep the rest of the old place.
        moves = ::DeferWindowPos(moves, control, nullptr, place.x, place.y, place.width,
                                 place.height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    }
    ::EndDeferWindowPos(moves);
    // Every control painted whole, over the picture at its new size.
    ::RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void MainWindow::OnDpiChanged(int dpi, const RECT& suggested) {
    const RECT client = ClientRect(window_);
    // Must come before dpi_ changes, as the old value is needed for the ratio. Only the corner of
    // the suggested rectangle is used, not its size.
    const ui::Size size = RescaleClientSize({client.right, client.bottom}, dpi_, dpi);
    dpi_ = dpi;
    ::SetWindowPos(window_, nullptr, suggested.left, suggested.top, size.width, size.height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    // The order matters: these controls are made at the new dpi_, then receive the new fonts with
    // all the others, and LayOut places everything last.
    RecreateAddressControls();
    ApplyCaptionsAndFonts();
    LayOut();
}

LRESULT MainWindow::OnControlColour(HDC dc, HWND control) {
    const int id = ::GetDlgCtrlID(control);
    // These two labels lie on the dark bands and need white text; the others stand on the grey
    // body in black.
    const bool on_band = id == ui::IDC_TITLE || id == ui::IDC_STATUS;
    ::SetTextColor(dc, on_band ? RGB(255, 255, 255) : RGB(0, 0, 0));
    ::SetBkMode(dc, TRANSPARENT);
    // The picture beneath the label, so the label stands on it whatever it showed before.
    RECT place{};
    ::GetWindowRect(control, &place);
    ::MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&place), 2);
    // A label's context starts at the label's own corner, hence 0, 0, while `place` says which
    // part of the picture lies there.
    backdrop_.Paint(dc, ClientRect(window_), place, 0, 0);
    // An empty brush keeps the label from painting over the picture just drawn.
    return reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH));
}

void MainWindow::OnLeftButtonDown(LPARAM point) {
    // A press in the top band is passed on as one on a title bar, and the system then moves the
    // window itself.
    if (GET_Y_LPARAM(point) < ScaleFrom96(kDragBandHeight, dpi_))
        ::PostMessageW(window_, WM_NCLBUTTONDOWN, HTCAPTION, point);
}

// No frame: the right and bottom edges and their corner size the window.
LRESULT MainWindow::OnHitTest(LPARAM screen_point) {
    // These macros keep the sign: on a monitor left of or above the main one, screen coordinates
    // are negative.
    POINT point{GET_X_LPARAM(screen_point), GET_Y_LPARAM(screen_point)};
    ::ScreenToClient(window_, &point);
    const RECT client = ClientRect(window_);
    const int edge = ScaleFrom96(kResizeEdge, dpi_);
    // At 96 DPI and a width of 800, the band begins at x = 794.
    const bool right = point.x >= client.right - edge;
    const bool bottom = point.y >= client.bottom - edge;
    // The corner goes first, because there each of the single tests below would be true as well.
    if (right && bottom)
        return HTBOTTOMRIGHT;
    if (right)
        return HTRIGHT;
    if (bottom)
        return HTBOTTOM;
    return HTCLIENT;
}

}  // namespace vorlisk::winapp
