// SPDX-License-Identifier: MIT
#pragma once
// The program's only window on Windows' own controls: built from the shared template rows,
// skinned, resizable, scaled to its monitor's DPI. Its commands are the shared window logic's
// (ui::WindowCommands), which reach the controls through this window as their view
// (window_view.cpp), the system through it as their services (window_services.cpp) and the
// operator through it (operator.cpp). The search is the shared search session's, which this
// window serves (search_session.cpp); the list is device_list_view.cpp over the shared device
// rows, its row menu, export and copy in command_export.cpp, painting in skin.cpp.
#include <windows.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/discovery/interface_socket_set.h"
#include "ui/auto_refresh.h"
#include "ui/command_router.h"
#include "ui/device_rows.h"
#include "ui/dialog_template.h"
#include "ui/operator.h"
#include "ui/row_menu.h"
#include "ui/search_session.h"
#include "ui/texts.h"
#include "ui/window_commands.h"
#include "ui/window_keys.h"
#include "ui/window_view.h"
#include "winapp/collation.h"
#include "winapp/device_list_view.h"
#include "winapp/profile.h"
#include "winapp/skin.h"
#include "winapp/win32_handles.h"

namespace vorlisk::winapp {

constexpr UINT kPostedCallMessage = WM_USER + 1;       // calls posted to the window's thread
constexpr UINT kCloseRequestMessage = WM_USER + 5000;  // 6024, honoured with -Soft only
constexpr UINT_PTR kRefreshTimer = 1;                  // the auto refresh's tick

struct WindowOptions {
    bool soft_mode = false;
    std::string client_config_path = "./config.ini";
    std::wstring profile_path;                          // empty: %APPDATA%\Vorlisk\vorlisk.ini
    InterfaceSocketSet::AddressSource local_addresses;  // empty: the machine's own
};

// Whether `setting` ("", "en", "zh_CN") means Chinese here, the system's language for "".
bool IsChinese(const std::wstring& setting);

class MainWindow : public ui::WindowView,
                   public ui::WindowServices,
                   public ui::Operator,
                   private ui::SearchSession::Window,
                   private ui::AutoRefresh::List,
                   private ui::WindowActions {
  public:
    explicit MainWindow(WindowOptions options);
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;
    ~MainWindow() override;

    // Creates and shows the window; false when the system refused.
    bool Create(HINSTANCE instance);
    HWND Handle() const { return window_; }
    // The message loop with the dialog manager's keyboard (Tab, Enter, Escape); returns when
    // the window has ended.
    int Run();

    // The search and the list (search_session.cpp).
    void OnSearch();
    // The receiver's side of the hand-over: queue replies, then have them listed (bench).
    ReplyQueue& Replies() { return session_->Replies(); }
    void ListQueuedReplies();
    size_t ListedCount() const { return rows_.ListedCount(); }
    size_t ShownCount() const { return rows_.ShownCount(); }
    void OnColumnClick(int column);
    // "Auto refresh" (auto_refresh.cpp): turned on or off and remembered.
    void SetAutoRefresh(bool on) override;
    bool AutoRefreshOn() const override;
    HWND Control(int id) const;
    // The list's own commands (command_export.cpp).
    void OnExport();
    // Writes every listed row to `path`: JSON for a name ending in .json, else CSV.
    bool ExportList(const std::wstring& path);

    // ui::WindowView (window_view.cpp).
    ModifySettings AddressFields() const override;
    void SetAddressFields(const ModifySettings& fields) override;
    void EnableStaticAddressFields(bool enabled) override;
    std::wstring FieldText(ui::DialogControlId id) const override;
    void SetFieldText(ui::DialogControlId id, const std::wstring& text) override;
    void HideControl(ui::DialogControlId id) override;
    std::vector<ui::DeviceRef> SelectedDevices() const override;
    void ShowFirmware(const std::wstring& mac, const ui::FirmwareCell& cell) override;
    void FollowAddressChanges(std::span<const ui::AddressChange> changes) override;
    // ui::WindowServices (window_services.cpp).
    void ScrollFirmwareColumnIntoView() override;
    void OpenWebAddress(const std::string& address, std::function<void()> failed) override;
    std::optional<std::wstring> ChoosePackageFile() override;
    bool PostToWindow(const std::wstring& title,
                      const std::vector<ui::ClientMessage>& messages) override;
    // The hand-off's window title from the client's config.ini (window_services.cpp).
    std::wstring ClientWindowTitle() const;
    // ui::Operator (operator.cpp).
    void Tell(const std::wstring& text, ui::Icon icon) override;
    bool Confirm(const std::wstring& text, ui::Icon icon) override;
    void SetStatus(const std::wstring& text) override;
    void RunBusy(const std::wstring& label, const ui::BusyOptions& options,
                 ui::TaskControl& control, const std::function<void()>& work) override;
    // The operator's and the search session's (search_session.cpp).
    void Post(std::function<void()> call) override;

  private:
    // ui::SearchSession::Window (search_session.cpp).
    std::chrono::steady_clock::time_point Now() const override;
    void RowsArrived(std::span<const ListedDevice* const> devices) override;
    void RowsChanged(std::span<const size_t> arrivals) override;
    void ListChanged(const std::wstring& status) override;
    void TellListFull(const std::wstring& message) override;
    void RunPostedCalls();
    // The auto refresh's list (auto_refresh.cpp).
    void AppendFollowed(std::span<const ListedDevice* const> devices) override;
    void ReorderFollowed(const std::function<void()>& change) override;
    void RedrawFollowed(std::span<const size_t> arrivals) override;
    void EmptyList() override;
    void ShowStatus(const std::wstring& text) override { SetStatus(text); }
    void SendSearchRequests(std::function<void()> sent) override;
    bool CommandRunning() const override;
    // What only this window can do, for the router (command_router.cpp).
    void Search() override { OnSearch(); }
    void Close() override { OnClose(); }
    void ClearFilter() override;
    void CopyToClipboard(const std::wstring& text) override;
    void SaveList() override { OnExport(); }
    std::vector<size_t> SelectedRowNumbers() const override;
    void SelectOnly(size_t row) override;
    std::unique_ptr<ui::AssignForm> NewAssignForm() override;
    std::unique_ptr<ui::AsTheyComeForm> NewAsTheyComeForm() override;
    void SetUpAutoRefresh();
    // The popup menu `menu` at `point`, with no refresh while it is open; the chosen item.
    UINT TrackMenu(HMENU menu, POINT point);

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT OnMessage(UINT message, WPARAM w, LPARAM l);
    void OnCreate();
    void CreateControls();
    HWND CreateControl(const ui::TemplateControl& row) const;
    void RecreateAddressControls();
    ui::Size Extra() const;
    void ApplyCaptionsAndFonts();
    void LayOut();
    void OnDpiChanged(int dpi, const RECT& suggested);
    void OnCommand(int id, int code);
    LRESULT OnNotify(const NMHDR& header);
    LRESULT OnControlColour(HDC dc, HWND control);
    void OnLeftButtonDown(LPARAM point);
    LRESULT OnHitTest(LPARAM screen_point);
    void OnContextMenu(LPARAM screen_point);
    void OnDeviceListMenu(POINT screen_point);
    void OnSettings();
    void OnFilterChanged();
    void OnTargetRow(int row);
    void OnDoubleClick();
    bool TranslateShortcut(MSG& message);
    bool TranslateWindowKey(const MSG& message);
    void OnClose();
    void ShutDown();
    void SaveLayout();

    void ShowListStatus();
    std::wstring ControlText(int id) const;
    ui::DeviceRef DeviceAt(size_t row) const;

    WindowOptions options_;
    IniProfile profile_;
    ui::StoredSettings stored_;
    ui::Catalogue texts_;
    HWND window_ = nullptr;
    int dpi_ = 96;
    bool shut_down_ = false;
    std::map<int, HWND> controls_;
    std::vector<std::pair<HWND, const ui::TemplateControl*>> placed_;  // template order
    SkinFonts fonts_;
    Backdrop backdrop_;
    std::unique_ptr<DeviceListView> list_;
    std::unique_ptr<CloseButton> close_button_;

    WindowsCollation collation_;
    ui::DeviceRows rows_{collation_};
    std::unique_ptr<ui::SearchSession> session_;
    std::mutex posted_mutex_;
    std::vector<std::function<void()>> posted_;  // run by kPostedCallMessage, in order
    std::unique_ptr<ui::WindowCommands> commands_;
    std::unique_ptr<ui::CommandRouter> router_;
    std::unique_ptr<ui::AutoRefresh> refresh_;
    bool menu_open_ = false;
};

}  // namespace vorlisk::winapp
