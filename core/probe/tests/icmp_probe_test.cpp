// SPDX-License-Identifier: MIT
// The probe where no ICMP socket may be opened, on loopback only; real echoes and neighbour
// entries are tested in network namespaces.
#include "core/probe/icmp_probe.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "core/probe/tests/probe_fixture.h"

namespace vorlisk {
namespace {

using test::WithoutIcmp;

TEST(ProbeAddress, WithoutAnyIcmpSocketTheAddressIsNotCalledAvailable) {
    auto asked = std::make_shared<std::vector<IcmpSocketKind>>();
    const ProbeOutcome outcome = ProbeAddress("127.0.0.1", kProbeTimeoutMs, WithoutIcmp({}, asked));
    EXPECT_EQ(outcome.result, ProbeResult::kNotChecked);
    EXPECT_EQ(*asked, (std::vector<IcmpSocketKind>{IcmpSocketKind::kDatagram,
                                                   IcmpSocketKind::kRaw}));  // datagram first
    EXPECT_NE(outcome.reason.find("Permission denied"), std::string::npos) << outcome.reason;
    EXPECT_NE(outcome.reason.find("Operation not permitted"), std::string::npos) << outcome.reason;
    EXPECT_NE(outcome.reason.find("on no local subnet"), std::string::npos) << outcome.reason;
    const std::wstring message = ProbeMessage(outcome);
    EXPECT_EQ(message.find(L"This IP address could not be checked: "), 0u);
    EXPECT_EQ(message.find(L"available"), std::wstring::npos);
}

// Loopback has no neighbour entries, so only the port-unreachable of our own stack can answer.
TEST(ProbeAddress, WithoutIcmpAPortUnreachableFromTheHostShowsItTaken) {
    if (test::DiscardPortServedOnLoopback())
        GTEST_SKIP() << "something serves the discard port on loopback";

    const ProbeOutcome outcome =
        ProbeAddress("127.0.0.1", kProbeTimeoutMs, WithoutIcmp({test::kLoopbackNetwork}));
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
