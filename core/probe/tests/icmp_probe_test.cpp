// The probe where no ICMP socket may be opened; real echoes are tested in network namespaces.
#include "core/probe/icmp_probe.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <cerrno>
#include <vector>

namespace vorlisk {
namespace {

TEST(ProbeAddress, WithoutAnyIcmpSocketTheAddressIsNotCalledAvailable) {
    std::vector<int> asked;
    auto refuse_all = [&](int type) {
        asked.push_back(type);
        errno = type == SOCK_DGRAM ? EACCES : EPERM;
        return -1;
    };
    const ProbeOutcome outcome = ProbeAddress("127.0.0.1", kProbeTimeoutMs, refuse_all);
    EXPECT_EQ(outcome.result, ProbeResult::kNotChecked);
    EXPECT_EQ(asked, (std::vector<int>{SOCK_DGRAM, SOCK_RAW}));  // datagram first
    EXPECT_NE(outcome.reason.find("Permission denied"), std::string::npos) << outcome.reason;
    EXPECT_NE(outcome.reason.find("Operation not permitted"), std::string::npos) << outcome.reason;
    const std::wstring message = ProbeMessage(outcome);
    EXPECT_EQ(message.find(L"This IP address could not be checked: "), 0u);
    EXPECT_EQ(message.find(L"available"), std::wstring::npos);
}

TEST(ProbeMessage, TakenAndAvailableTexts) {
    EXPECT_EQ(ProbeMessage({ProbeResult::kAnswered, ""}),
              L"Warnning!! This IP address is  existed!");
    EXPECT_EQ(ProbeMessage({ProbeResult::kNoAnswer, ""}), L"This IP address is available!");
}

}  // namespace
}  // namespace vorlisk
