// SPDX-License-Identifier: MIT
#include <atomic>
#include <cstdio>
#include <vector>

#include "cli/commands.h"
#include "cli/device_lookup.h"
#include "cli/options.h"
#include "cli/upgrade_progress.h"
#include "core/listing/safe_text.h"
#include "core/platform/interrupts.h"
#include "core/platform/terminal.h"
#include "core/platform/text_codec.h"
#include "core/upgrade/upgrade_batch.h"
#include "core/upgrade/upgrade_messages.h"
#include "core/upgrade/upload_package.h"

namespace vorlisk::cli {
namespace {

constexpr OptionSpec kOptions[] = {{"package", true},
                                   {"parallel", true},
                                   kDeviceLookupOptionSpecs[0],
                                   kDeviceLookupOptionSpecs[1]};
// The help and the --parallel error message repeat this limit as plain text and must be changed
// with it.
constexpr long long kMostParallel = 64;

// The signal that asked to stop, 0 while none did. Ctrl-C cancels the running upload (and the
// ones after it) instead of killing the process.
std::atomic<int> g_interrupt{0};

// The shell's convention for a command ended by a signal: 130 for Ctrl-C.
constexpr int kExitBySignalBase = 128;

void PrintHelp() {
    std::printf(
        "Usage: vorlisk-cli upgrade --package FILE [--parallel N] TARGET...\n"
        "Uploads the firmware package FILE to each device TARGET (its IP address, IP:PORT with\n"
        "its HTTP port, or its MAC) and prints each device's outcome. Ctrl-C cancels every\n"
        "running upload; the devices not yet started are not started.\n"
        "Progress shows on stderr: as a bar on a terminal, else (and whenever several uploads\n"
        "run at once) as a line per tenth of the package for each running device. It counts\n"
        "what the device has taken (\"progress as sent\" where the system cannot tell), then\n"
        "waits for the device to finish. The outcomes go to stdout once every upload has ended,\n"
        "one line per device in the order given.\n\n"
        "  --package FILE  the package (*.package, *.PKG); smaller than 2 GiB\n"
        "  --parallel N    upload to up to N devices at once, 1 to 64 (default 1: one after\n"
        "                  the other)\n"
        "  Without :PORT one short search, before any upload, finds the HTTP port each device\n"
        "  announces (stderr says which); a device that does not answer takes port 80.\n"
        "  A MAC target always takes the announced port.\n"
        "  --wait-ms N     how long that search waits at most (default 2000)\n"
        "  --until-idle MS it ends MS after the last new device (default 300)\n\n"
        "Exit codes: 0 every device reported success, 1 any other outcome or no device with a\n"
        "MAC given, 2 usage (also a package that cannot be read, is empty or too large: no\n"
        "device is contacted), 130 cancelled by Ctrl-C (143 by SIGTERM).\n");
}

// The index goes unused but has to stay in the signature, because the function serves as the
// before_each step of the batch.
void PrintStartMessage(size_t, const UpgradeTarget& target) {
    std::printf("%s %s:%d\n", ToUtf8(kStartLoadMessage).c_str(), target.ip_text.c_str(),
                target.port);
    // Output to a pipe or file is buffered in blocks, so without the flush the start line could
    // show up long after the upload began.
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
    std::vector<NamedDevice> devices;
    std::string error;
    for (const std::string& text : options.positionals) {
        auto device = ParseNamedDevice(text, error);
        if (!device)
            return UsageError("upgrade", error);
        devices.push_back(std::move(*device));
    }
    // Before any device is contacted: a package no device could get is the operator's to mend.
    if (const int problem = PackageProblem(*package); problem != 0)
        return UsageError("upgrade", "--package " + TerminalSafe(FromUtf8(*package)) + ": " +
                                         UploadCodeReason(UploadResult::Tool(problem)));
    if (int failure = LookUpPorts("upgrade", options, devices); failure != kExitOk)
        return failure;
    std::vector<UpgradeTarget> targets;
    for (const NamedDevice& device : devices) targets.push_back({device.host, *device.port});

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
