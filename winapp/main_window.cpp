// SPDX-License-Identifier: MIT
// The window's construction, layout, DPI, drawing, dragging and message dispatch.
#include "winapp/main_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cwctype>

#include "core/discovery/device_row.h"
#include "core/discovery/dotted_address.h"
#include "core/platform/local_addresses.h"
#include "core/platform/text_codec.h"
#include "core/platform/trace.h"
#include "winapp/address_field.h"
#include "winapp/logic/dialog_scale.h"
#include "winapp/settings_dialog.h"
#include "winapp/window_class.h"

namespace vorlisk::winapp {
namespace {

constexpr int kResizeEdge = 6;  // at 96 DPI: the band along the right and bottom edges

struct ColumnSetup {
    CaptionIndex header;
    int width;  // at 96 DPI
};

constexpr ColumnSetup kColumns[kColumnCount] = {
    {kCaptionIndex, 50},      {kCaptionModel, 150},   {kCaptionDeviceName, 100},
    {kCaptionIpAddress, 100}, {kCaptionHttpPort, 80}, {kCaptionRtspPort, 80},
    {kCaptionMac, 150},       {kCaptionChannels, 80}, {kCaptionFlag, 90},
};

struct ControlClass {
    const wchar_t* name;
    DWORD style;
};

ControlClass ClassOf(ControlKind kind) {
    switch (kind) {
        case ControlKind::kPushButton:
            return {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP};
        case ControlKind::kAddressEntry:
            return {WC_IPADDRESSW, WS_TABSTOP};
        case ControlKind::kDeviceList:
            return {WC_LISTVIEWW, LVS_REPORT | LVS_SHOWSELALWAYS | LVS_ALIGNLEFT | LVS_OWNERDATA |
                                      WS_BORDER | WS_TABSTOP};
        case ControlKind::kStaticText:
        case ControlKind::kTitleLabel:
            return {L"STATIC", SS_LEFT | SS_NOPREFIX | WS_GROUP};
        case ControlKind::kStatusLine:
            return {L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_CENTERIMAGE | WS_GROUP};
        case ControlKind::kCheckBox:
            return {L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP};
        case ControlKind::kEdit:
        case ControlKind::kFilterEdit:
            return {WC_EDITW, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP};
        case ControlKind::kPasswordEdit:
            return {WC_EDITW, WS_BORDER | ES_AUTOHSCROLL | ES_PASSWORD | WS_TABSTOP};
        case ControlKind::kCloseButton:
            return {L"BUTTON", BS_OWNERDRAW | WS_TABSTOP};
    }
    return {L"STATIC", 0};
}

std::wstring SystemLanguage() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    return ::GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) > 0 ? name : L"";
}

// The user's locale order, case-sensitive, as the list's text columns sort.
std::string LocaleSortKey(const std::wstring& text) {
    const int length = static_cast<int>(text.size());
    const int size = ::LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_SORTKEY, text.c_str(), length,
                                     nullptr, 0, nullptr, nullptr, 0);
    std::string key(static_cast<size_t>(std::max(size, 0)), '\0');
    ::LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_SORTKEY, text.c_str(), length,
                    reinterpret_cast<wchar_t*>(key.data()), size, nullptr, nullptr, 0);
    return key;
}

RECT ClientRect(HWND window) {
    RECT client{};
    ::GetClientRect(window, &client);
    return client;
}

}  // namespace

MainWindow::MainWindow(WindowOptions options)
    : options_(std::move(options)),
      profile_(options_.profile_path),
      web_settings_(WebSettings::Load(profile_)),
      language_(ChooseLanguage(web_settings_.language, SystemLanguage())),
      sockets_(options_.local_addresses ? options_.local_addresses
                                        : InterfaceSocketSet::AddressSource(&LocalIpv4Addresses)),
      table_(web_settings_.Encoding()),
      rows_(&LocaleSortKey) {}

MainWindow::~MainWindow() {
    ShutDown();
    if (window_) {
        // Gone before its window: the window's last messages must not reach this object.
        ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        ::DestroyWindow(window_);
    }
}

bool MainWindow::Create(HINSTANCE instance) {
    if (!RegisterWindowClass(instance, kMainWindowClass, &MainWindow::Procedure))
        return false;
    // WS_EX_CONTROLPARENT: Tab walks the controls as in a dialog.
    window_ = ::CreateWindowExW(WS_EX_APPWINDOW | WS_EX_CONTROLPARENT, kMainWindowClass,
                                Caption(kCaptionTitle, language_).c_str(),
                                WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN, 0, 0,
                                0, 0, nullptr, nullptr, instance, this);
    if (!window_)
        return false;
    ::ShowWindow(window_, SW_SHOWNORMAL);
    ::UpdateWindow(window_);
    Trace("window shown");
    return true;
}

