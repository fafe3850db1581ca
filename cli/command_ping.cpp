// SPDX-License-Identifier: MIT
#include <cstdio>

#include "cli/address_options.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "core/discovery/address_rules.h"
#include "core/discovery/dotted_address.h"
#include "core/platform/text_codec.h"
#include "core/probe/icmp_probe.h"

namespace vorlisk::cli {
namespace {

// These two codes belong to ping alone. Together with kExitOk for a silent address they let a
// script branch on the exit code without reading the printed message.
constexpr int kExitTaken = 1;
constexpr int kExitNotChecked = 3;

void PrintHelp() {
    std::printf(
        "Usage: vorlisk-cli ping ADDRESS\n"
        "Sends one ICMP echo to ADDRESS (a dotted IPv4 address) and waits up to 2 seconds, to\n"
        "tell whether the address is already taken before a device gets it.\n"
        "Uses an unprivileged ICMP socket (net.ipv4.ping_group_range), else a raw one (root or\n"
        "CAP_NET_RAW). On one of this machine's subnets the same wait also asks the neighbour\n"
        "(ARP) layer, so a host that drops echoes still counts as taken: one empty UDP datagram\n"
        "to port 9 makes the kernel resolve the address.\n\n"
        "ADDRESS is checked as modify-ip checks a new address: one that no device can take\n"
        "(ending in .0 or .255, starting with 0, 127 or 224 and above) is refused with\n"
        "\"Invalid IP address: RULE\" on stderr and not probed.\n\n"
        "Exit codes: 0 available (no answer), 1 taken (something answered), 2 usage or a\n"
        "refused address, 3 could not be checked (neither an ICMP socket nor the neighbour\n"
        "check, no route).\n");
}

}  // namespace

int RunPing(CommandArgs args) {
    int exit_code = kExitOk;
    // The empty option span means ping brings no options of its own. When nothing is returned,
    // exit_code already holds the value this command has to end with.
    auto parsed =
        ParseCommandLine("ping", args, std::span<const OptionSpec>(), PrintHelp, exit_code);
    if (!parsed)
        return exit_code;
    const ParsedOptions& options = *parsed;
    if (options.positionals.size() != 1)
        return UsageError("ping", "give one ADDRESS");
    const std::string& text = options.positionals[0];
    auto address = ParseStrictDottedAddress(text);
    if (!address)
        return UsageError("ping", "not a dotted IPv4 address: '" + text + "'");
    // Only an address a device could be given is worth probing: 127.0.0.1 would answer itself.
    if (const AddressRule broken = BrokenNewAddressRule(*address); broken != AddressRule::kNone) {
        // Returning here, ahead of ProbeAddress, is what keeps a refused address from being
        // probed. The refusal counts as a usage error, so it cannot be mistaken for a taken
        // address.
        ReportBrokenRule(broken);
        return kExitUsage;
    }

    // The probe gets the address written anew from its parsed form, not the text as typed.
    const ProbeOutcome outcome = ProbeAddress(FormatDottedAddress(*address), kProbeTimeoutMs);
    std::printf("%s\n", ToUtf8(ProbeMessage(outcome)).c_str());
    // kNotChecked leaves the switch and reaches the last return, as would a value outside the
    // enumerators. A failed check therefore ends with 3 and is never reported as a free address.
    switch (outcome.result) {
        case ProbeResult::kAnswered:
            return kExitTaken;
        case ProbeResult::kNoAnswer:
            return kExitOk;
        case ProbeResult::kNotChecked:
            break;
    }
    return kExitNotChecked;
}

}  // namespace vorlisk::cli
