// SPDX-License-Identifier: MIT
#pragma once
// The Upgrade command over several devices: each one in turn to its own address and port,
// every outcome kept, the rest left out once the operator cancels.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/upgrade/upgrade_messages.h"

namespace vorlisk {

struct UpgradeTarget {
    std::string ip_text;  // the device row's IP address text: untrusted
    int port = 0;
};

struct UpgradeBatchSteps {
    std::function<void(const UpgradeTarget&)> before_each;  // e.g. the start message
    // Uploads to a dotted address; returns the result code.
    std::function<int(const std::string& host, int port)> upload;
};

// An IP text that is not a dotted IPv4 address is never used as a host: that device gets
// kUploadCannotResolve without any traffic.
std::vector<DeviceUpgradeOutcome> RunUpgradeBatch(const std::vector<UpgradeTarget>& targets,
                                                  const UpgradeBatchSteps& steps);

// True when every device reported success (and there was at least one).
bool AllSucceeded(const std::vector<DeviceUpgradeOutcome>& outcomes);

}  // namespace vorlisk
