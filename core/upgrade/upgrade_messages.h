// SPDX-License-Identifier: MIT
#pragma once
// What the operator is told about uploads: the start message, the text for a result code and
// the closing message that names every device with its outcome.
#include <optional>
#include <span>
#include <string>

#include "core/common/text_translation.h"
#include "core/upgrade/upload_result.h"

namespace vorlisk {

inline constexpr wchar_t kStartLoadMessage[] = L"Start load upgrade file ";
inline constexpr wchar_t kUploadSuccessMessage[] =
    L"The upgrade file upload successful, equipment upgrading ... ...";
inline constexpr wchar_t kTransferFailedMessage[] = L"The upgrade file transfer failed \uFF01 ";
inline constexpr wchar_t kNetworkFailureMessage[] =
    L"Network anomaly,the upgrade file transfer failed \uFF01";

// The message for one result: the device's success or failure, or the network failure.
const wchar_t* UpgradeResultMessage(const UploadResult& result);

// A short English reason, e.g. "no connection" or "device code 7": a device's code is always
// named as the device's, also when the tool has an outcome of the same number.
std::string UploadCodeReason(const UploadResult& result);

struct DeviceUpgradeOutcome {
    std::string host;
    int port = 0;
    std::optional<UploadResult> result;  // empty: not started, the operator cancelled

    bool Succeeded() const { return result && result->Succeeded(); }
};

// One line per device: "HOST:PORT  <message>", with "(CODE: reason)" unless the device answered
// 0 or 1; an upload the operator cancelled is said to be cancelled.
// Without any device it is the network-failure message. `translate` turns each message and
// reason into the operator's language.
std::wstring UpgradeSummary(std::span<const DeviceUpgradeOutcome> outcomes,
                            const TextTranslation& translate = {});

}  // namespace vorlisk
