// SPDX-License-Identifier: MIT
// The commands of the device web interface: firmware version, P2P settings and web pages.
#include <windows.h>

#include <shellapi.h>

#include "core/discovery/device_row.h"
#include "core/platform/text_codec.h"
#include "core/webapi/device_target.h"
#include "core/webapi/firmware_query.h"
#include "core/webapi/p2p_settings.h"
#include "core/webapi/web_page.h"
#include "winapp/busy_work.h"
#include "winapp/main_window.h"
#include "winapp/operator.h"

namespace vorlisk::winapp {
namespace {

// "what of 10.0.0.5: outcome" for the status line.
std::wstring Outcome(const std::wstring& what, const DeviceTarget& target, QueryStatus status) {
    const std::wstring host = FromUtf8(target.host);
    if (status == QueryStatus::kOk)
        return what + L" of " + host + L" read";
    return what + L" of " + host + L" not read: " + FromUtf8(DescribeQueryStatus(status));
}

}  // namespace

// Takes the topmost selected row, since SelectedRows lists the shown rows from the top. With
// several rows selected the others are ignored, and with none the result is nullopt, on which the
// handlers below return without a message.
std::optional<DeviceTarget> MainWindow::FirstSelectedTarget() const {
    const std::vector<size_t> selected = list_->SelectedRows();
    if (selected.empty())
        return std::nullopt;
    // A row number is a place in the shown list, not a device's identity, so it is turned into the
    // device's texts at once, before a sort or a filter can move the rows.
    const auto& texts = rows_.Shown(selected.front()).row.texts;
    return TargetFromRow(texts[kColumnIp], texts[kColumnHttpPort]);
}

void MainWindow::OnBnClickedFirmwareGet() {
    const auto target = FirstSelectedTarget();
    if (!target)
        return;
    // The client and the encoding are read from the settings first and lent to the lambda by
    // reference; they last until RunBusy has handed back its result.
    const CHttpClient client(web_settings_.Credentials());
    const std::string encoding = web_settings_.Encoding();
    const auto result = RunBusy(window_, L"Reading the firmware version\u2026", [&](BusyControl&) {
        return QueryFirmwareVersion(client, *target, encoding);
    });
    ::SetWindowTextW(Control(kIdFirmwareVersion), result.version.c_str());
    SetStatus(Outcome(L"Firmware version", *target, result.status));
}

void MainWindow::OnBnClickedP2pGet() {
    const auto target = FirstSelectedTarget();
    if (!target)
        return;
    const CHttpClient client(web_settings_.Credentials());
    const std::string encoding = web_settings_.Encoding();
    const auto result = RunBusy(window_, L"Reading the P2P settings\u2026", [&](BusyControl&) {
        return ReadP2pSettings(client, *target, encoding);
    });
    ::SetWindowTextW(Control(kIdP2pUserId), result.user_id.c_str());
    // The password is optional in the result: without one the field keeps what it showed, while
    // the user ID and the server are overwritten whatever their status.
    if (result.password)
        ::SetWindowTextW(Control(kIdP2pPassword), result.password->c_str());
    ::SetWindowTextW(Control(kIdP2pServer), result.server.c_str());
    // Two statuses share one status line, and the user ID's failure goes first. If only the server
    // failed, its status is shown; if both failed, only the user ID's is.
    SetStatus(Outcome(L"P2P settings", *target,
                      result.id_status != QueryStatus::kOk ? result.id_status
                                                           : result.server_status));
}

// The fields are checked and planned before a request is made, so a refusal leaves both the device
// and the fields as they were.
void MainWindow::OnBnClickedP2pSave() {
    const auto target = FirstSelectedTarget();
    if (!target)
        return;
    const P2pFields fields{ControlText(kIdP2pUserId), ControlText(kIdP2pPassword),
                           ControlText(kIdP2pServer)};
    // The default server from the settings goes before the built-in one, which is used only when
    // the setting is empty.
    const std::wstring default_server = web_settings_.default_p2p_server.empty()
                                            ? std::wstring(kDefaultP2pServer)
                                            : web_settings_.default_p2p_server;
    const P2pSavePlan plan = PlanP2pSave(fields, default_server, web_settings_.Encoding());
    if (plan.refusal != P2pSaveRefusal::kNone) {
        Tell(window_, L"Not saved: " + FromUtf8(DescribeP2pSaveRefusal(plan.refusal)),
             Tone::kWarning);
        return;
    }
    ::SetWindowTextW(Control(kIdP2pUserId), plan.shown.user_id.c_str());
    ::SetWindowTextW(Control(kIdP2pPassword), plan.shown.password.c_str());
    ::SetWindowTextW(Control(kIdP2pServer), plan.shown.server.c_str());
    // By now the fields show the plan's values, the ones about to be sent. They stay there even
    // when the save then fails.
    const CHttpClient client(web_settings_.Credentials());
    const std::string encoding = web_settings_.Encoding();
    const auto result = RunBusy(window_, L"Saving the P2P settings\u2026", [&](BusyControl&) {
        return SaveP2pSettings(client, *target, plan, encoding);
    });
    // This outcome has its own explanation, so it ends here; any other failure gets the general
    // "save fail" caption below.
    if (result.status == QueryStatus::kRequestTooLong) {
        Tell(window_, L"Not saved: " + FromUtf8(DescribeQueryStatus(result.status)),
             Tone::kWarning);
        return;
    }
    // Binding a reference is enough: Caption returns an element of a table that lasts as long as
    // the program.
    const std::wstring& outcome =
        Caption(result.saved ? kCaptionP2pSaveOk : kCaptionP2pSaveFail, language_);
    SetStatus(FromUtf8(target->host) + L": " + outcome);
    Tell(window_, outcome);
}

// Device texts go into the address only after they proved to be an address and a port.
void MainWindow::OpenWebPage(size_t row) {
    const auto& texts = rows_.Shown(row).row.texts;
    const auto address = WebPageAddress(texts[kColumnIp], texts[kColumnHttpPort]);
    if (!address) {
        SetStatus(L"No web page: the row's address or port is not usable");
        return;
    }
    ::ShellExecuteW(nullptr, nullptr, FromUtf8(*address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// The row comes from where the pointer is now, turned from screen into list coordinates, because
// RowAt expects the latter.
void MainWindow::OnNMDblclkDeviceList() {
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ::ScreenToClient(list_->Handle(), &cursor);
    const int row = list_->RowAt(cursor);
    // A double click on the empty space below the rows gives -1, which must not reach the cast to
    // size_t.
    if (row >= 0)
        OpenWebPage(static_cast<size_t>(row));
}

void MainWindow::OnBnClickedOpenWeb() {
    // Opens one page for each selected row. A row without a usable address only sets the status
    // line, and the loop goes on with the next.
    for (size_t row : list_->SelectedRows()) OpenWebPage(row);
}

}  // namespace vorlisk::winapp
