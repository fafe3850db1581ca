// SPDX-License-Identifier: MIT
// The window's commands of the device web interface: firmware version, P2P settings, web pages
// and the operator's settings for them.
#include <QDesktopServices>
#include <QUrl>

#include "app/background_task.h"
#include "app/message_box.h"
#include "app/qt_ui.h"
#include "app/vorlisk_dlg.h"
#include "core/webapi/device_target.h"
#include "core/webapi/firmware_query.h"
#include "core/webapi/p2p_settings.h"
#include "core/webapi/web_page.h"

namespace {

// The device a query goes to: the first selected row, or none.
std::optional<vorlisk::DeviceTarget> FirstSelectedTarget(const CVorliskDlg& dialog) {
    // Rows come back by value, so the reference to the first one stays good until the return.
    const std::vector<DeviceListRow> rows = dialog.SelectedRows();
    if (rows.empty())
        return std::nullopt;
    return vorlisk::TargetFromRow(rows.front().ip.toStdWString(),
                                  rows.front().http_port.toStdWString());
}

// Device texts go into the address only after they proved to be an address and a port.
// Returns what the status line says when the page could not be opened, or nothing.
QString OpenWebPage(const DeviceListRow& row) {
    const auto address =
        vorlisk::WebPageAddress(row.ip.toStdWString(), row.http_port.toStdWString());
    if (!address)
        return CVorliskDlg::tr("No web page: the row's address or port is not usable");
    // A true result means only that the desktop took the address, not that the page loaded.
    if (!QDesktopServices::openUrl(QUrl(QString::fromStdString(*address))))
        return CVorliskDlg::tr("The web page %1 could not be opened (no browser?)")
            .arg(QString::fromStdString(*address));
    // Empty stands for success; both callers test for it before they touch the status line.
    return {};
}

// "what of 10.0.0.5: outcome" for the status line.
QString Outcome(const QString& what, const vorlisk::DeviceTarget& target,
                vorlisk::QueryStatus status) {
    const QString host = QString::fromStdString(target.host);
    if (status == vorlisk::QueryStatus::kOk)
        return CVorliskDlg::tr("%1 of %2 read").arg(what, host);
    // One arg() call fills all three places at once, so a percent sign inside a device's text is
    // not taken for a place marker.
    return CVorliskDlg::tr("%1 of %2 not read: %3")
        .arg(what, host, QString::fromUtf8(vorlisk::DescribeQueryStatus(status)));
}

}  // namespace

// Asks only the first selected row, even when several are selected. The version field is set
// whatever the status, so after a failed read it shows what the result holds, not the previous
// device's version.
void CVorliskDlg::OnBnClickedFirmwareGet() {
    const auto target = FirstSelectedTarget(*this);
    if (!target)
        return;
    const vorlisk::CHttpClient client(web_settings_.Credentials());
    // The task reads this copy and not the member, which OnSettings rewrites.
    const std::string encoding = device_encoding_;
    const auto result = RunInBackground(
        this, tr("Reading the firmware version…"),
        [&](TaskControl&) { return vorlisk::QueryFirmwareVersion(client, *target, encoding); });
    SetFirmwareVersionText(QString::fromStdWString(result.version));
    SetStatus(Outcome(tr("Firmware version"), *target, result.status));
}

void CVorliskDlg::OnBnClickedP2pGet() {
    const auto target = FirstSelectedTarget(*this);
    if (!target)
        return;
    const vorlisk::CHttpClient client(web_settings_.Credentials());
    const std::string encoding = device_encoding_;
    const auto result = RunInBackground(this, tr("Reading the P2P settings…"), [&](TaskControl&) {
        return vorlisk::ReadP2pSettings(client, *target, encoding);
    });
    // A reply without a password keeps what the field shows now; SetP2pFields writes all three
    // fields together and would otherwise wipe it.
    const QString password =
        result.password ? QString::fromStdWString(*result.password) : P2pPassword();
    SetP2pFields(QString::fromStdWString(result.user_id), password,
                 QString::fromStdWString(result.server));
    // Two reads, one status: a failed ID read is reported first, otherwise the server read
    // decides. With the ID kOk and the server not, the line names the server's failure; "read"
    // appears only when both are kOk.
    SetStatus(Outcome(
        tr("P2P settings"), *target,
        result.id_status != vorlisk::QueryStatus::kOk ? result.id_status : result.server_status));
}

