// SPDX-License-Identifier: MIT
// The probe as an address check, on loopback only: no ICMP socket may be opened, so nothing
// leaves the machine.
#include "core/probe/address_check.h"

#include <gtest/gtest.h>

#include "core/probe/tests/probe_fixture.h"

namespace vorlisk {
namespace {

TEST(CheckResultOf, Table) {
    EXPECT_EQ(CheckResultOf({ProbeResult::kAnswered, ""}).state, AddressState::kTaken);
    EXPECT_EQ(CheckResultOf({ProbeResult::kNoAnswer, ""}).state, AddressState::kFree);
    const AddressCheckResult unchecked = CheckResultOf({ProbeResult::kNotChecked, "no socket"});
    EXPECT_EQ(unchecked.state, AddressState::kNotChecked);
    EXPECT_EQ(unchecked.reason, "no socket");
}

TEST(ProbingAddressCheck, OneResultPerAddressInTheOrderGiven) {
    if (test::DiscardPortServedOnLoopback())
        GTEST_SKIP() << "something serves the discard port on loopback";
    // Loopback is the only local subnet: its address answers by port-unreachable, the
    // documentation address outside it cannot be checked at all.
    const AddressCheck check =
        ProbingAddressCheck(kProbeTimeoutMs, test::WithoutIcmp({test::kLoopbackNetwork}));
    const uint32_t addresses[] = {0xC0000201, test::kLoopback, 0xC0000202};
    const std::vector<AddressCheckResult> results = check(addresses);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].state, AddressState::kNotChecked);
    EXPECT_NE(results[0].reason.find("on no local subnet"), std::string::npos);
    EXPECT_EQ(results[1].state, AddressState::kTaken) << results[1].reason;
    EXPECT_EQ(results[2].state, AddressState::kNotChecked);
    EXPECT_TRUE(check({}).empty());
}

}  // namespace
}  // namespace vorlisk
