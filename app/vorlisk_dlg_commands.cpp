// SPDX-License-Identifier: MIT
// The window's command handlers: each hands its command to the window logic, which reads this
// window's fields and asks the operator through it.
#include "app/as_they_come_dialog.h"
#include "app/assign_dialog.h"
#include "app/qt_ui.h"
#include "app/vorlisk_dlg.h"
#include "controls/sort_list_ctrl.h"

using namespace vorlisk::ui;

// Turns button presses, row clicks and menu choices into calls on commands_, with list rows turned
// into device data first, so that the logic behind it needs no row numbers. The two handlers that
// open an assignment form start a new search when their command returns true. OnSettings spreads
// accepted settings to the language, the device encoding, commands_ and the auto refresh. A row
// click is dropped while following_rows_moved_ is set, or when the row lies outside the list.
void CVorliskDlg::OnDeviceListClick(int row) {
    if (following_rows_moved_ || row < 0 || row >= device_list_->rowCount())
        return;
    commands_->OnTargetChanged(DeviceAt(row));
}

void CVorliskDlg::OnUseDhcp() {
    commands_->UseDhcp();
}

void CVorliskDlg::OnModifyIp() {
    commands_->ModifyIp();
}

void CVorliskDlg::OnBnClickedPing() {
    commands_->Ping();
}

void CVorliskDlg::PingRow(int row) {
    commands_->PingRow(DeviceAt(row));
}

void CVorliskDlg::OnMoveToNetwork(int row) {
    // A row outside the list stops here, before Device(row) looks it up.
    if (row < 0 || row >= device_list_->rowCount())
        return;
    commands_->MoveToNetwork(device_list_->Device(row), device_list_->ListedDevices());
}

vorlisk::InterfaceNetworks CVorliskDlg::Networks() const {
    return environment_.networks ? environment_.networks() : vorlisk::InterfaceNetworks::Current();
}

void CVorliskDlg::OnAssignAddresses() {
    std::vector<const vorlisk::ListedDevice*> selected;
    for (int row : device_list_->SelectedRows()) selected.push_back(&device_list_->Device(row));
    CQtAssignForm form(this);
    commands_->AssignAddresses(selected, device_list_->ListedDevices(), form);  // followed
}

void CVorliskDlg::OnReadFirmwareVersions() {
    commands_->ReadFirmwareVersions(device_list_->ListedDevices());
}

void CVorliskDlg::OnAssignAsTheyCome() {
    CQtAsTheyComeForm form(this);
    if (commands_->AssignAsTheyCome(form))
        OnSearch();
}

void CVorliskDlg::OnBnClickedFirmwareGet() {
    commands_->ReadFirmwareVersion();
}

void CVorliskDlg::OnBnClickedP2pGet() {
    commands_->ReadP2pSettings();
}

void CVorliskDlg::OnBnClickedP2pSave() {
    commands_->SaveP2pSettings();
}

void CVorliskDlg::OnNMDblclkDeviceList(int row) {
    if (row >= 0)
        commands_->OpenWebPage(DeviceAt(row));
}

void CVorliskDlg::OnBnClickedOpenWeb() {
    commands_->OpenSelectedWebPages();
}

void CVorliskDlg::OnBnClickedAdd() {
    commands_->HandOffSelected();
}

void CVorliskDlg::OnBnClickedAddFile() {
    commands_->ChoosePackage();
}

void CVorliskDlg::OnBnClickedUpgrade() {
    commands_->Upgrade();
}

void CVorliskDlg::ApplyLanguage(const QString& language) {
    if (!environment_.switch_language)
        return;
    environment_.switch_language(language);
    Retranslate();
}

void CVorliskDlg::OnSettings() {
    CHttpSettingsDialog dialog(web_settings_, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Kept before web_settings_ is overwritten; afterwards the two languages could no longer be
    // compared.
    const QString language_before = web_settings_.language;
    web_settings_ = dialog.Settings();
    if (web_settings_.language != language_before)
        ApplyLanguage(web_settings_.language);
    // A failed save is only reported: the accepted settings still take effect below for this run.
    if (!web_settings_.Save())
        SetStatus(Tr(TextId::kSettingsNotSaved));
    device_encoding_ = web_settings_.device_encoding.toStdString();
    commands_->Settings() = web_settings_.ForCommands();
    ApplyAutoRefresh();
}
