// SPDX-License-Identifier: MIT
#include "core/probe/icmp_probe.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <optional>
#include <random>

#include "core/common/trace.h"
#include "core/platform/name_lookup.h"
#include "core/platform/neighbour.h"
#include "core/platform/socket.h"
#include "core/platform/socket_error.h"
#include "core/platform/socket_io.h"
#include "core/platform/text_codec.h"
#include "core/platform/wait.h"
#include "core/probe/echo_packet.h"

namespace vorlisk {
namespace {

using Clock = std::chrono::steady_clock;

// Room for an IPv4 header with options and more than any echo reply we ask for.
constexpr size_t kReplyBufferSize = 1500;
// Bounds one read of the echo socket, so a flood of foreign ICMP cannot hold the wait.
constexpr int kReadsPerWake = 64;
// How often a wait looks at the stop check.
constexpr std::chrono::milliseconds kStopPollStep(50);

// The raw flag later decides two things about a reply: whether an IPv4 header is skipped first,
// and whether the identifier is compared.
struct IcmpSocket {
    Socket socket;
    bool raw = false;  // raw sockets see every ICMP packet, IP header included
};

// The echo on its way: its socket and what identifies its reply.
struct EchoInFlight {
    IcmpSocket socket;
    uint16_t identifier = 0;
    uint16_t sequence = 0;
};

// The datagram kind needs no privilege where net.ipv4.ping_group_range allows our group.
bool OpenEitherKind(const IcmpSocketOpener& open_socket, IcmpSocket& out, std::string& reason) {
    int datagram_error = 0;
    out.socket = open_socket(IcmpSocketKind::kDatagram, datagram_error);
    if (out.socket.Valid())
        return true;
    // Each attempt keeps its own error code, so that the reason can name both failures.
    int raw_error = 0;
    out.socket = open_socket(IcmpSocketKind::kRaw, raw_error);
    out.raw = true;
    if (out.socket.Valid())
        return true;
    reason = "no ICMP socket could be opened (datagram: " + SocketErrorText(datagram_error) +
             "; raw: " + SocketErrorText(raw_error) +
             "); allow this group in net.ipv4.ping_group_range or give the program CAP_NET_RAW";
    return false;
}

// On false, `echo` holds nothing to wait for and `reason` says why; the caller may still go on
// with the neighbour check alone.
bool SendEcho(const IcmpSocketOpener& open_socket, uint32_t destination, const std::string& host,
              EchoInFlight& echo, std::string& reason) {
    if (!OpenEitherKind(open_socket, echo.socket, reason))
        return false;
    std::random_device random;
    // Random values make it unlikely that a reply to another program's ping, or a late one to an
    // earlier probe, passes for this one.
    echo.identifier = static_cast<uint16_t>(random());
    echo.sequence = static_cast<uint16_t>(random());
    const std::string request = BuildEchoRequest(echo.identifier, echo.sequence);
    // The port is 0 because ICMP has no ports.
    const IoResult sent =
        SendDatagram(echo.socket.socket.Get(), request.data(), request.size(), {destination, 0});
    if (sent.status != IoStatus::kDone) {
        reason = "the echo cannot be sent: " + SocketErrorText(sent.error);
        return false;
    }
    Trace(std::string("echo sent to ") + host +
          (echo.socket.raw ? " (raw socket)" : " (datagram socket)"));
    return true;
}

// Reads what has arrived without blocking; true when the echo's reply is among it.
bool TakeEchoReply(const EchoInFlight& echo) {
    uint8_t buffer[kReplyBufferSize];
    for (int i = 0; i < kReadsPerWake; ++i) {
        // The wait promises only one readable packet, while this loop reads on, so each read must
        // return at once when the queue is empty.
        const IoResult got = Receive(echo.socket.socket.Get(), buffer, sizeof buffer, true);
        if (got.status == IoStatus::kWouldBlock)
            return false;
        if (got.status != IoStatus::kDone || got.bytes == 0)
            continue;  // an ICMP error for our request: no holder answered
        // The kernel matches the identifier of datagram sockets itself.
        std::optional<uint16_t> expected_id;
        // Left empty for a datagram socket: the kernel replaced the identifier in the request, so
        // comparing with ours would reject the true reply.
        if (echo.socket.raw)
            expected_id = echo.identifier;
        if (IsEchoReply({buffer, got.bytes}, echo.socket.raw, echo.sequence, expected_id))
            return true;
    }
    // All reads were used up without a match. What is still queued keeps the socket readable, so
    // the caller comes back after looking at the deadline again.
    return false;
}

// Expects a settled answer: kPending would come out as a port-unreachable, so the caller filters
// it out first.
ProbeEvidence EvidenceOf(NeighbourAnswer answer) {
    return answer == NeighbourAnswer::kHeld ? ProbeEvidence::kNeighbourEntry
                                            : ProbeEvidence::kPortUnreachable;
}

// Waits on the echo and the neighbour check together until either shows a holder or the
// time-out passes. Either may be missing, not both.
ProbeOutcome WaitForHolder(const EchoInFlight* echo, NeighbourCheck* neighbour,
                           Clock::time_point deadline, const std::function<bool()>& stopped,
                           std::string& detail) {
    // Room for one echo socket and two neighbour handles; a neighbour check with more handles
    // would need larger arrays here and below.
    std::array<SocketHandle, 3> handles{};
    size_t count = 0;
    if (echo)
        handles[count++] = echo->socket.socket.Get();
    // The neighbour handles start at 1 behind an echo socket and at 0 without one.
    const size_t first_neighbour = count;
    if (neighbour)
        for (SocketHandle handle : neighbour->Handles()) handles[count++] = handle;
    std::array<bool, 3> ready{};
    for (;;) {
        if (stopped && stopped())
            return {ProbeResult::kNoAnswer, {}};
        // Recomputed from the fixed deadline on each round, so unrelated packets that wake the
        // wait cannot prolong the probe. The cast drops fractions: 0.4 ms left counts as 0.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return {ProbeResult::kNoAnswer, {}};
        // Without a stop check the wait can sleep for all the time left. With one, 120 ms left are
        // waited as steps of about 50, 50 and 20.
        const auto step = stopped ? std::min(left, kStopPollStep) : left;
        const WaitResult waited =
            WaitAnyReadable(std::span(handles.data(), count), std::span(ready.data(), count), step);
        // Only a step shorter than the time left starts another round; the last step equals it,
        // and its time-out ends the probe below. A failed wait ends there too.
        if (waited == WaitResult::kTimedOut && step < left)
            continue;
        if (waited != WaitResult::kReady)
            return {ProbeResult::kNoAnswer, {}};
        // Index 0 belongs to the echo only when there is one. If both sources are ready together,
        // a matching echo reply is the evidence reported.
        if (echo && ready[0] && TakeEchoReply(*echo))
            return {ProbeResult::kAnswered, {}, ProbeEvidence::kEchoReply};
        if (neighbour && (ready[first_neighbour] || ready[first_neighbour + 1])) {
            const NeighbourFinding finding = neighbour->Read();
            // Kept even while the answer is pending, so that the trace of a probe without a holder
            // can still show the last neighbour state.
            detail = finding.detail;
            if (finding.answer != NeighbourAnswer::kPending)
                return {ProbeResult::kAnswered, {}, EvidenceOf(finding.answer)};
        }
    }
}

// Rounds to one decimal: 1500 microseconds become "1.5 ms".
std::string Milliseconds(Clock::duration elapsed) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms",
                  std::chrono::duration<double, std::milli>(elapsed).count());
    return text;
}

}  // namespace

