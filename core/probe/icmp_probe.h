// SPDX-License-Identifier: MIT
#pragma once
// Whether something already holds an address: one ICMP echo and, on a local subnet, the
// neighbour (ARP) layer, asked in the same wait.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/common/text_translation.h"
#include "core/platform/icmp_socket.h"
#include "core/platform/local_addresses.h"

namespace vorlisk {

inline constexpr uint32_t kProbeTimeoutMs = 2000;

enum class ProbeResult {
    kAnswered,   // something holds the address
    kNoAnswer,   // nothing showed a holder within the time-out
    kNotChecked  // neither the echo nor the neighbour check could run; `reason` says why
};

// What showed the holder.
enum class ProbeEvidence { kNone, kEchoReply, kNeighbourEntry, kPortUnreachable };

struct ProbeOutcome {
    ProbeResult result = ProbeResult::kNotChecked;
    std::string reason;
    ProbeEvidence evidence = ProbeEvidence::kNone;
};

// Opens an ICMP socket of the given kind; invalid, with the system's error code, on failure.
using IcmpSocketOpener = std::function<Socket(IcmpSocketKind kind, int& error)>;

// What the probe asks of the machine; tests replace it to play a machine where no ICMP socket
// may be opened, or to choose which subnets count as local.
struct ProbeSystem {
    IcmpSocketOpener open_icmp_socket = OpenIcmpSocket;
    std::function<std::vector<LocalIpv4Network>()> local_networks = LocalIpv4Networks;
    // Ends the wait early when it returns true (looked at every few tens of milliseconds); the
    // outcome then says no holder was seen, which proves nothing.
    std::function<bool()> stopped;
};

// `host` is dotted address text (or a name). The echo tries an unprivileged datagram socket
// first and a raw socket after it; the neighbour check runs only for an address on one of
// `system.local_networks()`. Any holder found ends the wait at once.
ProbeOutcome ProbeAddress(const std::string& host, uint32_t timeout_ms,
                          const ProbeSystem& system = {});

inline constexpr wchar_t kAddressTakenMessage[] = L"Warnning!! This IP address is  existed!";
inline constexpr wchar_t kAddressAvailableMessage[] = L"This IP address is available!";

// The operator's message for an outcome; a probe that could not run says so and why (the why
// stays English: it carries the system's error text).
std::wstring ProbeMessage(const ProbeOutcome& outcome, const TextTranslation& translate = {});

// A short English name of the evidence, for traces.
const char* DescribeEvidence(ProbeEvidence evidence);

}  // namespace vorlisk
