// SPDX-License-Identifier: MIT
#include "core/platform/name_lookup.h"

#include <gtest/gtest.h>

namespace vorlisk {
namespace {

// Address texts only: a name would ask the resolver's servers.
TEST(ResolveIpv4, ReadsDottedAddresses) {
    // The result is in host order: 127 lands in the top byte as 0x7F and the final 1 in the
    // lowest.
    EXPECT_EQ(ResolveIpv4("127.0.0.1"), 0x7F000001u);
    EXPECT_EQ(ResolveIpv4("10.1.2.3"), 0x0A010203u);
}

// One lookup and its outcome; a family of nullopt means that no address may come back.
struct StreamCase {
    const char* host;
    int port;
    std::optional<AddressFamily> family;
};

// gtest finds this overload by itself and uses it to name a case in its messages.
void PrintTo(const StreamCase& c, std::ostream* out) {
    *out << c.host << " port " << c.port;
}

class ResolveStream : public ::testing::TestWithParam<StreamCase> {};

TEST_P(ResolveStream, GivesTheFamilyOrNothing) {
    const auto address = ResolveStreamAddress(GetParam().host, GetParam().port);
    // Ends the test on a mismatch, so the expected family is dereferenced only when it is there.
    ASSERT_EQ(address.has_value(), GetParam().family.has_value());
    if (address) {
        EXPECT_EQ(address->family, *GetParam().family);
        EXPECT_GT(address->size, 0u);
    }
}

// 65535 is the highest port 16 bits hold; cut to 16 bits, 65536 would turn into 0 and -1 into
// 65535, so both must be refused.
INSTANTIATE_TEST_SUITE_P(Cases, ResolveStream,
                         ::testing::Values(StreamCase{"127.0.0.1", 80, AddressFamily::kIpv4},
                                           StreamCase{"::1", 80, AddressFamily::kIpv6},
                                           StreamCase{"127.0.0.1", 65535, AddressFamily::kIpv4},
                                           StreamCase{"127.0.0.1", 65536, std::nullopt},
                                           StreamCase{"127.0.0.1", -1, std::nullopt}));

}  // namespace
}  // namespace vorlisk
