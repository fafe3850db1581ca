// SPDX-License-Identifier: MIT
#include "core/upgrade/upgrade_messages.h"

#include "core/platform/text_codec.h"
#include "core/upgrade/upload_package.h"

namespace vorlisk {

const wchar_t* UpgradeResultMessage(int code) {
    if (code == kUploadSucceeded)
        return kUploadSuccessMessage;
    if (code == kUploadRejected)
        return kTransferFailedMessage;
    return kNetworkFailureMessage;
}

std::string UploadCodeReason(int code) {
    switch (code) {
        case kUploadSucceeded:
            return "upload complete";
        case kUploadRejected:
            return "the device reports a failed transfer";
        case kUploadCannotOpen:
            return "the package file cannot be read";
        case kUploadEmptyPackage:
            return "the package file is empty";
        case kUploadPackageTooLarge:
            return "the package is 2 GiB or larger";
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
            return "device code " + std::to_string(code);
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
        if (!outcome.code) {
            summary += Translated(translate, L"not started (cancelled)");
            continue;
        }
        summary += Translated(translate, UpgradeResultMessage(*outcome.code));
        if (*outcome.code != kUploadSucceeded && *outcome.code != kUploadRejected)
            summary += FromUtf8(" (" + std::to_string(*outcome.code) + ": ") +
                       Translated(translate, FromUtf8(UploadCodeReason(*outcome.code))) + L")";
    }
    return summary;
}

}  // namespace vorlisk
