// SPDX-License-Identifier: MIT
#include "core/upgrade/upgrade_messages.h"

#include <gtest/gtest.h>

#include "core/upgrade/upload_package.h"

namespace vorlisk {
namespace {

TEST(UpgradeResultMessage, SuccessDeviceFailureAndEverythingElse) {
    EXPECT_STREQ(UpgradeResultMessage(0),
                 L"The upgrade file upload successful, equipment upgrading ... ...");
    EXPECT_STREQ(UpgradeResultMessage(1), L"The upgrade file transfer failed \uFF01 ");
    for (int code : {2, 5, 102, 103, 104, 201, 202, 203, 204, 205, 206, 400, -1})
        EXPECT_STREQ(UpgradeResultMessage(code),
                     L"Network anomaly,the upgrade file transfer failed \uFF01")
            << code;
}

TEST(UpgradeSummary, WithoutDevicesIsTheNetworkFailure) {
    EXPECT_EQ(UpgradeSummary({}), L"Network anomaly,the upgrade file transfer failed \uFF01");
}

TEST(UpgradeSummary, NamesEveryDeviceSoAFailureIsNeverHidden) {
    const DeviceUpgradeOutcome outcomes[] = {
        {"10.0.0.5", 80, kUploadCannotConnect},
        {"10.0.0.6", 8080, kUploadSucceeded},
        {"10.0.0.7", 80, kUploadRejected},
        {"10.0.0.8", 81, std::nullopt},
    };
    EXPECT_EQ(UpgradeSummary(outcomes),
              L"10.0.0.5:80  Network anomaly,the upgrade file transfer failed \uFF01 (203: no "
              L"connection)\n"
              L"10.0.0.6:8080  The upgrade file upload successful, equipment upgrading ... ...\n"
              L"10.0.0.7:80  The upgrade file transfer failed \uFF01 \n"
              L"10.0.0.8:81  not started (cancelled)");
}

TEST(UploadCodeReason, NamesTheDevicesOwnCodes) {
    EXPECT_EQ(UploadCodeReason(17), "device code 17");
    EXPECT_EQ(UploadCodeReason(kUploadCancelled), "cancelled");
}

}  // namespace
}  // namespace vorlisk
