// SPDX-License-Identifier: MIT
#pragma once
// How one upload ended: an outcome of the tool's own, or the completion code the device
// answered. Kept apart because a device may answer any number, one of the tool's included.
#include <cstdint>

namespace vorlisk {

// The device's completion codes that the messages name.
inline constexpr int kUploadSucceeded = 0;  // the device goes on to upgrade
inline constexpr int kUploadRejected = 1;   // the device reports a failed transfer

// The tool's own outcomes.
inline constexpr int kUploadCannotOpen = 102;  // the package cannot be read
inline constexpr int kUploadEmptyPackage = 103;
inline constexpr int kUploadPackageTooLarge = 104;  // 2 GiB or more: the command cannot carry it
// The file grew, shrank or failed to read while it was sent: never more or less than announced.
inline constexpr int kUploadPackageChanged = 105;
inline constexpr int kUploadCannotResolve = 201;
inline constexpr int kUploadCannotCreateSocket = 202;
inline constexpr int kUploadCannotConnect = 203;
inline constexpr int kUploadNoFirstReply = 204;
inline constexpr int kUploadSendFailed = 205;
inline constexpr int kUploadCancelled = 206;  // only ever the operator's cancel
inline constexpr int kUploadNoCompletionCode = 400;

struct UploadResult {
    enum class Source { kTool, kDevice };

    Source source = Source::kTool;
    int code = kUploadCannotOpen;

    static constexpr UploadResult Tool(int code) { return {Source::kTool, code}; }
    static constexpr UploadResult Device(int code) { return {Source::kDevice, code}; }

    bool FromDevice() const { return source == Source::kDevice; }
    bool Succeeded() const { return FromDevice() && code == kUploadSucceeded; }
    bool Cancelled() const { return !FromDevice() && code == kUploadCancelled; }
    bool operator==(const UploadResult&) const = default;
};

}  // namespace vorlisk
