#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/commands.h"
#include "cli/options.h"
#include "core/platform/text_codec.h"
#include "core/webapi/web_page.h"

extern char** environ;

namespace vorlisk::cli {
namespace {

constexpr OptionSpec kOptions[] = {{"port", true}, {"print-only", false}};

void PrintHelp() {
    std::printf(
        "Usage: vorlisk-cli open-web HOST [--port N] [--print-only]\n"
        "Opens http://HOST:PORT, the device's web page, with the desktop's default handler\n"
        "(xdg-open) and prints the address. HOST must be a dotted IPv4 address.\n\n"
        "  --port N      the device's HTTP port (default 80)\n"
        "  --print-only  print the address, open nothing\n");
}

// Runs xdg-open directly, no shell, so the address is one argument whatever it holds.
int OpenWithDefaultHandler(const std::string& address) {
    char program[] = "xdg-open";
    std::string argument = address;
    char* argv[] = {program, argument.data(), nullptr};
    pid_t child = 0;
    int rc = ::posix_spawnp(&child, program, nullptr, nullptr, argv, environ);
    if (rc != 0) {
        std::fprintf(stderr, "vorlisk-cli open-web: cannot run xdg-open: %s\n", std::strerror(rc));
        return kExitFailure;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "vorlisk-cli open-web: xdg-open could not open %s\n", address.c_str());
        return kExitFailure;
    }
    return kExitOk;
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
    auto address = WebPageAddress(FromUtf8(options.positionals[0]),
                                  FromUtf8(options.Value("port").value_or("80")));
    if (!address)
        return UsageError("open-web",
                          "needs a dotted IPv4 address and a port number from 1 to 65535");
    std::printf("%s\n", address->c_str());
    std::fflush(stdout);
    return options.Has("print-only") ? kExitOk : OpenWithDefaultHandler(*address);
}

}  // namespace vorlisk::cli
