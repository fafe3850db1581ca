#include <unistd.h>

#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "cli/options.h"
#include "core/discovery/dotted_address.h"
#include "core/discovery/ip_change.h"

namespace vorlisk::cli {
namespace {

constexpr OptionSpec kOptions[] = {{"old", true},     {"new", true}, {"mask", true},
                                   {"gateway", true}, {"dns", true}, {"dhcp", false},
                                   {"yes", false}};

constexpr const char* kInvalidAddress = "Invalid IP address";
constexpr const char* kSegmentWarning =
    "IP address and gate way are not in the same network segment! are you sure modify?";

void PrintHelp() {
    std::printf(
        "Usage: vorlisk-cli modify-ip --old A --new B [--mask M] [--gateway G] [--dns D]\n"
        "                             [--dhcp] [--yes]\n"
        "Tells the device now at address A, on every local network, to take new IP settings.\n"
        "Nothing answers: search again to see the device at its new address.\n\n"
        "  --old A      the device's current address\n"
        "  --new B      its new address (last octet neither 0 nor 255)\n"
        "  --mask M     subnet mask (default 255.255.255.0)\n"
        "  --gateway G  default gateway (default: B with last octet 1)\n"
        "  --dns D      DNS server (default: B with last octet 1)\n"
        "  --dhcp       let the device take its settings by DHCP; only --old is sent\n"
        "  --yes        accept a gateway outside the new address's segment without asking\n");
}

// Reads an address option; an absent one is `fallback`.
bool ReadAddress(const ParsedOptions& options, const char* name, uint32_t fallback, uint32_t& out,
                 std::string& error) {
    auto text = options.Value(name);
    if (!text) {
        out = fallback;
        return true;
    }
    auto address = ParseStrictDottedAddress(*text);
    if (!address) {
        error = std::string("--") + name + " is not a dotted IPv4 address: '" + *text + "'";
        return false;
    }
    out = *address;
    return true;
}

// Asks on the terminal; without one the warning counts as refused.
bool ConfirmSegmentWarning() {
    if (!::isatty(STDIN_FILENO)) {
        std::fprintf(stderr, "%s\nNot sent: no terminal to ask on (use --yes to accept).\n",
                     kSegmentWarning);
        return false;
    }
    std::fprintf(stderr, "%s [y/N] ", kSegmentWarning);
    char answer[16] = {};
    if (!std::fgets(answer, sizeof answer, stdin))
        return false;
    return answer[0] == 'y' || answer[0] == 'Y';
}

}  // namespace

int RunModifyIp(CommandArgs args) {
    int exit_code = kExitOk;
    auto parsed = ParseCommandLine("modify-ip", args, kOptions, PrintHelp, exit_code);
    if (!parsed)
        return exit_code;
    const ParsedOptions& options = *parsed;
    if (!options.positionals.empty())
        return UsageError("modify-ip", "unexpected argument '" + options.positionals[0] + "'");
    if (!options.Has("old") || !options.Has("new"))
        return UsageError("modify-ip", "--old and --new are required");

    ModifySettings settings;
    std::string error;
    if (!ReadAddress(options, "old", 0, settings.old_ip, error) ||
        !ReadAddress(options, "new", 0, settings.new_ip, error) ||
        !ReadAddress(options, "mask", 0xFFFFFF00u, settings.mask, error) ||
        !ReadAddress(options, "gateway", 0, settings.gateway, error) ||
        !ReadAddress(options, "dns", 0, settings.dns, error))
        return UsageError("modify-ip", error);
    settings.dhcp = options.Has("dhcp");
    settings.write_static = !settings.dhcp;

    ModifyCheck check = CheckAndCompleteModify(settings);
    if (check == ModifyCheck::kSegmentWarning) {
        if (!options.Has("yes") && !ConfirmSegmentWarning())
            return kExitFailure;
        check = CheckAndCompleteModify(settings, true);
    }
    if (check == ModifyCheck::kInvalidAddress) {
        std::fprintf(stderr, "%s\n", kInvalidAddress);
        return kExitFailure;
    }

    InterfaceSocketSet sockets;
    SendModifyRequests(sockets, settings);
    size_t interfaces = 0;
    sockets.ForEachLive([&](InterfaceSocketEntry&) { ++interfaces; });
    if (interfaces == 0) {
        std::fprintf(stderr, "vorlisk-cli modify-ip: no local IPv4 address to send from\n");
        return kExitFailure;
    }
    std::printf("sent to %s from %zu interface(s): new=%s mask=%s gateway=%s dns=%s dhcp=%d\n",
                FormatDottedAddress(settings.old_ip).c_str(), interfaces,
                FormatDottedAddress(settings.new_ip).c_str(),
                FormatDottedAddress(settings.mask).c_str(),
                FormatDottedAddress(settings.gateway).c_str(),
                FormatDottedAddress(settings.dns).c_str(), settings.dhcp ? 1 : 0);
    return kExitOk;
}

}  // namespace vorlisk::cli
