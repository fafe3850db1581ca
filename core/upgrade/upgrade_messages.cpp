// SPDX-License-Identifier: MIT
#include "core/upgrade/upgrade_messages.h"

#include "core/platform/text_codec.h"
#include "core/upgrade/upload_package.h"

namespace vorlisk {
namespace {

// The device's own 0 and 1 have messages of their own; every other outcome names its reason.
bool ShowsReason(const UploadResult& result) {
    return !result.FromDevice() ||
           (result.code != kUploadSucceeded && result.code != kUploadRejected);
}

}  // namespace

// Device codes other than 0 and 1 share the network-failure text with every outcome of the tool, a
// cancel included. The reason that UpgradeSummary appends is what tells them apart.
const wchar_t* UpgradeResultMessage(const UploadResult& result) {
    if (result.Succeeded())
        return kUploadSuccessMessage;
    if (result.FromDevice() && result.code == kUploadRejected)
        return kTransferFailedMessage;
    return kNetworkFailureMessage;
}

std::string UploadCodeReason(const UploadResult& result) {
    if (result.FromDevice()) {
        if (result.code == kUploadSucceeded)
            return "upload complete";
        if (result.code == kUploadRejected)
            return "the device reports a failed transfer";
        return "device code " + std::to_string(result.code);
    }
    switch (result.code) {
        case kUploadCannotOpen:
            return "the package file cannot be read";
        case kUploadEmptyPackage:
            return "the package file is empty";
        case kUploadPackageTooLarge:
            return "the package is 2 GiB or larger";
        case kUploadPackageChanged:
            return "the package file changed while it was sent";
        case kUploadCannotResolve:
            return "the address cannot be resolved";
        case kUploadCannotCreateSocket:
            return "no socket could be opened";
        case kUploadCannotConnect:
            return "no connection";
        case kUploadNoFirstReply:
            return "the device did not answer the upgrade command";
        case kUploadSendFailed:
            return "the connection broke during the upload";
        case kUploadCancelled:
            return "cancelled";
        case kUploadNoCompletionCode:
            return "no completion code from the device";
        default:
            return "tool code " + std::to_string(result.code);
    }
}

std::wstring UpgradeSummary(std::span<const DeviceUpgradeOutcome> outcomes,
                            const TextTranslation& translate) {
    if (outcomes.empty())
        return Translated(translate, kNetworkFailureMessage);
    std::wstring summary;
    for (const DeviceUpgradeOutcome& outcome : outcomes) {
        if (!summary.empty())
            summary += L'\n';
        summary += FromUtf8(outcome.host + ":" + std::to_string(outcome.port)) + L"  ";
        if (!outcome.result) {
            summary += Translated(translate, L"not started (cancelled)");
            continue;
        }
        const UploadResult& result = *outcome.result;
        // The operator's own cancel is no network failure.
        if (result.Cancelled()) {
            summary += Translated(translate, L"cancelled during the upload");
            continue;
        }
        summary += Translated(translate, UpgradeResultMessage(result));
        if (ShowsReason(result))
            summary += FromUtf8(" (" + std::to_string(result.code) + ": ") +
                       Translated(translate, FromUtf8(UploadCodeReason(result))) + L")";
    }
    return summary;
}

}  // namespace vorlisk
