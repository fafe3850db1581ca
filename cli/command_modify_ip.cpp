// SPDX-License-Identifier: MIT
#include <cstdio>
#include <string>

#include "cli/address_options.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "core/discovery/dotted_address.h"
#include "core/discovery/ip_change.h"

namespace vorlisk::cli {
namespace {

// Sends one device new IP settings, either static ones or the order to use DHCP. RunModifyIp reads
// the options into a ModifySettings, which is then completed and checked by CheckStaticSettings or
// replaced by DhcpModify. Only after that are the sockets opened and the requests sent. The
// closing message is built by SentFields from the same settings, so it shows the completed values
// and not just those typed.
constexpr OptionSpec kOptions[] = {{"old", true},     {"new", true}, {"mask", true},
                                   {"gateway", true}, {"dns", true}, {"dhcp", false},
                                   {"yes", false}};
// What a DHCP change never sends, so giving it with --dhcp is a mistake.
constexpr const char* kStaticOptions[] = {"new", "mask", "gateway", "dns"};

void PrintHelp() {
    std::printf(
        "Usage: vorlisk-cli modify-ip --old A --new B [--mask M] [--gateway G] [--dns D] [--yes]\n"
        "       vorlisk-cli modify-ip --old A --dhcp\n"
        "Tells the device now at address A, on every local network, to take new IP settings.\n"
        "Nothing answers: search again to see the device at its new address.\n\n"
        "  --old A      the device's current address\n"
        "  --new B      its new address: not ending in .0 or .255, first octet not 0, 127\n"
        "               or 224 and above, not the network or broadcast address of its subnet\n"
        "  --mask M     subnet mask, ones followed by zeros, /8 to /30 (default 255.255.255.0)\n"
        "  --gateway G  default gateway (default: B with last octet 1; give one when B ends\n"
        "               in .1); not B, multicast, 255.255.255.255, nor the network or\n"
        "               broadcast address of B's subnet\n"
        "  --dns D      DNS server (default: B with last octet 1); not 0.x, 127.x, multicast\n"
        "               or 255.255.255.255\n"
        "  --dhcp       let the device take its settings by DHCP; only A and the flag are\n"
        "               sent, so --new, --mask, --gateway and --dns go without it\n"
        "  --yes        accept a gateway outside the new address's segment without asking\n\n"
        "Exit codes: 0 sent, 1 not sent (segment warning declined, no local address),\n"
        "2 usage or a refused value (the rule is named on stderr).\n");
}

// What the requests carry besides the old address.
std::string SentFields(const ModifySettings& settings) {
    // Without static settings the addresses are not part of the request, so only the DHCP flag is
    // named.
    if (!settings.write_static)
        return settings.dhcp ? "dhcp=1" : "dhcp=0";
    return "new=" + FormatDottedAddress(settings.new_ip) +
           " mask=" + FormatDottedAddress(settings.mask) +
           " gateway=" + FormatDottedAddress(settings.gateway) +
           " dns=" + FormatDottedAddress(settings.dns) + (settings.dhcp ? " dhcp=1" : " dhcp=0");
}

// Checks and completes the static settings; kExitOk when they may be sent.
int CheckStaticSettings(const ParsedOptions& options, ModifySettings& settings) {
    // Fills in what was left at 0, such as the gateway and DNS server, besides checking, so it has
    // to run before the settings are sent or shown.
    ModifyVerdict verdict = CheckAndCompleteModify(settings);
    if (verdict.check == ModifyCheck::kSegmentWarning) {
        if (!AcceptSegmentWarning(options))
            return kExitFailure;
        // Checked again with the warning accepted, because the first verdict named only the
        // warning. The new one can still be a broken rule, which is why the test below comes after
        // this block.
        verdict = CheckAndCompleteModify(settings, true);
    }
    if (verdict.check == ModifyCheck::kInvalidAddress) {
        ReportBrokenRule(verdict.broken);
        return kExitUsage;
    }
    return kExitOk;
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
    const bool dhcp = options.Has("dhcp");
    // The old address is needed in both forms, as it tells which device is meant; the new one only
    // without --dhcp.
    if (!options.Has("old") || (!dhcp && !options.Has("new")))
        return UsageError("modify-ip", "--old and --new (or --dhcp) are required");
    if (dhcp) {
        // Refused and not dropped, so nobody believes that an address given along with --dhcp was
        // sent.
        for (const char* name : kStaticOptions)
            if (options.Has(name))
                return UsageError(
                    "modify-ip",
                    std::string("--") + name + " is not sent with --dhcp: give one or the other");
    }

    ModifySettings settings;
    std::string error;
    // The third argument is the value used when the option is absent: 0 means not given and is
    // completed later, and 0xFFFFFF00 is 255.255.255.0. The chain stops at the first bad option,
    // so `error` describes that one.
    if (!ReadAddressOption(options, "old", 0, settings.old_ip, error) ||
        !ReadAddressOption(options, "new", 0, settings.new_ip, error) ||
        !ReadAddressOption(options, "mask", 0xFFFFFF00u, settings.mask, error) ||
        !ReadAddressOption(options, "gateway", 0, settings.gateway, error) ||
        !ReadAddressOption(options, "dns", 0, settings.dns, error))
        return UsageError("modify-ip", error);
    // Built afresh from the old address alone, which drops the default mask read above. The rules
    // for static addresses are not applied here, as none are sent.
    if (dhcp)
        settings = DhcpModify(settings.old_ip);
    else if (int refused = CheckStaticSettings(options, settings); refused != kExitOk)
        return refused;

    InterfaceSocketSet sockets;
    SendModifyRequests(sockets, settings);
    // Counted after sending, so the number in the message is that of the interfaces still usable
    // then. None left means the command reports a failure.
    const size_t interfaces = sockets.LiveCount();
    if (interfaces == 0) {
        std::fprintf(stderr, "vorlisk-cli modify-ip: no local IPv4 address to send from\n");
        return kExitFailure;
    }
    // This says that the requests went out, not that the device took them; no reply is awaited.
    std::printf("sent to %s from %zu interface(s): %s\n",
                FormatDottedAddress(settings.old_ip).c_str(), interfaces,
                SentFields(settings).c_str());
    return kExitOk;
}

}  // namespace vorlisk::cli
