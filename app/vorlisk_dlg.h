// SPDX-License-Identifier: MIT
#pragma once
// The program's only window: the skinned device dialog that hosts every command. Its controls
// and layout live in vorlisk_dlg.cpp, the command handlers in vorlisk_dlg_commands.cpp; each
// group of members below names the file that holds it.
#include <QDialog>
#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/operator.h"
#include "app/settings_form.h"
#include "core/discovery/device_table.h"
#include "core/discovery/discovery_record.h"
#include "core/discovery/interface_networks.h"
#include "core/discovery/interface_socket_set.h"
#include "core/discovery/reply_queue.h"
#include "core/discovery/reply_receiver.h"
#include "core/discovery/search.h"
#include "core/probe/icmp_probe.h"
#include "ui/auto_refresh.h"
#include "ui/command_router.h"
#include "ui/dialog_template.h"
#include "ui/row_menu.h"
#include "ui/search_session.h"
#include "ui/window_commands.h"
#include "ui/window_view.h"

class CBitButtonVx;
class CColorStatic;
class CFilterEdit;
class CSkinnedCanvas;
class CIpAddressEdit;
class CSortListCtrl;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QSizeGrip;
class QTimer;

// What the window needs from outside; tests give loopback addresses or none at all.
struct DialogEnvironment {
    vorlisk::InterfaceSocketSet::AddressSource local_addresses;  // empty: the machine's own
    vorlisk::DiscoveryTargets targets;
    bool soft_mode = false;  // close request 6024 from another program ends the window
    // "rows=N t=<CLOCK_REALTIME seconds> stall_ms=M" per batch of rows listed; M is the longest
    // the event loop has been kept from a 5 ms timer so far.
    bool print_row_timing = false;
    QString client_config_path = "./config.ini";
    QString profile_path;  // column widths; empty: the user's vorlisk.ini
    // Asks the operator for a package file; empty: the file dialog. Returns "" on Cancel.
    std::function<QString(QWidget* parent)> choose_package_file;
    // Asks where to export the list; a path ending in .json gets JSON, any other CSV. Empty:
    // the save dialog. Returns "" on Cancel.
    std::function<QString(QWidget* parent)> choose_export_file;
    vorlisk::ProbeSystem probe;  // the address check's sockets and local subnets
    // The machine's subnets and gateways per interface; empty: the system's.
    std::function<vorlisk::InterfaceNetworks()> networks;
    // Installs the translators of a language ("en", "zh_CN", empty: the system's); empty:
    // the language stays as it is until the next start.
    std::function<void(const QString& language)> switch_language;
    // The auto refresh's clock; empty: the steady clock. Tests move it by hand.
    std::function<std::chrono::steady_clock::time_point()> refresh_clock;
    // Take the controls' commands and the row menu's entries instead of the router, for tests
    // that see where each click and menu choice goes; empty: the router.
    std::function<void(vorlisk::ui::Command command)> take_command;
    std::function<void(vorlisk::ui::RowAction action, int row)> take_row_action;
};

// A device row as the commands see it.
struct DeviceListRow {
    int row = -1;
    QString ip;         // column 3, device text: untrusted
    QString http_port;  // column 4, device text: untrusted
    uint32_t tag = 0;
};