int MainWindow::Run() {
    MSG message{};
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (TranslateShortcut(message))
            continue;
        if (window_ && ::IsDialogMessageW(window_, &message))
            continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

// Ctrl+S exports, Ctrl+, opens the settings, Ctrl+C in the list copies its selected rows.
bool MainWindow::TranslateShortcut(MSG& message) {
    if (message.message != WM_KEYDOWN || !(::GetKeyState(VK_CONTROL) & 0x8000) || !window_ ||
        (message.hwnd != window_ && !::IsChild(window_, message.hwnd)))
        return false;
    switch (message.wParam) {
        case 'S':
            OnExport();
            return true;
        case VK_OEM_COMMA:
            OnSettings();
            return true;
        case 'C':
            if (message.hwnd != list_->Handle())
                return false;
            OnCopy();
            return true;
        default:
            return false;
    }
}

LRESULT CALLBACK MainWindow::Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
        self->window_ = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<MainWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    return self ? self->OnMessage(message, w, l) : ::DefWindowProcW(window, message, w, l);
}

LRESULT MainWindow::OnMessage(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_CREATE:
            OnCreate();
            return 0;
        case kDeviceReplyMessage:
            TakeReplies();
            return 1;
        case kCloseRequestMessage:
            if (options_.soft_mode)
                OnClose();
            break;
        case WM_ERASEBKGND:
            return 1;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(fonts_.dialog.Get());
        case WM_CONTEXTMENU:
            OnContextMenu(l);
            return 0;
        case WM_PAINT: {
            PaintDc paint(window_);
            PaintBackground(paint.Get(), ClientRect(window_));
            return 0;
        }
        case WM_CTLCOLORSTATIC:
            return OnControlColour(reinterpret_cast<HDC>(w), reinterpret_cast<HWND>(l));
        case WM_LBUTTONDOWN:
            OnLeftButtonDown(l);
            return 0;
        case WM_NCHITTEST:
            return OnHitTest(l);
        case WM_GETMINMAXINFO: {
            const PixelSize smallest = TemplateSize(dpi_);
            auto* limits = reinterpret_cast<MINMAXINFO*>(l);
            limits->ptMinTrackSize = {smallest.width, smallest.height};
            return 0;
        }
        case WM_SIZE:
            LayOut();
            return 0;
        case WM_DPICHANGED:
            OnDpiChanged(HIWORD(w), *reinterpret_cast<const RECT*>(l));
            return 0;
        case WM_COMMAND:
            OnCommand(LOWORD(w), HIWORD(w));
            return 0;
        case WM_NOTIFY:
            return OnNotify(*reinterpret_cast<const NMHDR*>(l));
        case WM_DRAWITEM:
            if (w == kIdClose && close_button_) {
                close_button_->Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(l));
                return TRUE;
            }
            break;
        case WM_CLOSE:
            OnClose();
            return 0;
        case WM_DESTROY:
            ShutDown();
            ::PostQuitMessage(0);
            return 0;
        case WM_NCDESTROY: {
            HWND window = std::exchange(window_, nullptr);
            return ::DefWindowProcW(window, message, w, l);
        }
        default:
            break;
    }
    return ::DefWindowProcW(window_, message, w, l);
}

void MainWindow::OnCreate() {
    dpi_ = static_cast<int>(::GetDpiForWindow(window_));
    CreateControls();
    ApplyCaptionsAndFonts();
    const PixelSize smallest = TemplateSize(dpi_);
    PixelSize size = profile_.WindowSize().value_or(smallest);
    size = {std::max(size.width, smallest.width), std::max(size.height, smallest.height)};
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    size = {std::min<int>(size.width, work.right - work.left),
            std::min<int>(size.height, work.bottom - work.top)};
    ::SetWindowPos(window_, nullptr, work.left + (work.right - work.left - size.width) / 2,
                   work.top + (work.bottom - work.top - size.height) / 2, size.width, size.height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    WriteAddress(Control(kIdSubnetMask), ParseDottedAddress(std::string_view("255.255.255.0")));
    receiver_ = std::make_unique<ReplyReceiver>(sockets_, replies_,
                                                [this](const DeviceReply*) { AnnounceReply(); });
    receiver_->Start();
    ShowListStatus();
}

void MainWindow::CreateControls() {
    for (const TemplateRow& row : TemplateRows()) {
        HWND control = CreateControl(row);
        placed_.emplace_back(control, &row);
        if (row.id != kIdStatic)
            controls_[row.id] = control;
    }
    list_ = std::make_unique<DeviceListView>(Control(kIdDeviceList), rows_);
    close_button_ = std::make_unique<CloseButton>(Control(kIdClose));
    ::SendMessageW(Control(kIdFilter), EM_SETCUEBANNER, TRUE,
                   reinterpret_cast<LPARAM>(L"Filter"));
}

// At its place in the template: the address control lays out its four fields when created.
HWND MainWindow::CreateControl(const TemplateRow& row) const {
    const auto instance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(window_, GWLP_HINSTANCE));
    const ControlClass control_class = ClassOf(row.kind);
    const DWORD visible = row.hidden ? 0 : WS_VISIBLE;
    const PixelRect place = PlaceControl(row, Extra(), dpi_);
    return ::CreateWindowExW(0, control_class.name, row.text,
                             WS_CHILD | visible | control_class.style, place.x, place.y,
                             place.width, place.height, window_,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)), instance,
                             nullptr);
}

