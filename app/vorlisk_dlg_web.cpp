// The window's commands of the device web interface: firmware version, P2P settings, web pages
// and the operator's settings for them.
#include <QDesktopServices>
#include <QUrl>

#include "app/background_task.h"
#include "app/caption_table.h"
#include "app/message_box.h"
#include "app/vorlisk_dlg.h"
#include "core/webapi/device_target.h"
#include "core/webapi/firmware_query.h"
#include "core/webapi/p2p_settings.h"
#include "core/webapi/web_page.h"

namespace {

// The device a query goes to: the first selected row, or none.
std::optional<vorlisk::DeviceTarget> FirstSelectedTarget(const CVorliskDlg& dialog) {
    const std::vector<DeviceListRow> rows = dialog.SelectedRows();
    if (rows.empty())
        return std::nullopt;
    return vorlisk::TargetFromRow(rows.front().ip.toStdWString(),
                                  rows.front().http_port.toStdWString());
}

// Device texts go into the address only after they proved to be an address and a port.
void OpenWebPage(const DeviceListRow& row) {
    const auto address =
        vorlisk::WebPageAddress(row.ip.toStdWString(), row.http_port.toStdWString());
    if (address)
        QDesktopServices::openUrl(QUrl(QString::fromStdString(*address)));
}

}  // namespace

void CVorliskDlg::OnBnClickedFirmwareGet() {
    const auto target = FirstSelectedTarget(*this);
    if (!target)
        return;
    const vorlisk::CHttpClient client(web_settings_.Credentials());
    const std::string encoding = device_encoding_;
    const auto result = RunInBackground(
        this, tr("Reading the firmware version…"),
        [&](TaskControl&) { return vorlisk::QueryFirmwareVersion(client, *target, encoding); });
    SetFirmwareVersionText(QString::fromStdWString(result.version));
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
    const QString password =
        result.password ? QString::fromStdWString(*result.password) : P2pPassword();
    SetP2pFields(QString::fromStdWString(result.user_id), password,
                 QString::fromStdWString(result.server));
}

void CVorliskDlg::OnBnClickedP2pSave() {
    const auto target = FirstSelectedTarget(*this);
    if (!target)
        return;
    const vorlisk::P2pFields fields{P2pUserId().toStdWString(), P2pPassword().toStdWString(),
                                    P2pServer().toStdWString()};
    const QString default_server = web_settings_.default_p2p_server.isEmpty()
                                       ? QString::fromWCharArray(vorlisk::kDefaultP2pServer)
                                       : web_settings_.default_p2p_server;
    const vorlisk::P2pSavePlan plan =
        vorlisk::PlanP2pSave(fields, default_server.toStdWString(), device_encoding_);
    if (plan.refusal != vorlisk::P2pSaveRefusal::kNone) {
        ShowMessage(this, tr("Not saved: ") + vorlisk::DescribeP2pSaveRefusal(plan.refusal),
                    QMessageBox::Warning);
        return;
    }
    SetP2pFields(QString::fromStdWString(plan.shown.user_id),
                 QString::fromStdWString(plan.shown.password),
                 QString::fromStdWString(plan.shown.server));
    const vorlisk::CHttpClient client(web_settings_.Credentials());
    const std::string encoding = device_encoding_;
    const auto result = RunInBackground(this, tr("Saving the P2P settings…"), [&](TaskControl&) {
        return vorlisk::SaveP2pSettings(client, *target, plan, encoding);
    });
    if (result.status == vorlisk::QueryStatus::kRequestTooLong) {
        ShowMessage(this, tr("Not saved: ") + vorlisk::DescribeQueryStatus(result.status),
                    QMessageBox::Warning);
        return;
    }
    ShowMessage(this, Caption(result.saved ? kCaptionP2pSaveOk : kCaptionP2pSaveFail));
}

void CVorliskDlg::OnNMDblclkDeviceList(int row) {
    if (row >= 0)
        OpenWebPage(Row(row));
}

void CVorliskDlg::OnBnClickedOpenWeb() {
    for (const DeviceListRow& row : SelectedRows()) OpenWebPage(row);
}

void CVorliskDlg::OnSettings() {
    CHttpSettingsDialog dialog(web_settings_, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    web_settings_ = dialog.Settings();
    web_settings_.Save();
    device_encoding_ = web_settings_.device_encoding.toStdString();
}
