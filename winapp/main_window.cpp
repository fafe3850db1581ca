// SPDX-License-Identifier: MIT
// The window's life, its message dispatch and the commands its controls start.
#include "winapp/main_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "core/common/trace.h"
#include "core/discovery/device_row.h"
#include "core/platform/local_addresses.h"
#include "core/platform/text_codec.h"
#include "ui/translation_table.h"
#include "winapp/logic/dialog_scale.h"
#include "winapp/settings_form.h"
#include "winapp/window_class.h"

namespace vorlisk::winapp {
namespace {

// Runs the main window from creation to shutdown. Procedure finds the object behind a window
// handle and hands each message to OnMessage, which passes work on to the list, the commands, the
// refresh timer or the session. Run takes the shortcuts out of the queue before the dialog keys
// are handled. A settings change is applied to the running parts first and then written to the
// profile. ShutDown does its work once, whichever of OnClose, WM_DESTROY or the destructor reaches
// it first, and needs the window still alive to save the layout.
constexpr int kResizeEdge = 6;  // at 96 DPI: the band along the right and bottom edges

std::wstring SystemLanguage() {
    // The call returns 0 when it fails, and the name is then empty.
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    return ::GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) > 0 ? name : L"";
}

RECT ClientRect(HWND window) {
    RECT client{};
    ::GetClientRect(window, &client);
    return client;
}

// The language the settings chose, else the system's ("zh-CN" and the like).
std::string EffectiveLanguage(const std::wstring& setting) {
    return ToUtf8(setting.empty() ? SystemLanguage() : setting);
}

}  // namespace

// Looks only at the start of the name, so zh-CN and zh_TW both count. An empty setting asks the
// system.
bool IsChinese(const std::wstring& setting) {
    return EffectiveLanguage(setting).rfind("zh", 0) == 0;
}

// stored_ is read from profile_, texts_ from stored_, and the session uses all of these. Members
// are initialised in the order of their declaration, so the class must declare them in this order.
// An address source given in the options replaces the system's.
MainWindow::MainWindow(WindowOptions options)
    : options_(std::move(options)),
      profile_(options_.profile_path),
      stored_(ui::LoadSettings(profile_)),
      texts_(ui::TranslationTable(EffectiveLanguage(stored_.language))),
      session_(std::make_unique<ui::SearchSession>(
          options_.local_addresses ? options_.local_addresses
                                   : InterfaceSocketSet::AddressSource(&LocalIpv4Addresses),
          stored_.web.device_encoding, texts_, rows_,
          static_cast<ui::SearchSession::Window&>(*this))) {
    if (!stored_.unknown_encoding.empty())
        Trace("the saved device text encoding is not known here; using the system's");
}

MainWindow::~MainWindow() {
    // Comes first because saving the layout reads the window's size and column widths.
    ShutDown();
    if (window_) {
        // Gone before its window: the window's last messages must not reach this object.
        ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        ::DestroyWindow(window_);
    }
}

// WM_CREATE arrives inside CreateWindowExW, so OnCreate has run by the time the call returns. The
// last argument carries this object to Procedure. A false result means that no window was shown.
bool MainWindow::Create(HINSTANCE instance) {
    if (!RegisterWindowClass(instance, kMainWindowClass, &MainWindow::Procedure))
        return false;
    // WS_EX_CONTROLPARENT: Tab walks the controls as in a dialog.
    window_ = ::CreateWindowExW(WS_EX_APPWINDOW | WS_EX_CONTROLPARENT, kMainWindowClass,
                                texts_.Text(ui::TextId::kTitle).c_str(),
                                WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN, 0, 0, 0,
                                0, nullptr, nullptr, instance, this);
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
        if (TranslateShortcut(message) || TranslateWindowKey(message))
            continue;
        if (window_ && ::IsDialogMessageW(window_, &message))
            continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

// Ctrl+S exports, Ctrl+, opens the settings, Ctrl+C in the list copies its selected rows,
// Ctrl+Shift+A assigns addresses to them.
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
            router_->CopySelectedRows();
            return true;
        case 'A':
            if (!(::GetKeyState(VK_SHIFT) & 0x8000))
                return false;
            router_->AssignAddresses();
            return true;
        default:
            return false;
    }
}

// Enter and Escape as the shared rule has them, before the dialog manager would press the
// focused button with Enter or the window's cancel with Escape.
bool MainWindow::TranslateWindowKey(const MSG& message) {
    if (message.message != WM_KEYDOWN || !window_ ||
        (message.hwnd != window_ && !::IsChild(window_, message.hwnd)))
        return false;
    const ui::WindowKey key = message.wParam == VK_RETURN   ? ui::WindowKey::kEnter
                              : message.wParam == VK_ESCAPE ? ui::WindowKey::kEscape
                                                            : ui::WindowKey::kOther;
    const ui::KeyModifiers modifiers{.control = (::GetKeyState(VK_CONTROL) & 0x8000) != 0,
                                     .shift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0,
                                     .alt = (::GetKeyState(VK_MENU) & 0x8000) != 0};
    HWND filter = Control(ui::IDC_FILTER);
    const ui::KeyPlace place =
        message.hwnd == filter ? ui::KeyPlace::kFilter : ui::KeyPlace::kElsewhere;
    return router_->RunKey(key, modifiers, place);
}

