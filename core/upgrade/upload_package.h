// SPDX-License-Identifier: MIT
#pragma once
// Sends one firmware package file to one device and says how it ended.
#include <cstdint>
#include <functional>
#include <string>

#include "core/upgrade/upload_result.h"

namespace vorlisk {

inline constexpr int32_t kUploadTimeoutMs = 20000;  // connect, each send, each receive
inline constexpr size_t kUploadChunkSize = 1280;
inline constexpr int64_t kLargestPackage = INT32_MAX;

struct UploadProgress {
    // What the device has taken of the package; with `as_sent`, what the system took for it.
    uint64_t bytes = 0;
    uint64_t package_size = 0;
    int percent = 0;       // whole percentage of `bytes`
    bool as_sent = false;  // the platform cannot tell what the device took
    // Every byte is with the device; its completion code is awaited.
    bool Finishing() const { return bytes == package_size; }
};

struct UploadControl {
    // Each new count of bytes, from the thread of the upload, while the package goes out.
    std::function<void(const UploadProgress&)> on_progress;
    std::function<bool()> cancelled;  // polled during waits and between blocks
    int32_t timeout_ms = kUploadTimeoutMs;
};

// 0 when `package_path` can be sent (a readable regular file, not empty, under 2 GiB), else
// the tool's outcome code UploadPackage would end with; the file is opened and closed again.
int PackageProblem(const std::string& package_path);

// `host` and `port` are resolved like any stream address; `package_path` is the file. Exactly
// the size announced in the command is sent: a file that changes meanwhile ends the upload with
// kUploadPackageChanged before its last block goes out.
UploadResult UploadPackage(const std::string& host, int port, const std::string& package_path,
                           const UploadControl& control = {});

}  // namespace vorlisk
