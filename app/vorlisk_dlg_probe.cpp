// SPDX-License-Identifier: MIT
// The window's reachability probe command.
#include "app/background_task.h"
#include "app/message_box.h"
#include "app/qt_ui.h"
#include "app/vorlisk_dlg.h"
#include "core/discovery/dotted_address.h"
#include "core/probe/icmp_probe.h"

// Probes the address in the New IP field and shows the outcome in the status line and in a message
// box. The probe runs as a background task, whose result PingAddress waits for before it builds
// the message.
void CVorliskDlg::OnBnClickedPing() {
    PingAddress(vorlisk::FormatDottedAddress(ReadAddressFields().new_ip));
}

void CVorliskDlg::PingAddress(const std::string& host) {
    const vorlisk::ProbeOutcome outcome = RunInBackground(
        this, tr("Checking %1 ...").arg(QString::fromStdString(host)), [&](TaskControl&) {
            return vorlisk::ProbeAddress(host, vorlisk::kProbeTimeoutMs, environment_.probe);
        });
    const QString message =
        QString::fromStdWString(vorlisk::ProbeMessage(outcome, CoreTextTranslation()));
    SetStatus(tr("Ping %1: %2").arg(QString::fromStdString(host), message));
    // Only kNotChecked is shown as a warning; any other result, whatever it says about the host,
    // counts as information.
    ShowMessage(this, message,
                outcome.result == vorlisk::ProbeResult::kNotChecked ? QMessageBox::Warning
                                                                    : QMessageBox::Information);
}