// A new DPI changes the address controls' size, which they do not follow: made anew, with
// their values and their place in the tab order.
void MainWindow::RecreateAddressControls() {
    for (auto& [control, row] : placed_) {
        if (row->kind != ControlKind::kAddressEntry)
            continue;
        const uint32_t address = ReadAddress(control);
        const BOOL enabled = ::IsWindowEnabled(control);
        HWND replacement = CreateControl(*row);
        ::SetWindowPos(replacement, control, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ::DestroyWindow(control);
        WriteAddress(replacement, address);
        ::EnableWindow(replacement, enabled);
        control = replacement;
        controls_[row->id] = replacement;
    }
}

PixelSize MainWindow::Extra() const {
    const RECT client = ClientRect(window_);
    const PixelSize smallest = TemplateSize(dpi_);
    return {std::max(0, static_cast<int>(client.right) - smallest.width),
            std::max(0, static_cast<int>(client.bottom) - smallest.height)};
}

void MainWindow::ApplyCaptionsAndFonts() {
    fonts_.Create(dpi_, language_);
    for (const auto& [control, row] : placed_) {
        const HFONT font = row->kind == ControlKind::kTitleLabel ? fonts_.title.Get()
                                                                 : fonts_.dialog.Get();
        ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        if (row->caption >= 0)
            ::SetWindowTextW(control, Caption(static_cast<CaptionIndex>(row->caption), language_).c_str());
    }
    std::vector<std::wstring> headers;
    std::vector<int> widths;
    for (const ColumnSetup& column : kColumns) {
        headers.push_back(Caption(column.header, language_));
        widths.push_back(ScaleFrom96(column.width, dpi_));
    }
    if (auto saved = profile_.ColumnWidths(kIdDeviceList, kColumnCount))
        widths = *saved;
    list_->SetColumns(headers, widths);
}

void MainWindow::LayOut() {
    const PixelSize extra = Extra();
    HDWP moves = ::BeginDeferWindowPos(static_cast<int>(placed_.size()));
    for (const auto& [control, row] : placed_) {
        const PixelRect place = PlaceControl(*row, extra, dpi_);
        moves = ::DeferWindowPos(moves, control, nullptr, place.x, place.y, place.width,
                                 place.height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ::EndDeferWindowPos(moves);
    ::InvalidateRect(window_, nullptr, FALSE);
}

void MainWindow::OnDpiChanged(int dpi, const RECT& suggested) {
    const RECT client = ClientRect(window_);
    const PixelSize size =
        RescaleClientSize({client.right, client.bottom}, dpi_, dpi);
    dpi_ = dpi;
    ::SetWindowPos(window_, nullptr, suggested.left, suggested.top, size.width, size.height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    RecreateAddressControls();
    ApplyCaptionsAndFonts();
    LayOut();
}

LRESULT MainWindow::OnControlColour(HDC dc, HWND control) {
    const int id = ::GetDlgCtrlID(control);
    const bool on_band = id == kIdTitle || id == kIdStatus;
    ::SetTextColor(dc, on_band ? RGB(255, 255, 255) : RGB(0, 0, 0));
    ::SetBkMode(dc, TRANSPARENT);
    // The picture beneath the label, so the label stands on it whatever it showed before.
    RECT place{};
    ::GetWindowRect(control, &place);
    ::MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&place), 2);
    POINT origin{};
    ::SetViewportOrgEx(dc, -place.left, -place.top, &origin);
    PaintBackground(dc, ClientRect(window_));
    ::SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
    return reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH));
}

void MainWindow::OnLeftButtonDown(LPARAM point) {
    if (GET_Y_LPARAM(point) < ScaleFrom96(kDragBandHeight, dpi_))
        ::PostMessageW(window_, WM_NCLBUTTONDOWN, HTCAPTION, point);
}

// No frame: the right and bottom edges and their corner size the window.
LRESULT MainWindow::OnHitTest(LPARAM screen_point) {
    POINT point{GET_X_LPARAM(screen_point), GET_Y_LPARAM(screen_point)};
    ::ScreenToClient(window_, &point);
    const RECT client = ClientRect(window_);
    const int edge = ScaleFrom96(kResizeEdge, dpi_);
    const bool right = point.x >= client.right - edge;
    const bool bottom = point.y >= client.bottom - edge;
    if (right && bottom)
        return HTBOTTOMRIGHT;
    if (right)
        return HTRIGHT;
    if (bottom)
        return HTBOTTOM;
    return HTCLIENT;
}

