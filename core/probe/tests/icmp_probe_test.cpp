// The probe where no ICMP socket may be opened, on loopback only; real echoes and neighbour
// entries are tested in network namespaces.
#include "core/probe/icmp_probe.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <vector>

#include "core/platform/neighbour.h"
#include "core/platform/unique_fd.h"

namespace vorlisk {
namespace {

constexpr uint32_t kLoopback = 0x7F000001;

// A machine that refuses both ICMP socket kinds and records which it was asked for; its local
// subnets are `networks`.
ProbeSystem WithoutIcmp(std::vector<int>& asked, std::vector<LocalIpv4Network> networks = {}) {
    ProbeSystem system;
    system.open_icmp_socket = [&asked](int type) {
        asked.push_back(type);
        errno = type == SOCK_DGRAM ? EACCES : EPERM;
        return -1;
    };
    system.local_networks = [networks] { return networks; };
    return system;
}

TEST(ProbeAddress, WithoutAnyIcmpSocketTheAddressIsNotCalledAvailable) {
    std::vector<int> asked;
    const ProbeOutcome outcome = ProbeAddress("127.0.0.1", kProbeTimeoutMs, WithoutIcmp(asked));
    EXPECT_EQ(outcome.result, ProbeResult::kNotChecked);
    EXPECT_EQ(asked, (std::vector<int>{SOCK_DGRAM, SOCK_RAW}));  // datagram first
    EXPECT_NE(outcome.reason.find("Permission denied"), std::string::npos) << outcome.reason;
    EXPECT_NE(outcome.reason.find("Operation not permitted"), std::string::npos) << outcome.reason;
    EXPECT_NE(outcome.reason.find("on no local subnet"), std::string::npos) << outcome.reason;
    const std::wstring message = ProbeMessage(outcome);
    EXPECT_EQ(message.find(L"This IP address could not be checked: "), 0u);
    EXPECT_EQ(message.find(L"available"), std::wstring::npos);
}

// Loopback has no neighbour entries, so only the port-unreachable of our own stack can answer.
TEST(ProbeAddress, WithoutIcmpAPortUnreachableFromTheHostShowsItTaken) {
    UniqueFd discard(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    sockaddr_in port{};
    port.sin_family = AF_INET;
    port.sin_addr.s_addr = htonl(kLoopback);
    port.sin_port = htons(kDiscardPort);
    if (::bind(discard.Get(), reinterpret_cast<sockaddr*>(&port), sizeof port) != 0 &&
        errno == EADDRINUSE)
        GTEST_SKIP() << "something serves the discard port on loopback";
    discard.Reset();  // free again, so the datagram is refused

    std::vector<int> asked;
    const ProbeOutcome outcome =
        ProbeAddress("127.0.0.1", kProbeTimeoutMs, WithoutIcmp(asked, {{kLoopback, 0xFF000000}}));
    EXPECT_EQ(outcome.result, ProbeResult::kAnswered) << outcome.reason;
    EXPECT_EQ(outcome.evidence, ProbeEvidence::kPortUnreachable);
    EXPECT_EQ(ProbeMessage(outcome), kAddressTakenMessage);
}

TEST(ProbeMessage, TakenAndAvailableTexts) {
    EXPECT_EQ(ProbeMessage({ProbeResult::kAnswered, ""}),
              L"Warnning!! This IP address is  existed!");
    EXPECT_EQ(ProbeMessage({ProbeResult::kNoAnswer, ""}), L"This IP address is available!");
}

}  // namespace
}  // namespace vorlisk
