// SPDX-License-Identifier: MIT
#pragma once
// The program's only window on Windows' own controls: built from the template rows, skinned,
// resizable, scaled to its monitor's DPI. Its commands live in command_*.cpp, painting in
// skin.cpp, the device list in device_list_view.cpp.
#include <windows.h>

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/discovery/device_table.h"
#include "core/discovery/discovery_record.h"
#include "core/discovery/interface_socket_set.h"
#include "core/discovery/reply_queue.h"
#include "core/discovery/reply_receiver.h"
#include "core/webapi/device_target.h"
#include "winapp/device_list_view.h"
#include "winapp/logic/captions.h"
#include "winapp/logic/device_rows.h"
#include "winapp/logic/template_rows.h"
#include "winapp/profile.h"
#include "winapp/web_settings.h"
#include "winapp/skin.h"
#include "winapp/win32_handles.h"

namespace vorlisk::winapp {

constexpr UINT kDeviceReplyMessage = WM_USER + 1;     // the receiver announces replies
constexpr UINT kCloseRequestMessage = WM_USER + 5000;  // 6024, honoured with -Soft only

struct WindowOptions {
    bool soft_mode = false;
    std::wstring client_config_path = L".\\config.ini";
    std::wstring profile_path;  // empty: %APPDATA%\Vorlisk\vorlisk.ini
    InterfaceSocketSet::AddressSource local_addresses;  // empty: the machine's own
};

class MainWindow {
  public:
    explicit MainWindow(WindowOptions options);
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;
    ~MainWindow();

    // Creates and shows the window; false when the system refused.
    bool Create(HINSTANCE instance);
    HWND Handle() const { return window_; }
    // The message loop with the dialog manager's keyboard (Tab, Enter, Escape); returns when
    // the window has ended.
    int Run();

    // Commands (command_*.cpp).
    void OnSearch();
    void TakeReplies();
    // The receiver's side of the hand-over: queue replies, then announce them (bench, tests).
    ReplyQueue& Replies() { return replies_; }
    void AnnounceReply();
    size_t ListedCount() const { return rows_.ListedCount(); }
    size_t ShownCount() const { return rows_.ShownCount(); }
    // A click on a column header.
    void OnColumnClick(int column) { list_->OnColumnClick(column); }
    HWND Control(int id) const;
    void OnDeviceListClick(int row);
    void OnModifyIp();
    void OnBnClickedAdd();
    void OnBnClickedFirmwareGet();
    void OnBnClickedP2pGet();
    void OnBnClickedP2pSave();
    void OnNMDblclkDeviceList();
    void OnBnClickedOpenWeb();
    void OnBnClickedAddFile();
    void OnBnClickedUpgrade();
    void OnBnClickedPing();
    void OnCopy();
    void OnExport();
    void OnSettings();
    // Writes every listed row to `path`: JSON for a name ending in .json, else CSV.
    bool ExportList(const std::wstring& path);

  private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT OnMessage(UINT message, WPARAM w, LPARAM l);
    void OnCreate();
    void CreateControls();
    HWND CreateControl(const TemplateRow& row) const;
    void RecreateAddressControls();
    PixelSize Extra() const;
    void ApplyCaptionsAndFonts();
    void LayOut();
    void OnDpiChanged(int dpi, const RECT& suggested);
    void OnCommand(int id, int code);
    LRESULT OnNotify(const NMHDR& header);
    LRESULT OnControlColour(HDC dc, HWND control);
    void OnLeftButtonDown(LPARAM point);
    LRESULT OnHitTest(LPARAM screen_point);
    void OnContextMenu(LPARAM screen_point);
    void OnUseDhcp();
    void OnFilterChanged();
    std::optional<DeviceTarget> FirstSelectedTarget() const;
    void OpenWebPage(size_t row);
    bool TranslateShortcut(MSG& message);
    void OnClose();
    void ShutDown();
    void SaveLayout();

    void ListReply(const DeviceReply& reply);
    void FlushListedRows();
    void ShowListStatus();
    void SetStatus(const std::wstring& text);
    std::wstring ControlText(int id) const;
    ModifySettings ReadAddressFields() const;
    void WriteAddressFields(const ModifySettings& fields);
    std::vector<size_t> SelectedRows() const;

    WindowOptions options_;
    Profile profile_;
    WebSettings web_settings_;
    Language language_;
    // The chosen package in the system's 8-bit form: the upload's only source of the path.
    std::string package_path_;
    HWND window_ = nullptr;
    int dpi_ = 96;
    bool shut_down_ = false;
    std::map<int, HWND> controls_;
    std::vector<std::pair<HWND, const TemplateRow*>> placed_;  // template order
    SkinFonts fonts_;
    std::unique_ptr<DeviceListView> list_;
    std::unique_ptr<CloseButton> close_button_;

    InterfaceSocketSet sockets_;
    ReplyQueue replies_;
    std::unique_ptr<ReplyReceiver> receiver_;
    DeviceTable table_;
    DeviceRows rows_;
    size_t rows_handed_to_list_ = 0;
    std::vector<size_t> conflicted_rows_;
    bool list_changed_ = false;
    std::atomic<bool> replies_announced_{false};
};

}  // namespace vorlisk::winapp
