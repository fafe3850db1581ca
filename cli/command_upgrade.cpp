// SPDX-License-Identifier: MIT
#include <atomic>
#include <cstdio>
#include <vector>

#include "cli/commands.h"
#include "cli/options.h"
#include "cli/upgrade_progress.h"
#include "core/discovery/dotted_address.h"
#include "core/listing/safe_text.h"
#include "core/platform/interrupts.h"
#include "core/platform/terminal.h"
#include "core/platform/text_codec.h"
#include "core/upgrade/upgrade_batch.h"
#include "core/upgrade/upgrade_messages.h"
#include "core/upgrade/upload_package.h"

namespace vorlisk::cli {
namespace {

constexpr OptionSpec kOptions[] = {{"package", true}, {"parallel", true}};
constexpr int kDefaultPort = 80;
constexpr long long kMostParallel = 64;

// The signal that asked to stop, 0 while none did. Ctrl-C cancels the running upload (and the
// ones after it) instead of killing the process.
std::atomic<int> g_interrupt{0};

// The shell's convention for a command ended by a signal: 130 for Ctrl-C.
constexpr int kExitBySignalBase = 128;

void PrintHelp() {
    std::printf(
        "Usage: vorlisk-cli upgrade --package FILE [--parallel N] HOST[:PORT]...\n"
        "Uploads the firmware package FILE to each device (HOST a dotted IPv4 address, PORT its\n"
        "HTTP port, default 80) and prints each device's outcome. Ctrl-C cancels every running\n"
        "upload; the devices not yet started are not started.\n"
        "Progress shows on stderr: as a bar on a terminal, else (and whenever several uploads\n"
        "run at once) as a line per tenth of the package for each running device. It counts\n"
        "what the device has taken (\"progress as sent\" where the system cannot tell), then\n"
        "waits for the device to finish. The outcomes go to stdout once every upload has ended,\n"
        "one line per device in the order given.\n\n"
        "  --package FILE  the package (*.package, *.PKG); smaller than 2 GiB\n"
        "  --parallel N    upload to up to N devices at once, 1 to 64 (default 1: one after\n"
        "                  the other)\n\n"
        "Exit codes: 0 every device reported success, 1 any other outcome, 2 usage,\n"
        "130 cancelled by Ctrl-C (143 by SIGTERM).\n");
}

// "A.B.C.D[:PORT]"; the host must be a dotted IPv4 address.
bool ParseTarget(const std::string& text, UpgradeTarget& target, std::string& error) {
    const size_t colon = text.rfind(':');
    target.ip_text = text.substr(0, colon);
    target.port = kDefaultPort;
    if (colon != std::string::npos) {
        auto port = ParseNumber(text.substr(colon + 1), 1, 65535);
        if (!port) {
            error = "bad port in '" + text + "' (1 to 65535)";
            return false;
        }
        target.port = static_cast<int>(*port);
    }
    if (!ParseStrictDottedAddress(target.ip_text)) {
        error = "not a dotted IPv4 address: '" + target.ip_text + "'";
        return false;
    }
    return true;
}

void PrintStartMessage(size_t, const UpgradeTarget& target) {
    std::printf("%s %s:%d\n", ToUtf8(kStartLoadMessage).c_str(), target.ip_text.c_str(),
                target.port);
    std::fflush(stdout);
}

}  // namespace

int RunUpgrade(CommandArgs args) {
    int exit_code = kExitOk;
    auto parsed = ParseCommandLine("upgrade", args, kOptions, PrintHelp, exit_code);
    if (!parsed)
        return exit_code;
    const ParsedOptions& options = *parsed;
    auto package = options.Value("package");
    if (!package || package->empty())
        return UsageError("upgrade", "--package FILE is required");
    if (options.positionals.empty())
        return UsageError("upgrade", "give at least one HOST[:PORT]");
    const auto parallel = ParseNumber(options.Value("parallel").value_or("1"), 1, kMostParallel);
    if (!parallel)
        return UsageError("upgrade", "--parallel needs a number from 1 to 64");
    std::vector<UpgradeTarget> targets(options.positionals.size());
    std::string error;
    for (size_t i = 0; i < targets.size(); ++i)
        if (!ParseTarget(options.positionals[i], targets[i], error))
            return UsageError("upgrade", error);

    // One bar redrawn in place cannot show several devices: those get lines.
    const bool bars = *parallel == 1 && IsTerminal(StandardStream::kError);
    std::vector<UpgradeProgress> progress;
    progress.reserve(targets.size());
    for (const UpgradeTarget& target : targets)
        progress.emplace_back(stderr, bars, target.ip_text + ":" + std::to_string(target.port));

    InterruptCatcher interrupt_catcher(g_interrupt);
    BatchUploadControl control;
    control.cancelled = [] { return g_interrupt.load() != 0; };
    control.on_progress = [&](size_t index, const UploadProgress& p) { progress[index].Update(p); };
    UpgradeBatchSteps steps;
    steps.before_each = PrintStartMessage;
    steps.cancelled = control.cancelled;
    steps.upload = PackageUpload(*package, std::move(control));
    steps.after_each = [&](size_t index, const DeviceUpgradeOutcome&) { progress[index].Finish(); };
    const auto outcomes = RunUpgradeBatch(targets, steps, static_cast<size_t>(*parallel));
    for (const DeviceUpgradeOutcome& outcome : outcomes)
        std::printf("%s\n", TerminalSafe(UpgradeSummary({&outcome, 1})).c_str());
    if (const int interrupt = g_interrupt.load(); interrupt != 0)
        return kExitBySignalBase + interrupt;
    return AllSucceeded(outcomes) ? kExitOk : kExitFailure;
}

}  // namespace vorlisk::cli
