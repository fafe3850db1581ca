// SPDX-License-Identifier: MIT
#include <cstdio>

#include "cli/commands.h"
#include "cli/options.h"
#include "core/platform/text_codec.h"
#include "core/platform/web_browser.h"
#include "core/webapi/web_page.h"

namespace vorlisk::cli {
namespace {

// Builds the address of a device's web page, prints it and, unless told otherwise, opens it in the
// desktop's default handler. RunOpenWeb leaves checking host and port to WebPageAddress and passes
// its result to OpenInBrowser, whose outcome becomes the exit code.
constexpr OptionSpec kOptions[] = {{"port", true}, {"print-only", false}};

void PrintHelp() {
    std::printf(
        "Usage: vorlisk-cli open-web HOST [--port N] [--print-only]\n"
        "Opens http://HOST:PORT, the device's web page, with the desktop's default handler\n"
        "(xdg-open) and prints the address. HOST must be a dotted IPv4 address.\n\n"
        "  --port N      the device's HTTP port (default 80)\n"
        "  --print-only  print the address, open nothing\n");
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
    if (options.positionals.size() != 1)
        return UsageError("open-web", "give exactly one device IP address");
    // Host and port are checked together, so a single message covers both. A missing --port
    // becomes "80" and takes the same path as a typed one.
    auto address = WebPageAddress(FromUtf8(options.positionals[0]),
                                  FromUtf8(options.Value("port").value_or("80")));
    if (!address)
        return UsageError("open-web",
                          "needs a dotted IPv4 address and a port number from 1 to 65535");
    std::printf("%s\n", address->c_str());
    // Output to a pipe or file is buffered; flushing makes the address appear before the handler
    // starts, and it is there even if opening fails.
    std::fflush(stdout);
    return options.Has("print-only") ? kExitOk : OpenInBrowser(*address);
}

}  // namespace vorlisk::cli
