#pragma once
// One ICMP echo to an address, to tell whether something already holds it.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>

namespace vorlisk {

inline constexpr uint32_t kProbeTimeoutMs = 2000;

enum class ProbeResult {
    kAnswered,   // something holds the address
    kNoAnswer,   // no echo reply within the time-out
    kNotChecked  // the echo could not be sent at all; `reason` says why
};

struct ProbeOutcome {
    ProbeResult result = ProbeResult::kNotChecked;
    std::string reason;
};

// Opens an ICMP socket of the given type (SOCK_DGRAM or SOCK_RAW); -1 and errno on failure.
// Tests replace it to play a machine where neither kind may be opened.
using IcmpSocketOpener = std::function<int(int type)>;
int OpenIcmpSocket(int type);

// `host` is dotted address text (or a name). Tries an unprivileged datagram socket first and a
// raw socket after it.
ProbeOutcome ProbeAddress(const std::string& host, uint32_t timeout_ms,
                          const IcmpSocketOpener& open_socket = OpenIcmpSocket);

inline constexpr wchar_t kAddressTakenMessage[] = L"Warnning!! This IP address is  existed!";
inline constexpr wchar_t kAddressAvailableMessage[] = L"This IP address is available!";

// The operator's message for an outcome; a probe that could not be sent says so and why.
std::wstring ProbeMessage(const ProbeOutcome& outcome);

}  // namespace vorlisk
