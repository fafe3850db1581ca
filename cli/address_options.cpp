// SPDX-License-Identifier: MIT
#include "cli/address_options.h"

#include <cstdio>

#include "core/discovery/dotted_address.h"
#include "core/platform/terminal.h"

namespace vorlisk::cli {

// Reads address options into numbers and settles address warnings with the operator, writing
// prompts and complaints to stderr so that stdout carries results only.
bool ReadAddressOption(const ParsedOptions& options, const char* name, uint32_t fallback,
                       uint32_t& out, std::string& error) {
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

void ReportBrokenRule(AddressRule rule) {
    std::fprintf(stderr, "%s: %s\n", kInvalidAddressText, DescribeAddressRule(rule));
}

// Tries --yes first, then refuses without a terminal, so a script never hangs on the question.
bool AcceptSegmentWarning(const ParsedOptions& options) {
    if (options.Has("yes"))
        return true;
    if (!IsTerminal(StandardStream::kInput)) {
        std::fprintf(stderr, "%s\nNot sent: no terminal to ask on (use --yes to accept).\n",
                     kSegmentWarningMessage);
        return false;
    }
    std::fprintf(stderr, "%s [y/N] ", kSegmentWarningMessage);
    // Only the first character counts: "yes" accepts, while an empty line or " y" refuses.
    char answer[16] = {};
    // End of input counts as a refusal.
    if (!std::fgets(answer, sizeof answer, stdin))
        return false;
    return answer[0] == 'y' || answer[0] == 'Y';
}

}  // namespace vorlisk::cli
