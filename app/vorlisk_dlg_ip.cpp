// SPDX-License-Identifier: MIT
// The window's address fields and its IP settings change.
#include <QCheckBox>
#include <string>

#include "app/background_task.h"
#include "app/message_box.h"
#include "app/qt_ui.h"
#include "app/vorlisk_dlg.h"
#include "controls/ip_address_edit.h"
#include "controls/sort_list_ctrl.h"
#include "core/discovery/device_row.h"
#include "core/discovery/dotted_address.h"
#include "core/discovery/ip_change.h"
#include "core/platform/trace.h"

// Moves the address fields between the widgets and one struct, and sends the IP change built from
// it. OnModifyIp reads the fields, has them checked and completed, writes the result back and then
// sends it to the targets in the background.
AddressFields CVorliskDlg::ReadAddressFields() const {
    return {old_ip_->Address(),  new_ip_->Address(), subnet_mask_->Address(),
            gateway_->Address(), dns_->Address(),    use_dhcp_->isChecked(),
            new_ip_->isEnabled()};
}

void CVorliskDlg::WriteAddressFields(const AddressFields& fields) {
    old_ip_->SetAddress(fields.old_ip);
    new_ip_->SetAddress(fields.new_ip);
    subnet_mask_->SetAddress(fields.mask);
    gateway_->SetAddress(fields.gateway);
    dns_->SetAddress(fields.dns);
    use_dhcp_->setChecked(fields.dhcp);
}

void CVorliskDlg::OnDeviceListClick(int row) {
    if (row < 0 || row >= device_list_->rowCount())
        return;
    // All fields are read and written back with only Old IP replaced, so the rest of what the
    // operator typed stays.
    AddressFields fields = ReadAddressFields();
    fields.old_ip = vorlisk::ParseDottedAddress(
        std::wstring_view(device_list_->CellText(row, vorlisk::kColumnIp).toStdWString()));
    WriteAddressFields(fields);
}

void CVorliskDlg::OnUseDhcp() {
    const bool static_settings = !ReadAddressFields().dhcp;
    new_ip_->setEnabled(static_settings);
    subnet_mask_->setEnabled(static_settings);
    gateway_->setEnabled(static_settings);
}

void CVorliskDlg::OnModifyIp() {
    vorlisk::ModifySettings settings = ReadAddressFields();
    // Works on settings in place, which is why they are written back to the fields before sending.
    vorlisk::ModifyVerdict verdict = vorlisk::CheckAndCompleteModify(settings);
    if (verdict.check == vorlisk::ModifyCheck::kSegmentWarning) {
        const auto choice =
            ShowMessage(this, Tr(vorlisk::ui::TextId::kSegmentWarning), QMessageBox::Warning,
                        QMessageBox::Ok | QMessageBox::Cancel);
        if (choice != QMessageBox::Ok)
            return;
        // Checked again with the segment warning accepted. The new verdict replaces the old one,
        // so an invalid address is still caught below.
        verdict = vorlisk::CheckAndCompleteModify(settings, true);
    }
    if (verdict.check == vorlisk::ModifyCheck::kInvalidAddress) {
        vorlisk::Trace(std::string("IP change refused: ") +
                       vorlisk::DescribeAddressRule(verdict.broken));
        ShowMessage(this, Tr(vorlisk::ui::TextId::kInvalidIp), QMessageBox::Warning);
        return;
    }
    WriteAddressFields(settings);
    // The lambda refers to the local settings, so it relies on RunInBackground returning only when
    // the work is done.
    RunInBackground(this, tr("Sending the new IP settings..."), [&](TaskControl&) {
        vorlisk::SendModifyRequests(session_->Sockets(), settings, environment_.targets);
    });
    // Names the old address and says only that the change was sent; no answer from the device is
    // awaited here.
    SetStatus(tr("IP change sent to %1")
                  .arg(QString::fromStdString(vorlisk::FormatDottedAddress(settings.old_ip))));
}
