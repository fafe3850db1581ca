// SPDX-License-Identifier: MIT
#include "tools/devsim/address_following.h"

#include <gtest/gtest.h>

namespace vorlisk::devsim {
namespace {

TEST(AddressWithPrefix, Table) {
    struct Case {
        const char* ip;
        const char* mask;
        std::optional<std::string> address;
    };
    const Case cases[] = {
        {"10.66.0.40", "255.255.255.0", "10.66.0.40/24"},
        {"10.66.0.40", "255.255.254.0", "10.66.0.40/23"},
        {"10.66.0.40", "255.255.255.255", "10.66.0.40/32"},
        {"10.66.0.40", "255.0.255.0", std::nullopt},  // not contiguous
        {"10.66.0.40", "0.0.0.0", std::nullopt},
        {"10.66.0.40", "", std::nullopt},
        {"10.66.0", "255.255.255.0", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddressWithPrefix(c.ip, c.mask), c.address) << c.ip << " " << c.mask;
}

}  // namespace
}  // namespace vorlisk::devsim