LRESULT CALLBACK MainWindow::Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    // The first message to carry the object's pointer. Messages that come before it, or after the
    // destructor has cleared the pointer, get the default handling.
    if (message == WM_NCCREATE) {
        auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
        // Set here because the handlers that run during creation use window_ before
        // CreateWindowExW has returned.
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
        case kPostedCallMessage:
            RunPostedCalls();
            return 1;
        case WM_TIMER:
            // A timer message already in the queue can still arrive after KillTimer, so the flag
            // is checked as well.
            if (w == kRefreshTimer && !shut_down_)
                refresh_->Tick(Now());
            return 0;
        case kCloseRequestMessage:
            // Outside soft mode this request gets only the default handling.
            if (options_.soft_mode)
                OnClose();
            break;
        case WM_ERASEBKGND:
            // Claims the background as erased: WM_PAINT draws the backdrop, and erasing first
            // would flicker.
            return 1;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(fonts_.dialog.Get());
        case WM_CONTEXTMENU:
            // The list is null until it has been created. Its own menu works on devices, while a
            // click elsewhere leads to the window's menu.
            if (list_ && reinterpret_cast<HWND>(w) == list_->Handle())
                OnDeviceListMenu({GET_X_LPARAM(l), GET_Y_LPARAM(l)});
            else
                OnContextMenu(l);
            return 0;
        case WM_PAINT: {
            PaintDc paint(window_);
            const RECT client = ClientRect(window_);
            backdrop_.Paint(paint.Get(), client, client, 0, 0);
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
            // The window has no frame, so the template's client size can serve as the window's
            // smallest size unchanged.
            const ui::Size smallest = TemplateSize(dpi_);
            auto* limits = reinterpret_cast<MINMAXINFO*>(l);
            limits->ptMinTrackSize = {smallest.width, smallest.height};
            return 0;
        }
        case WM_SIZE:
            LayOut();
            return 0;
        case WM_DPICHANGED:
            // The high word holds the new DPI, and the rectangle is the one Windows suggests for
            // the window there.
            OnDpiChanged(HIWORD(w), *reinterpret_cast<const RECT*>(l));
            return 0;
        case WM_COMMAND:
            OnCommand(LOWORD(w), HIWORD(w));
            return 0;
        case WM_NOTIFY:
            return OnNotify(*reinterpret_cast<const NMHDR*>(l));
        case WM_DRAWITEM:
            if (w == ui::IDC_CLOSE && close_button_) {
                close_button_->Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(l));
                return TRUE;
            }
            break;
        case WM_CLOSE:
            OnClose();
            return 0;
        case WM_DESTROY:
            // The child windows still exist at this point, so the layout can be read. After
            // OnClose this call returns at once.
            ShutDown();
            ::PostQuitMessage(0);
            return 0;
        case WM_NCDESTROY: {
            // This is the window's last message. The handle is kept for the default handling,
            // while window_ is already null for Run and the destructor.
            HWND window = std::exchange(window_, nullptr);
            return ::DefWindowProcW(window, message, w, l);
        }
        default:
            break;
    }
    return ::DefWindowProcW(window_, message, w, l);
}

void MainWindow::OnCommand(int id, int code) {
    if (id == ui::IDC_FILTER) {
        if (code == EN_CHANGE)
            OnFilterChanged();
        return;
    }
    // IDOK and IDCANCEL (the dialog manager's Enter and Escape, taken before it sees them)
    // and controls without a command do nothing.
    if (const ui::TemplateControl* row = ui::FindControl(static_cast<ui::DialogControlId>(id)))
        router_->Run(row->command);
}

LRESULT MainWindow::OnNotify(const NMHDR& header) {
    if (header.idFrom != ui::IDC_DEVICE_LIST)
        return 0;
    switch (header.code) {
        case LVN_GETDISPINFOW:
            list_->FillCell(*reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header)), texts_);
            return 0;
        case NM_CUSTOMDRAW:
            return list_->CustomDraw(
                *reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(&header)));
        case LVN_GETINFOTIPW:
            if (list_->FillTip(*reinterpret_cast<NMLVGETINFOTIPW*>(const_cast<NMHDR*>(&header)),
                               texts_))
                Trace("window shows the tool tip of row " +
                      std::to_string(reinterpret_cast<const NMLVGETINFOTIPW&>(header).iItem));
            return 0;
        case LVN_COLUMNCLICK:
            OnColumnClick(reinterpret_cast<const NMLISTVIEW&>(header).iSubItem);
            return 0;
        case NM_DBLCLK:
            OnDoubleClick();
            return 0;
        case NM_SETFOCUS:
            list_->OnSetFocus();
            Trace("window list has the focus");
            return 0;
        case NM_CLICK:  // also a click on the current row, after the operator typed over Old IP
            OnTargetRow(reinterpret_cast<const NMITEMACTIVATE&>(header).iItem);
            return 0;
        case LVN_ITEMCHANGED: {  // the current row, however it was chosen
            const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
            if ((change.uNewState & LVIS_FOCUSED) && !(change.uOldState & LVIS_FOCUSED) &&
                !list_->Reordering())
                OnTargetRow(change.iItem);
            return 0;
        }
        default:
            return 0;
    }
}