// Both checks are started before the single wait, so they share one time-out instead of adding
// theirs up. Either may fail to start; the probe gives up with kNotChecked only when both do, or
// when the host does not resolve.
ProbeOutcome ProbeAddress(const std::string& host, uint32_t timeout_ms, const ProbeSystem& system) {
    // Taken before the name is resolved, so the time spent on resolving and sending counts against
    // the time-out as well.
    const auto start = Clock::now();
    const std::optional<uint32_t> resolved = ResolveIpv4(host);
    if (!resolved)
        return {ProbeResult::kNotChecked, "the address is not valid"};
    const uint32_t address = *resolved;

    EchoInFlight echo;
    std::string echo_failure;
    const bool echo_sent = SendEcho(system.open_icmp_socket, address, host, echo, echo_failure);
    std::optional<NeighbourCheck> neighbour;
    // This reason stands when the subnet test below fails and no check is started.
    std::string neighbour_failure = "the address is on no local subnet";
    if (IsOnLocalSubnet(address, system.local_networks()))
        neighbour = NeighbourCheck::Start(address, neighbour_failure);
    if (!echo_sent && !neighbour)
        return {ProbeResult::kNotChecked,
                echo_failure + "; the neighbour (ARP) check cannot run: " + neighbour_failure};
    if (!neighbour)
        Trace("neighbour check of " + host + " not run: " + neighbour_failure);

    std::string detail;
    // A null pointer tells the wait which check is absent; the test above ensures that at least
    // one is present.
    const ProbeOutcome outcome =
        WaitForHolder(echo_sent ? &echo : nullptr, neighbour ? &*neighbour : nullptr,
                      start + std::chrono::milliseconds(timeout_ms), system.stopped, detail);
    const std::string state = detail.empty() ? "" : " (neighbour entry " + detail + ")";
    if (outcome.result == ProbeResult::kAnswered)
        Trace("probe of " + host + ": taken, shown by " + DescribeEvidence(outcome.evidence) +
              state + " after " + Milliseconds(Clock::now() - start));
    else
        Trace("probe of " + host + ": no holder within " + std::to_string(timeout_ms) + " ms" +
              state);
    return outcome;
}

std::wstring ProbeMessage(const ProbeOutcome& outcome, const TextTranslation& translate) {
    switch (outcome.result) {
        case ProbeResult::kAnswered:
            return Translated(translate, kAddressTakenMessage);
        case ProbeResult::kNoAnswer:
            return Translated(translate, kAddressAvailableMessage);
        case ProbeResult::kNotChecked:
            break;
    }
    // Reached for kNotChecked, the one result whose reason is shown to the operator; the reason is
    // appended untranslated.
    return Translated(translate, L"This IP address could not be checked: ") +
           FromUtf8(outcome.reason);
}

const char* DescribeEvidence(ProbeEvidence evidence) {
    switch (evidence) {
        case ProbeEvidence::kNone:
            return "nothing";
        case ProbeEvidence::kEchoReply:
            return "an echo reply";
        case ProbeEvidence::kNeighbourEntry:
            return "a neighbour entry";
        case ProbeEvidence::kPortUnreachable:
            return "a port-unreachable from the host";
    }
    // Reached only by a value outside the enumerators, so the traces always get a valid string.
    return "unknown evidence";
}

}  // namespace vorlisk
