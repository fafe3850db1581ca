// SPDX-License-Identifier: MIT
#include "core/upgrade/upgrade_messages.h"

#include <gtest/gtest.h>

#include "core/upgrade/upload_package.h"

namespace vorlisk {
namespace {

// Checks the texts shown to the operator: the message for a single result, the summary over
// several devices and the short reason for a code. The thread running through them is that a
// result carries its origin as well as its number, so equal numbers from the device and from the
// tool can read differently.
constexpr auto Device = UploadResult::Device;
constexpr auto Tool = UploadResult::Tool;

TEST(UpgradeResultMessage, SuccessDeviceFailureAndEverythingElse) {
    EXPECT_STREQ(UpgradeResultMessage(Device(0)),
                 L"The upgrade file upload successful, equipment upgrading ... ...");
    EXPECT_STREQ(UpgradeResultMessage(Device(1)), L"The upgrade file transfer failed \uFF01 ");
    // Just 0 and 1 from a device have messages of their own. Other numbers fall back to the
    // network text, even negative ones or those the tool also uses.
    for (int code : {2, 5, 102, 103, 104, 201, 202, 203, 204, 205, 206, 400, -1})
        EXPECT_STREQ(UpgradeResultMessage(Device(code)),
                     L"Network anomaly,the upgrade file transfer failed \uFF01")
            << code;
    for (int code : {102, 103, 104, 201, 202, 203, 204, 205, 206, 400})
        EXPECT_STREQ(UpgradeResultMessage(Tool(code)),
                     L"Network anomaly,the upgrade file transfer failed \uFF01")
            << code;
}

TEST(UpgradeSummary, WithoutDevicesIsTheNetworkFailure) {
    EXPECT_EQ(UpgradeSummary({}), L"Network anomaly,the upgrade file transfer failed \uFF01");
}

TEST(UpgradeSummary, NamesEveryDeviceSoAFailureIsNeverHiddenAndACancelIsNoFailure) {
    const DeviceUpgradeOutcome outcomes[] = {
        {"10.0.0.5", 80, Tool(kUploadCannotConnect)}, {"10.0.0.6", 8080, Device(kUploadSucceeded)},
        {"10.0.0.7", 80, Device(kUploadRejected)},    {"10.0.0.8", 81, std::nullopt},
        {"10.0.0.9", 80, Device(kUploadCancelled)},   {"10.0.0.10", 80, Tool(kUploadCancelled)},
    };
    EXPECT_EQ(UpgradeSummary(outcomes),
              L"10.0.0.5:80  Network anomaly,the upgrade file transfer failed \uFF01 (203: no "
              L"connection)\n"
              L"10.0.0.6:8080  The upgrade file upload successful, equipment upgrading ... ...\n"
              L"10.0.0.7:80  The upgrade file transfer failed \uFF01 \n"
              L"10.0.0.8:81  not started (cancelled)\n"
              L"10.0.0.9:80  Network anomaly,the upgrade file transfer failed \uFF01 (206: device "
              L"code 206)\n"
              L"10.0.0.10:80  cancelled during the upload");
}

TEST(UploadCodeReason, TheDevicesCodesApartFromTheToolsOwn) {
    struct Case {
        UploadResult result;
        const char* reason;
    };
    // Three numbers appear under both origins, so a lookup by number alone would fail here.
    const Case cases[] = {
        {Device(17), "device code 17"},
        {Device(kUploadCancelled), "device code 206"},
        {Device(kUploadNoCompletionCode), "device code 400"},
        {Device(kUploadCannotConnect), "device code 203"},
        {Tool(kUploadCancelled), "cancelled"},
        {Tool(kUploadNoCompletionCode), "no completion code from the device"},
        {Tool(kUploadCannotConnect), "no connection"},
    };
    for (const Case& c : cases) EXPECT_EQ(UploadCodeReason(c.result), c.reason) << c.reason;
}

}  // namespace
}  // namespace vorlisk
