#include "core/probe/icmp_probe.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>

#include "core/platform/text_codec.h"
#include "core/platform/trace.h"
#include "core/platform/unique_fd.h"
#include "core/platform/wait.h"
#include "core/probe/echo_packet.h"

namespace vorlisk {
namespace {

// Room for an IPv4 header with options and more than any echo reply we ask for.
constexpr size_t kReplyBufferSize = 1500;

struct IcmpSocket {
    UniqueFd fd;
    bool raw = false;  // raw sockets see every ICMP packet, IP header included
};

bool Resolve(const std::string& host, sockaddr_in& destination) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* list = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0 || list == nullptr)
        return false;
    std::memcpy(&destination, list->ai_addr, sizeof destination);
    ::freeaddrinfo(list);
    return true;
}

// The datagram kind needs no privilege where net.ipv4.ping_group_range allows our group.
bool OpenEitherKind(const IcmpSocketOpener& open_socket, IcmpSocket& out, std::string& reason) {
    out.fd.Reset(open_socket(SOCK_DGRAM));
    if (out.fd.Valid())
        return true;
    const std::string datagram_error = std::strerror(errno);
    out.fd.Reset(open_socket(SOCK_RAW));
    out.raw = true;
    if (out.fd.Valid())
        return true;
    reason = "no ICMP socket could be opened (datagram: " + datagram_error +
             "; raw: " + std::strerror(errno) +
             "); allow this group in net.ipv4.ping_group_range or give the program CAP_NET_RAW";
    return false;
}

bool WaitForReply(const IcmpSocket& socket, uint16_t identifier, uint16_t sequence,
                  uint32_t timeout_ms) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    uint8_t buffer[kReplyBufferSize];
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || WaitReadable(socket.fd.Get(), left) != WaitResult::kReady)
            return false;
        ssize_t n = ::recv(socket.fd.Get(), buffer, sizeof buffer, MSG_DONTWAIT);
        if (n <= 0)
            continue;  // an ICMP error for our request: no holder answered
        // The kernel matches the identifier of datagram sockets itself.
        std::optional<uint16_t> expected_id;
        if (socket.raw)
            expected_id = identifier;
        if (IsEchoReply({buffer, static_cast<size_t>(n)}, socket.raw, sequence, expected_id))
            return true;
    }
}

}  // namespace

int OpenIcmpSocket(int type) {
    return ::socket(AF_INET, type | SOCK_CLOEXEC, IPPROTO_ICMP);
}

ProbeOutcome ProbeAddress(const std::string& host, uint32_t timeout_ms,
                          const IcmpSocketOpener& open_socket) {
    sockaddr_in destination{};
    if (!Resolve(host, destination))
        return {ProbeResult::kNotChecked, "the address is not valid"};
    IcmpSocket socket;
    std::string reason;
    if (!OpenEitherKind(open_socket, socket, reason))
        return {ProbeResult::kNotChecked, reason};

    std::random_device random;
    const auto identifier = static_cast<uint16_t>(random());
    const auto sequence = static_cast<uint16_t>(random());
    const std::string request = BuildEchoRequest(identifier, sequence);
    if (::sendto(socket.fd.Get(), request.data(), request.size(), 0,
                 reinterpret_cast<const sockaddr*>(&destination), sizeof destination) < 0)
        return {ProbeResult::kNotChecked,
                std::string("the echo cannot be sent: ") + std::strerror(errno)};
    Trace(std::string("echo sent to ") + host +
          (socket.raw ? " (raw socket)" : " (datagram socket)"));
    if (WaitForReply(socket, identifier, sequence, timeout_ms))
        return {ProbeResult::kAnswered, {}};
    return {ProbeResult::kNoAnswer, {}};
}

std::wstring ProbeMessage(const ProbeOutcome& outcome) {
    switch (outcome.result) {
        case ProbeResult::kAnswered:
            return kAddressTakenMessage;
        case ProbeResult::kNoAnswer:
            return kAddressAvailableMessage;
        case ProbeResult::kNotChecked:
            break;
    }
    return L"This IP address could not be checked: " + FromUtf8(outcome.reason);
}

}  // namespace vorlisk
