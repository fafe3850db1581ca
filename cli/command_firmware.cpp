// SPDX-License-Identifier: MIT
#include <cstdio>

#include "cli/commands.h"
#include "cli/device_lookup.h"
#include "cli/settings.h"
#include "cli/web_options.h"
#include "core/listing/safe_text.h"
#include "core/webapi/firmware_query.h"

namespace vorlisk::cli {
namespace {

void PrintHelp() {
    std::printf(
        "Usage: vorlisk-cli firmware TARGET [--port N] [OPTIONS]\n"
        "Asks the device TARGET (its IP address, IP:PORT or its MAC) for its firmware version\n"
        "and prints"
        " it: all the device's text after \"firmwareversion=\", control characters escaped,\n"
        "at most 4096 characters (stderr says when the device sent more).\n\n"
        "  --user U               same as --http-user\n"
        "  --password-stdin       same as --http-password-stdin\n"
        "%s%s%s%s%s\n"
        "Exit codes: 0 ok, 1 no device with that MAC, 2 usage, 3 unreachable, 4 timed out,\n"
        "5 credentials refused, 6 no version in the answer, or an answer cut off or too long.\n",
        kHttpPortHelp, kDeviceLookupHelp, kHttpCredentialsHelp, kHttpTimeoutHelp,
        kDeviceEncodingHelp);
}

}  // namespace

int RunFirmware(CommandArgs args) {
    const auto specs = WithHttpOptions({{"user", true}, {"password-stdin", false}});
    int exit_code = kExitOk;
    auto parsed = ParseCommandLine("firmware", args, specs, PrintHelp, exit_code);
    if (!parsed)
        return exit_code;
    const ParsedOptions& options = *parsed;
    WebCommandSetup setup = SetUpWebCommand("firmware", options, "user", "password-stdin");
    if (!setup.target)
        return SetUpFailure("firmware", setup);
    StartCommandLimit(setup);

    FirmwareResult result =
        QueryFirmwareVersion(*setup.client, *setup.target, DeviceEncoding(options));
    if (result.status != QueryStatus::kOk)
        return ReportQueryFailure("firmware", result.status);
    std::printf("%s\n", TerminalSafe(result.version).c_str());
    if (result.cut)
        ReportCutValue("firmware");
    return kExitOk;
}

}  // namespace vorlisk::cli
