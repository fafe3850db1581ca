// SPDX-License-Identifier: MIT
#include "core/webapi/device_target.h"

#include <gtest/gtest.h>

namespace vorlisk {
namespace {

// Checks that a row's address and port text become a target, and that a non-ASCII address gives an
// empty host.
TEST(TargetFromRow, NarrowsTheAddressText) {
    DeviceTarget target = TargetFromRow(L"192.168.1.10", L"8080");
    EXPECT_EQ(target.host, "192.168.1.10");
    EXPECT_EQ(target.port, 8080);
    EXPECT_EQ(TargetFromRow(L"192.168.1.\u00e9", L"80").host, "");
}

}  // namespace
}  // namespace vorlisk
