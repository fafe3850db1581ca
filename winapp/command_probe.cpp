// SPDX-License-Identifier: MIT
// The Ping command: is the address typed as New IP taken?
#include "core/discovery/dotted_address.h"
#include "core/platform/text_codec.h"
#include "core/probe/icmp_probe.h"
#include "winapp/address_field.h"
#include "winapp/busy_work.h"
#include "winapp/main_window.h"
#include "winapp/operator.h"

namespace vorlisk::winapp {

// Reads the New IP field as dotted text and probes that address through RunBusy, waiting for the
// outcome. One translated message then goes both to the status line and to a message box, which
// has the warning tone only when the address could not be checked.
void MainWindow::OnBnClickedPing() {
    const std::string host = FormatDottedAddress(ReadAddress(Control(kIdNewIp)));
    const ProbeOutcome outcome = RunBusy(window_, L"Checking " + FromUtf8(host) + L" ...",
                                         [&](BusyControl&) {
                                             return ProbeAddress(host, kProbeTimeoutMs, {});
                                         });
    const std::wstring message = ProbeMessage(outcome, CoreTextTranslation(language_));
    SetStatus(L"Ping " + FromUtf8(host) + L": " + message);
    Tell(window_, message,
         outcome.result == ProbeResult::kNotChecked ? Tone::kWarning : Tone::kInformation);
}

}  // namespace vorlisk::winapp