void MainWindow::OnCommand(int id, int code) {
    switch (id) {
        case IDOK:  // Enter, wherever the focus is
        case kIdSearch:
            OnSearch();
            return;
        case IDCANCEL:  // Escape does nothing
            return;
        case kIdClose:
            OnClose();
            return;
        case kIdModifyIp:
            OnModifyIp();
            return;
        case kIdAdd:
            OnBnClickedAdd();
            return;
        case kIdOpenWeb:
            OnBnClickedOpenWeb();
            return;
        case kIdUseDhcp:
            OnUseDhcp();
            return;
        case kIdPing:
            OnBnClickedPing();
            return;
        case kIdAddFile:
            OnBnClickedAddFile();
            return;
        case kIdUpgrade:
            OnBnClickedUpgrade();
            return;
        case kIdFirmwareGet:
            OnBnClickedFirmwareGet();
            return;
        case kIdP2pGet:
            OnBnClickedP2pGet();
            return;
        case kIdP2pSave:
            OnBnClickedP2pSave();
            return;
        case kIdFilter:
            if (code == EN_CHANGE)
                OnFilterChanged();
            return;
        default:
            return;
    }
}

LRESULT MainWindow::OnNotify(const NMHDR& header) {
    if (header.idFrom != kIdDeviceList)
        return 0;
    switch (header.code) {
        case LVN_GETDISPINFOW:
            list_->FillCell(*reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header)));
            return 0;
        case LVN_COLUMNCLICK:
            list_->OnColumnClick(reinterpret_cast<const NMLISTVIEW&>(header).iSubItem);
            return 0;
        case NM_DBLCLK:
            OnNMDblclkDeviceList();
            return 0;
        case NM_CLICK:
            OnDeviceListClick(reinterpret_cast<const NMITEMACTIVATE&>(header).iItem);
            return 0;
        case LVN_ITEMCHANGED: {
            const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
            if ((change.uNewState & LVIS_FOCUSED) && !(change.uOldState & LVIS_FOCUSED))
                OnDeviceListClick(change.iItem);
            return 0;
        }
        default:
            return 0;
    }
}

// The top band's menu: the settings.
void MainWindow::OnContextMenu(LPARAM screen_point) {
    POINT point{GET_X_LPARAM(screen_point), GET_Y_LPARAM(screen_point)};
    POINT client = point;
    ::ScreenToClient(window_, &client);
    if (client.y >= ScaleFrom96(kDragBandHeight, dpi_))
        return;
    HMENU menu = ::CreatePopupMenu();
    constexpr UINT kSettingsItem = 1;
    ::AppendMenuW(menu, MF_STRING, kSettingsItem, L"Settings...\tCtrl+,");
    const UINT chosen = ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, point.x, point.y, 0,
                                         window_, nullptr);
    ::DestroyMenu(menu);
    if (chosen == kSettingsItem)
        OnSettings();
}

void MainWindow::OnSettings() {
    if (!EditSettings(window_, web_settings_))
        return;
    if (!web_settings_.Save(profile_))
        SetStatus(L"The settings were not saved (the settings file is not writable); they hold "
                  L"until the window closes");
}

void MainWindow::OnUseDhcp() {
    const BOOL static_settings = !ReadAddressFields().dhcp;
    for (int id : {kIdNewIp, kIdSubnetMask, kIdGateway}) ::EnableWindow(Control(id), static_settings);
}

void MainWindow::OnClose() {
    ShutDown();
    ::DestroyWindow(window_);
}

// Stops the receiver, saves the layout and closes the sockets; a second pass does nothing.
void MainWindow::ShutDown() {
    if (shut_down_)
        return;
    shut_down_ = true;
    if (receiver_)
        receiver_->Stop();
    sockets_.CloseInterfaceSockets();
    replies_.Clear();
    SaveLayout();
}

void MainWindow::SaveLayout() {
    if (!window_ || !list_)
        return;
    const RECT client = ClientRect(window_);
    profile_.SaveLayout({client.right, client.bottom}, kIdDeviceList, list_->ColumnWidths());
}

HWND MainWindow::Control(int id) const {
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

std::wstring MainWindow::ControlText(int id) const {
    HWND control = Control(id);
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

void MainWindow::SetStatus(const std::wstring& text) {
    Trace("window status: " + ToUtf8(text));
    ::SetWindowTextW(Control(kIdStatus), text.c_str());
    ::InvalidateRect(Control(kIdStatus), nullptr, TRUE);
}

}  // namespace vorlisk::winapp
