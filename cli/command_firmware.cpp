// SPDX-License-Identifier: MIT
#include <cstdio>

#include "cli/commands.h"
#include "cli/http_settings.h"
#include "cli/settings.h"
#include "core/listing/safe_text.h"
#include "core/webapi/firmware_query.h"

namespace vorlisk::cli {
namespace {

void PrintHelp() {
    std::printf(
        "Usage: vorlisk-cli firmware HOST [--port N] [OPTIONS]\n"
        "Asks the device at HOST (a dotted IPv4 address) for its firmware version and prints\n"
        "it: all the device's text after \"firmwareversion=\", control characters escaped,\n"
        "at most 4096 characters (stderr says when the device sent more).\n\n"
        "  --user U               same as --http-user\n"
        "  --password-stdin       same as --http-password-stdin\n"
        "%s%s%s%s\n"
        "Exit codes: 0 ok, 2 usage, 3 unreachable, 4 timed out, 5 credentials refused,\n"
        "6 no version in the answer, or an answer cut off or too long.\n",
        kHttpPortHelp, kHttpCredentialsHelp, kHttpTimeoutHelp, kDeviceEncodingHelp);
}

}  // namespace

int RunFirmware(CommandArgs args) {
    const auto specs = WithHttpOptions({{"user", true}, {"password-stdin", false}});
    int exit_code = kExitOk;
    auto parsed = ParseCommandLine("firmware", args, specs, PrintHelp, exit_code);
    if (!parsed)
        return exit_code;
    const ParsedOptions& options = *parsed;
    WebCommandSetup setup = SetUpWebCommand(options, "user", "password-stdin");
    if (!setup.target)
        return UsageError("firmware", setup.error);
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
