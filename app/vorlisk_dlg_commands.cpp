// SPDX-License-Identifier: MIT
// The window's command handlers, under the names the dialog's messages have always had: each
// hands its command to the router, which runs it in the window logic.
#include "app/qt_ui.h"
#include "app/vorlisk_dlg.h"
#include "controls/sort_list_ctrl.h"

using namespace vorlisk::ui;

void CVorliskDlg::OnDeviceListClick(int row) {
    if (following_rows_moved_ || row < 0 || row >= device_list_->rowCount())
        return;
    commands_->OnTargetChanged(DeviceAt(row));
}

void CVorliskDlg::OnUseDhcp() {
    router_->Run(Command::kUseDhcp);
}

void CVorliskDlg::OnModifyIp() {
    router_->Run(Command::kModifyIp);
}

void CVorliskDlg::OnBnClickedPing() {
    router_->Run(Command::kPing);
}

vorlisk::InterfaceNetworks CVorliskDlg::Networks() const {
    return environment_.networks ? environment_.networks() : vorlisk::InterfaceNetworks::Current();
}

void CVorliskDlg::OnAssignAddresses() {
    router_->AssignAddresses();
}

void CVorliskDlg::OnBnClickedFirmwareGet() {
    router_->Run(Command::kFirmwareGet);
}

void CVorliskDlg::OnBnClickedP2pGet() {
    router_->Run(Command::kP2pGet);
}

void CVorliskDlg::OnBnClickedP2pSave() {
    router_->Run(Command::kP2pSave);
}

void CVorliskDlg::OnNMDblclkDeviceList(int row) {
    OnRowMenu(RowAction::kOpenWeb, row);
}

void CVorliskDlg::OnBnClickedOpenWeb() {
    router_->Run(Command::kOpenWeb);
}

void CVorliskDlg::OnBnClickedAdd() {
    router_->Run(Command::kAdd);
}

void CVorliskDlg::OnBnClickedAddFile() {
    router_->Run(Command::kAddFile);
}

void CVorliskDlg::OnBnClickedUpgrade() {
    router_->Run(Command::kUpgrade);
}

void CVorliskDlg::ApplyLanguage(const QString& language) {
    if (!environment_.switch_language)
        return;
    environment_.switch_language(language);
    Retranslate();
}

void CVorliskDlg::OnSettings() {
    CHttpSettingsDialog dialog(settings_, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::wstring language_before = settings_.language;
    settings_ = dialog.Settings();
    if (settings_.language != language_before)
        ApplyLanguage(QString::fromStdWString(settings_.language));
    if (!SaveWindowSettings(settings_))
        SetStatus(Tr(TextId::kSettingsNotSaved));
    device_encoding_ = settings_.web.device_encoding;
    commands_->Settings() = settings_.web;
    ApplyAutoRefresh();
}