// Plans the save before any contact with the device, so a refused plan leaves both the fields and
// the device as they were.
void CVorliskDlg::OnBnClickedP2pSave() {
    const auto target = FirstSelectedTarget(*this);
    if (!target)
        return;
    const vorlisk::P2pFields fields{P2pUserId().toStdWString(), P2pPassword().toStdWString(),
                                    P2pServer().toStdWString()};
    // The operator's own default server wins; the built-in one stands in only while that setting
    // is empty.
    const QString default_server = web_settings_.default_p2p_server.isEmpty()
                                       ? QString::fromWCharArray(vorlisk::kDefaultP2pServer)
                                       : web_settings_.default_p2p_server;
    const vorlisk::P2pSavePlan plan =
        vorlisk::PlanP2pSave(fields, default_server.toStdWString(), device_encoding_);
    if (plan.refusal != vorlisk::P2pSaveRefusal::kNone) {
        ShowMessage(
            this,
            tr("Not saved: ") + TranslateCoreText(vorlisk::DescribeP2pSaveRefusal(plan.refusal)),
            QMessageBox::Warning);
        return;
    }
    // The fields take the plan's values before the request goes out, so they show what was sent
    // even if the save fails.
    SetP2pFields(QString::fromStdWString(plan.shown.user_id),
                 QString::fromStdWString(plan.shown.password),
                 QString::fromStdWString(plan.shown.server));
    const vorlisk::CHttpClient client(web_settings_.Credentials());
    const std::string encoding = device_encoding_;
    const auto result = RunInBackground(this, tr("Saving the P2P settings…"), [&](TaskControl&) {
        return vorlisk::SaveP2pSettings(client, *target, plan, encoding);
    });
    // This outcome gets its own warning and returns early, as the general failure text would not
    // tell the operator that the values are too long. The fields keep the planned values.
    if (result.status == vorlisk::QueryStatus::kRequestTooLong) {
        ShowMessage(
            this,
            tr("Not saved: ") + TranslateCoreText(vorlisk::DescribeQueryStatus(result.status)),
            QMessageBox::Warning);
        return;
    }
    SetStatus(QStringLiteral("%1: %2").arg(
        QString::fromStdString(target->host),
        Tr(result.saved ? vorlisk::ui::TextId::kP2pSaveOk : vorlisk::ui::TextId::kP2pSaveFail)));
    ShowMessage(this, Tr(result.saved ? vorlisk::ui::TextId::kP2pSaveOk
                                      : vorlisk::ui::TextId::kP2pSaveFail));
}

// A negative row means the double click hit no row, and Row() must not be asked for it.
void CVorliskDlg::OnNMDblclkDeviceList(int row) {
    if (row < 0)
        return;
    if (const QString failure = OpenWebPage(Row(row)); !failure.isEmpty())
        SetStatus(failure);
}

// Opens one page for each selected row; a row that fails does not stop the others. The status line
// holds one text, so if the first and third of three rows fail, the third's is left standing.
void CVorliskDlg::OnBnClickedOpenWeb() {
    for (const DeviceListRow& row : SelectedRows())
        if (const QString failure = OpenWebPage(row); !failure.isEmpty())
            SetStatus(failure);
}

void CVorliskDlg::OnSettings() {
    CHttpSettingsDialog dialog(web_settings_, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Taken over before saving, so the new settings apply in this window even when the file cannot
    // be written.
    web_settings_ = dialog.Settings();
    if (!web_settings_.Save())
        SetStatus(
            tr("The settings were not saved (the settings file is not "
               "writable); they hold until the window closes"));
    // The encoding is kept as a second copy for the queries and must follow every accepted change,
    // saved or not. The credentials need no such step, because each command builds its client from
    // web_settings_.
    device_encoding_ = web_settings_.device_encoding.toStdString();
}
