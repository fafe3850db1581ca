// SPDX-License-Identifier: MIT
#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/device_lookup.h"
#include "cli/options.h"
#include "core/platform/text_codec.h"
#include "core/platform/web_browser.h"
#include "core/webapi/web_page.h"

namespace vorlisk::cli {
namespace {

constexpr OptionSpec kOptions[] = {{"port", true},
                                   {"print-only", false},
                                   kDeviceLookupOptionSpecs[0],
                                   kDeviceLookupOptionSpecs[1]};

void PrintHelp() {
    std::printf(
        "Usage: vorlisk-cli open-web TARGET [--port N] [--print-only]\n"
        "Opens http://HOST:PORT, the web page of the device TARGET (its IP address, IP:PORT or\n"
        "its MAC), with the desktop's default handler (xdg-open) and prints the address.\n\n"
        "  --port N               the device's HTTP port, 1 to 65535\n"
        "  --print-only           print the address, open nothing\n"
        "%s\n"
        "Exit codes: 0 opened (or printed), 1 the handler failed or no device with that MAC,\n"
        "2 usage.\n",
        kDeviceLookupHelp);
}

int OpenInBrowser(const std::string& address) {
    const OpenOutcome outcome = OpenWithDefaultHandler(address);
    // Both failures end in the same exit code, but the messages differ: either the handler could
    // not be started, or it ran and could not open the page.
    switch (outcome.status) {
        case OpenStatus::kOpened:
            return kExitOk;
        case OpenStatus::kCannotStart:
            std::fprintf(stderr, "vorlisk-cli open-web: cannot run %s: %s\n", DefaultHandlerName(),
                         outcome.error.c_str());
            break;
        case OpenStatus::kHandlerFailed:
            std::fprintf(stderr, "vorlisk-cli open-web: %s could not open %s\n",
                         DefaultHandlerName(), address.c_str());
            break;
    }
    return kExitFailure;
}

}  // namespace

int RunOpenWeb(CommandArgs args) {
    int exit_code = kExitOk;
    auto parsed = ParseCommandLine("open-web", args, kOptions, PrintHelp, exit_code);
    if (!parsed)
        return exit_code;
    const ParsedOptions& options = *parsed;
    std::string error;
    std::vector<NamedDevice> devices;
    if (auto device = OneTargetOf(options, error))
        devices.push_back(std::move(*device));
    else
        return UsageError("open-web", error);
    if (int failure = LookUpPorts("open-web", options, devices); failure != kExitOk)
        return failure;
    auto address =
        WebPageAddress(FromUtf8(devices[0].host), FromUtf8(std::to_string(*devices[0].port)));
    if (!address)
        return UsageError("open-web", "needs a port number from 1 to 65535");
    std::printf("%s\n", address->c_str());
    std::fflush(stdout);
    return options.Has("print-only") ? kExitOk : OpenInBrowser(*address);
}

}  // namespace vorlisk::cli
