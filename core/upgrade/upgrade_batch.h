// SPDX-License-Identifier: MIT
#pragma once
// The Upgrade command over several devices: each to its own address and port, one after the
// other or several at once, every outcome kept; only the operator's cancel leaves the rest out.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/upgrade/upgrade_messages.h"
#include "core/upgrade/upload_package.h"

namespace vorlisk {

struct UpgradeTarget {
    std::string ip_text;  // the device row's IP address text: untrusted
    int port = 0;
};

// `index` is the device's place among the targets. With more than one upload at a time, every
// step is called from the thread that runs that device's upload, several at once.
struct UpgradeBatchSteps {
    std::function<void(size_t index, const UpgradeTarget&)> before_each;  // e.g. the start message
    // Uploads to a dotted address and says how it ended.
    std::function<UploadResult(size_t index, const std::string& host, int port)> upload;
    // As each started device's outcome is known.
    std::function<void(size_t index, const DeviceUpgradeOutcome&)> after_each;
    // The operator's cancel: once it answers true no further upload starts. The running
    // uploads see it through their own UploadControl::cancelled.
    std::function<bool()> cancelled;
};

// An IP text that is not a dotted IPv4 address is never used as a host: that device gets
// kUploadCannotResolve without any traffic. Up to `parallel` uploads run at once, started in
// target order; the outcomes come back in target order.
std::vector<DeviceUpgradeOutcome> RunUpgradeBatch(const std::vector<UpgradeTarget>& targets,
                                                  const UpgradeBatchSteps& steps,
                                                  size_t parallel = 1);

// What a batch upload of one package file reports per device.
struct BatchUploadControl {
    std::function<void(size_t index, const UploadProgress&)> on_progress;
    std::function<bool()> cancelled;  // ends every running upload
    int32_t timeout_ms = kUploadTimeoutMs;
};

// The upload step that sends `package_path` with UploadPackage, reporting with the index.
std::function<UploadResult(size_t index, const std::string& host, int port)> PackageUpload(
    std::string package_path, BatchUploadControl control);

// True when every device reported success (and there was at least one).
bool AllSucceeded(const std::vector<DeviceUpgradeOutcome>& outcomes);

}  // namespace vorlisk