class CVorliskDlg : public QDialog,
                    public vorlisk::ui::WindowView,
                    public vorlisk::ui::WindowServices,
                    private vorlisk::ui::SearchSession::Window,
                    private vorlisk::ui::AutoRefresh::List,
                    private vorlisk::ui::WindowActions {
    Q_OBJECT

  public:
    static constexpr int WM_CLOSE_REQUEST = 6024;

    explicit CVorliskDlg(DialogEnvironment environment = {}, QWidget* parent = nullptr);
    ~CVorliskDlg() override;

    // What a template row's control runs when clicked: the router's.
    void OnCommand(vorlisk::ui::Command command);
    // Commands of this file's own part.
    void OnSearch();
    void OnModifyIp();
    void OnDeviceListClick(int row);  // the row chosen by click or keyboard, -1 for none
    void OnUseDhcp();
    void OnBnClickedAdd();
    // Takes at most one reply off the queue and lists it.
    void AddDeviceFromQueue();
    // What a receiver notification runs: lists queued replies for at most one slice in one
    // insertion, then lets the window paint (the rest follows on a posted call).
    void TakeReplies();
    // The device list's own commands (vorlisk_dlg_list.cpp).
    void OnCopy();    // the selected rows, tab-separated with a header line
    void OnExport();  // every listed row as CSV or JSON, the filter ignored
    // Writes the list as `format` (csv or json) to `path`; false with the reason shown.
    bool ExportList(const QString& path, const QString& format);
    void OnDeviceListMenu(const QPoint& position);  // position in the list's viewport
    // The row menu's entries for `row` as shown (-1: below the rows: what needs no row).
    void FillDeviceListMenu(QMenu& menu, int row);
    // What the row menu entry `action` does for `row` (-1: beside the rows): the router's.
    void OnRowMenu(vorlisk::ui::RowAction action, int row);
    // New addresses for the selected rows; the list follows the devices to them.
    void OnAssignAddresses();
    vorlisk::InterfaceNetworks Networks() const;
    void OnFilterChanged(const QString& text);
    // "Auto refresh" (auto_refresh.cpp): turned on or off and remembered.
    void SetAutoRefresh(bool on) override;
    bool AutoRefreshOn() const override;
    // True while the last search still sends its requests (see AutoRefresh::Sending).
    bool SearchSending() const { return refresh_->Sending(); }
    // The refresh timer's tick: a refresh search when one is due.
    void OnRefreshTick();
    // The bottom band's line: the outcome of the last command or what the list holds.
    void SetStatus(const QString& text);
    QString StatusText() const;
    // Close request 6024 from another program; ends the window in soft mode only.
    void OnCloseRequest();
    // Window close (window manager, Alt+F4): the shut-down sequence, then the end as a cancel.
    void OnClose();
    // The close button: the shut-down sequence, then the end as OK.
    void OnCloseButton();
    // Stops the receiver, closes the sockets and drops queued replies; a second pass does nothing.
    void ShutDown();
    // The band at the top by which the window is dragged.
    static bool DragBandContains(const QPoint& point);
    // Writes the window's size and the list's column widths to the profile; true when written.
    bool SaveLayout() const;

    // Commands of the web interface (vorlisk_dlg_commands.cpp).
    void OnBnClickedFirmwareGet();
    void OnBnClickedP2pGet();
    void OnBnClickedP2pSave();
    void OnNMDblclkDeviceList(int row);  // row under the double click, -1 for none
    void OnBnClickedOpenWeb();
    void OnSettings();  // the operator's HTTP user, password and default P2P server
    // Shows the window in `language` at once, through DialogEnvironment::switch_language.
    void ApplyLanguage(const QString& language);
    // Commands of the upgrade and the probe (vorlisk_dlg_commands.cpp).
    void OnBnClickedAddFile();
    void OnBnClickedUpgrade();
    void OnBnClickedPing();

    // The window logic's view of this window.
    vorlisk::ModifySettings AddressFields() const override;
    void SetAddressFields(const vorlisk::ModifySettings& fields) override;
    void EnableStaticAddressFields(bool enabled) override;
    std::wstring FieldText(vorlisk::ui::DialogControlId id) const override;
    void SetFieldText(vorlisk::ui::DialogControlId id, const std::wstring& text) override;
    void HideControl(vorlisk::ui::DialogControlId id) override;
    std::vector<vorlisk::ui::DeviceRef> SelectedDevices() const override;
    void ShowFirmware(const std::wstring& mac, const vorlisk::ui::FirmwareCell& cell) override;
    void FollowAddressChanges(std::span<const vorlisk::ui::AddressChange> changes) override;
    void ScrollFirmwareColumnIntoView() override;
    void OpenWebAddress(const std::string& address, std::function<void()> failed) override;
    std::optional<std::wstring> ChoosePackageFile() override;
    bool PostToWindow(const std::wstring& title,
                      const std::vector<vorlisk::ui::ClientMessage>& messages) override;
    vorlisk::ui::WindowCommands& Commands() { return *commands_; }
    vorlisk::ui::DeviceRef DeviceAt(int row) const;  // a shown row

    // For the commands.
    vorlisk::ModifySettings ReadAddressFields() const { return AddressFields(); }
    void WriteAddressFields(const vorlisk::ModifySettings& fields) { SetAddressFields(fields); }
    std::vector<DeviceListRow> SelectedRows() const;  // ascending row order
    DeviceListRow Row(int row) const;
    QString FirmwareVersionText() const;
    void SetFirmwareVersionText(const QString& text);
    QString P2pUserId() const;
    QString P2pPassword() const;
    QString P2pServer() const;
    void SetP2pFields(const QString& user_id, const QString& password, const QString& server);
    QString PackagePath() const;
    void SetPackagePath(const QString& path);
    QWidget* Control(int id) const;  // nullptr for an unknown identifier
    CSortListCtrl* DeviceList() const { return device_list_; }
    QScrollArea* ContentArea() const { return content_area_; }
    QSizeGrip* SizeGrip() const { return size_grip_; }
    const DialogEnvironment& Environment() const { return environment_; }

    // For tests and the hand-over from the receiver thread.
    vorlisk::ReplyQueue& Replies() { return session_->Replies(); }
    // What the last search has listed so far (an auto refresh's rows follow it later).
    const vorlisk::DeviceTable& SearchTable() const { return session_->Table(); }
    bool ShutDownDone() const { return shut_down_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool nativeEvent(const QByteArray& event_type, void* message, qintptr* result) override;
    void reject() override;  // Escape does nothing
    void accept() override;  // Enter searches

  private:
    void CreateContentArea();
    void CreateControls();
    void LayOutContent(const QSize& content_size);
    void SizeToProfile();
    void SetCaptions();
    // Captions, headers, hints and the status line in the current language.
    void Retranslate();
    void SetUpDeviceList();
    void ConnectHandlers();
    // The search session's window (search_session.cpp).
    void Post(std::function<void()> call) override;
    std::chrono::steady_clock::time_point Now() const override;
    void RowsArrived(std::span<const vorlisk::ListedDevice* const> devices) override;
    void RowsChanged(std::span<const size_t> arrivals) override;
    void ListChanged(const std::wstring& status) override;
    void TellListFull(const std::wstring& message) override;
    void ShowListStatus();
    // The auto refresh's list (auto_refresh.cpp).
    void AppendFollowed(std::span<const vorlisk::ListedDevice* const> devices) override;
    void ReorderFollowed(const std::function<void()>& change) override;
    void RedrawFollowed(std::span<const size_t> arrivals) override;
    void EmptyList() override;
    void ShowStatus(const std::wstring& text) override;
    void SendSearchRequests(std::function<void()> sent) override;
    bool CommandRunning() const override;
    // What only this window can do, for the router (command_router.cpp).
    void Search() override { OnSearch(); }
    void Close() override { OnCloseButton(); }
    void ClearFilter() override;
    void CopyToClipboard(const std::wstring& text) override;
    void SaveList() override { OnExport(); }
    std::vector<size_t> SelectedRowNumbers() const override;
    void SelectOnly(size_t row) override;
    std::unique_ptr<vorlisk::ui::AssignForm> NewAssignForm() override;
    std::unique_ptr<vorlisk::ui::AsTheyComeForm> NewAsTheyComeForm() override;
    void SetUpAutoRefresh();
    // Starts or stops the refresh as the settings say.
    void ApplyAutoRefresh();
    std::chrono::steady_clock::time_point RefreshNow() const;
    void PrintRowTiming() const;
    void WatchEventLoop();
    void ListenForWindowMessages();
    template <typename Widget>
    Widget* Add(int id, Widget* widget);

    DialogEnvironment environment_;
    vorlisk::ui::StoredSettings settings_;
    std::string device_encoding_;
    CQtOperator operator_;
    // The sockets, queue, receiver and device table; made once the list exists.
    std::unique_ptr<vorlisk::ui::SearchSession> session_;
    bool shut_down_ = false;
    std::optional<QPoint> drag_offset_;
    uint32_t message_atom_ = 0;  // X11 type of window messages; 0 off X11
    QElapsedTimer loop_clock_;   // with print_row_timing: since the last 5 ms tick
    qint64 longest_stall_ms_ = 0;

    std::unique_ptr<vorlisk::ui::WindowCommands> commands_;
    std::unique_ptr<vorlisk::ui::CommandRouter> router_;
    std::unique_ptr<vorlisk::ui::AutoRefresh> refresh_;
    QTimer* refresh_timer_ = nullptr;
    bool following_rows_moved_ = false;  // a refresh moves rows: the target stays as it is

    QHash<int, QWidget*> controls_;
    QScrollArea* content_area_ = nullptr;
    CSkinnedCanvas* canvas_ = nullptr;  // parent of every control but the close button
    QSizeGrip* size_grip_ = nullptr;
    std::vector<std::pair<QWidget*, const vorlisk::ui::TemplateControl*>> placed_controls_;
    CSortListCtrl* device_list_ = nullptr;
    CIpAddressEdit* old_ip_ = nullptr;
    CIpAddressEdit* new_ip_ = nullptr;
    CIpAddressEdit* subnet_mask_ = nullptr;
    CIpAddressEdit* gateway_ = nullptr;
    CIpAddressEdit* dns_ = nullptr;
    QCheckBox* use_dhcp_ = nullptr;
    CBitButtonVx* close_button_ = nullptr;
    CColorStatic* title_ = nullptr;
    CFilterEdit* filter_ = nullptr;
    QLabel* status_ = nullptr;
    QLineEdit* package_path_ = nullptr;
    QLineEdit* firmware_version_ = nullptr;
    QLineEdit* p2p_user_id_ = nullptr;
    QLineEdit* p2p_password_ = nullptr;
    QLineEdit* p2p_server_ = nullptr;
};
