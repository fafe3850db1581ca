// SPDX-License-Identifier: MIT
#pragma once
// What the operator is told about uploads: the start message, the text for a result code and
// the closing message that names every device with its outcome.
#include <optional>
#include <span>
#include <string>

#include "core/platform/text_translation.h"

namespace vorlisk {

inline constexpr wchar_t kStartLoadMessage[] = L"Start load upgrade file ";
inline constexpr wchar_t kUploadSuccessMessage[] =
    L"The upgrade file upload successful, equipment upgrading ... ...";
inline constexpr wchar_t kTransferFailedMessage[] = L"The upgrade file transfer failed \uFF01 ";
inline constexpr wchar_t kNetworkFailureMessage[] =
    L"Network anomaly,the upgrade file transfer failed \uFF01";

// The message for one result code: success, the device's failure, or the network failure.
const wchar_t* UpgradeResultMessage(int code);

// A short English reason for a result code, e.g. "no connection" or "device code 7".
std::string UploadCodeReason(int code);

struct DeviceUpgradeOutcome {
    std::string host;
    int port = 0;
    std::optional<int> code;  // empty: not started, the operator cancelled an earlier upload
};

// One line per device: "HOST:PORT  <message>", with the reason for codes other than 0 and 1.
// Without any device it is the network-failure message. `translate` turns each message and
// reason into the operator's language.
std::wstring UpgradeSummary(std::span<const DeviceUpgradeOutcome> outcomes,
                            const TextTranslation& translate = {});

}  // namespace vorlisk
