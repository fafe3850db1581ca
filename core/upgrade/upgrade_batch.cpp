// SPDX-License-Identifier: MIT
#include "core/upgrade/upgrade_batch.h"

#include "core/discovery/dotted_address.h"
#include "core/upgrade/upload_package.h"

namespace vorlisk {

std::vector<DeviceUpgradeOutcome> RunUpgradeBatch(const std::vector<UpgradeTarget>& targets,
                                                  const UpgradeBatchSteps& steps) {
    std::vector<DeviceUpgradeOutcome> outcomes;
    bool cancelled = false;
    for (const UpgradeTarget& target : targets) {
        DeviceUpgradeOutcome outcome{target.ip_text, target.port, std::nullopt};
        if (!cancelled) {
            if (steps.before_each)
                steps.before_each(target);
            auto address = ParseStrictDottedAddress(target.ip_text);
            outcome.code = address ? steps.upload(FormatDottedAddress(*address), target.port)
                                   : kUploadCannotResolve;
            cancelled = outcome.code == kUploadCancelled;
        }
        outcomes.push_back(outcome);
    }
    return outcomes;
}

bool AllSucceeded(const std::vector<DeviceUpgradeOutcome>& outcomes) {
    if (outcomes.empty())
        return false;
    for (const DeviceUpgradeOutcome& outcome : outcomes)
        if (outcome.code != kUploadSucceeded)
            return false;
    return true;
}

}  // namespace vorlisk
