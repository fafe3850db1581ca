// SPDX-License-Identifier: MIT
// The address fields and the IP settings change.
#include "core/discovery/device_row.h"
#include "core/discovery/dotted_address.h"
#include "core/discovery/ip_change.h"
#include "core/platform/trace.h"
#include "winapp/address_field.h"
#include "winapp/main_window.h"
#include "winapp/operator.h"

namespace vorlisk::winapp {

// Carries addresses between the window's fields and a ModifySettings, and sends the IP change. A
// click on a row fills in the old address; OnModifyIp then reads the fields, has them checked,
// asks about a segment warning, writes the settings back and sends the requests. An invalid
// address or a declined warning ends it before anything is sent.
ModifySettings MainWindow::ReadAddressFields() const {
    const bool dhcp = ::SendMessageW(Control(kIdUseDhcp), BM_GETCHECK, 0, 0) == BST_CHECKED;
    return {ReadAddress(Control(kIdOldIp)),  ReadAddress(Control(kIdNewIp)),
            ReadAddress(Control(kIdSubnetMask)), ReadAddress(Control(kIdGateway)),
            ReadAddress(Control(kIdDns)),    dhcp,
            ::IsWindowEnabled(Control(kIdNewIp)) != 0};
}

void MainWindow::WriteAddressFields(const ModifySettings& fields) {
    WriteAddress(Control(kIdOldIp), fields.old_ip);
    WriteAddress(Control(kIdNewIp), fields.new_ip);
    WriteAddress(Control(kIdSubnetMask), fields.mask);
    WriteAddress(Control(kIdGateway), fields.gateway);
    WriteAddress(Control(kIdDns), fields.dns);
}

void MainWindow::OnDeviceListClick(int row) {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (row < 0 || static_cast<size_t>(row) >= rows_.ShownCount())
        return;
    WriteAddress(Control(kIdOldIp),
                 ParseDottedAddress(std::wstring_view(rows_.CellText(static_cast<size_t>(row), kColumnIp))));
}

void MainWindow::OnModifyIp() {
    ModifySettings settings = ReadAddressFields();
    ModifyVerdict verdict = CheckAndCompleteModify(settings);
    if (verdict.check == ModifyCheck::kSegmentWarning) {
        if (!Confirm(window_, Caption(kCaptionSegmentWarning, language_)))
            return;
        // The second check runs with the warning accepted and can still find an invalid address,
        // so that test comes after both.
        verdict = CheckAndCompleteModify(settings, true);
    }
    if (verdict.check == ModifyCheck::kInvalidAddress) {
        Trace(std::string("IP change refused: ") + DescribeAddressRule(verdict.broken));
        Tell(window_, Caption(kCaptionInvalidIp, language_), Tone::kWarning);
        return;
    }
    // Written back before sending, so the fields show the values that go out.
    WriteAddressFields(settings);
    SendModifyRequests(sockets_, settings);
    // Digits and dots are ASCII, so widening char by char is enough.
    const std::string old_ip = FormatDottedAddress(settings.old_ip);
    SetStatus(L"IP change sent to " + std::wstring(old_ip.begin(), old_ip.end()));
}

}  // namespace vorlisk::winapp