// The top band's menu: the settings.
void MainWindow::OnContextMenu(LPARAM screen_point) {
    POINT point{GET_X_LPARAM(screen_point), GET_Y_LPARAM(screen_point)};
    // The menu needs the screen position and the band test the client one, so both are kept.
    POINT client = point;
    ::ScreenToClient(window_, &client);
    if (client.y >= ScaleFrom96(kDragBandHeight, dpi_))
        return;
    HMENU menu = ::CreatePopupMenu();
    constexpr UINT kSettingsItem = 1;
    ::AppendMenuW(menu, MF_STRING, kSettingsItem, texts_.Text(ui::TextId::kSettingsMenu).c_str());
    const UINT chosen = TrackMenu(menu, point);
    ::DestroyMenu(menu);
    if (chosen == kSettingsItem)
        OnSettings();
}

// A new language applies at once: captions, headers, the filter hint and the status line.
void MainWindow::OnSettings() {
    ui::StoredSettings edited = stored_;
    edited.auto_refresh = refresh_->On();
    if (!EditSettings(window_, texts_, edited))
        return;
    const std::wstring language_before = stored_.language;
    stored_ = edited;
    commands_->Settings() = stored_.web;
    refresh_->SetOn(stored_.auto_refresh);
    ui::StoreSettings(profile_, stored_);
    if (!profile_.Flush())
        SetStatus(texts_.Text(ui::TextId::kSettingsNotSaved));
    if (stored_.language != language_before) {
        const std::wstring& language = stored_.language;
        texts_ = ui::Catalogue(ui::TranslationTable(EffectiveLanguage(language)));
        session_->SetCatalogue(texts_);
        ApplyCaptionsAndFonts();
        ShowListStatus();
    }
}

void MainWindow::OnTargetRow(int row) {
    // Turns away -1 and rows past the end of what the filter shows, since DeviceAt does not check
    // its argument.
    if (row >= 0 && static_cast<size_t>(row) < rows_.ShownCount())
        commands_->OnTargetChanged(DeviceAt(static_cast<size_t>(row)));
}

void MainWindow::OnDoubleClick() {
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ::ScreenToClient(list_->Handle(), &cursor);
    if (const int row = list_->RowAt(cursor); row >= 0)
        router_->Run(ui::RowAction::kOpenWeb, static_cast<size_t>(row));
}

// The selection and the focus stay on their devices, and so does the command target.
void MainWindow::OnColumnClick(int column) {
    if (list_->OnColumnClick(column))
        Trace("window sorts by column " + std::to_string(column));
}

ui::DeviceRef MainWindow::DeviceAt(size_t row) const {
    return ui::RowDevice(rows_, row);
}

void MainWindow::OnClose() {
    // The layout is saved while the window still exists; the WM_DESTROY that follows then finds
    // the work done.
    ShutDown();
    ::DestroyWindow(window_);
}

// Stops the receiver, saves the layout and closes the sockets; a second pass does nothing.
void MainWindow::ShutDown() {
    if (shut_down_)
        return;
    // Set before the work starts, so a call that comes in during it returns at once.
    shut_down_ = true;
    if (window_)
        ::KillTimer(window_, kRefreshTimer);
    session_->ShutDown();
    SaveLayout();
}

void MainWindow::SaveLayout() {
    // Without a window or a list there is nothing to measure, as when creation failed.
    if (!window_ || !list_)
        return;
    // At 96 DPI, as the Linux window stores them at scale 1: a monitor of another DPI
    // scales them back on the next start.
    const RECT client = ClientRect(window_);
    // A column 150 pixels wide at 144 DPI is stored as 100. The client rectangle starts at 0, so
    // its right and bottom are the width and height.
    std::vector<int> widths = list_->ColumnWidths();
    for (int& width : widths) width = ScaleTo96(width, dpi_);
    ui::StoreWindowLayout(profile_, {ScaleTo96(client.right, dpi_), ScaleTo96(client.bottom, dpi_)},
                          ui::IDC_DEVICE_LIST, widths);
    profile_.Flush();
}

HWND MainWindow::Control(int id) const {
    // An identifier without a control gives null.
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

std::wstring MainWindow::ControlText(int id) const {
    HWND control = Control(id);
    // One extra place holds the terminating null. The reported length may be larger than the text,
    // so the string is then cut to the number of characters copied; a failed read gives an empty
    // one.
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(::GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

}  // namespace vorlisk::winapp
