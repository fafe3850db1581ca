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
    uint64_t bytes_sent = 0;
    uint64_t package_size = 0;
    int percent = 0;  // whole percentage sent
};

struct UploadControl {
    std::function<void(const UploadProgress&)> on_progress;  // after every chunk
    // Once every chunk is sent: each new count of package bytes the device has taken of what
    // the system still held for it, up to the package size.
    std::function<void(uint64_t taken, uint64_t package_size)> on_taken;
    std::function<bool()> cancelled;  // polled during waits and between chunks
    int32_t timeout_ms = kUploadTimeoutMs;
};

// 0 when `package_path` can be sent (a readable regular file, not empty, under 2 GiB), else
// the tool's outcome code UploadPackage would end with; the file is opened and closed again.
int PackageProblem(const std::string& package_path);

// `host` and `port` are resolved like any stream address; `package_path` is the file.
UploadResult UploadPackage(const std::string& host, int port, const std::string& package_path,
                           const UploadControl& control = {});

}  // namespace vorlisk
