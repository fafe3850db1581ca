// SPDX-License-Identifier: MIT
#include "core/upgrade/upgrade_batch.h"

#include <algorithm>
#include <atomic>

#include "core/common/parallel_jobs.h"
#include "core/discovery/dotted_address.h"

namespace vorlisk {

// Runs one upload per target as a job and collects how each ended, in target order. PackageUpload
// supplies the upload step: it binds one package path and adapts the batch callbacks, which take a
// device index, to the ones UploadPackage expects. AllSucceeded then condenses the outcomes into
// one verdict.
std::vector<DeviceUpgradeOutcome> RunUpgradeBatch(const std::vector<UpgradeTarget>& targets,
                                                  const UpgradeBatchSteps& steps, size_t parallel) {
    std::vector<DeviceUpgradeOutcome> outcomes;
    outcomes.reserve(targets.size());
    // Every slot exists before the first job starts, so jobs write by index without growing the
    // vector, and a device whose job never runs keeps an empty result, meaning not started.
    for (const UpgradeTarget& target : targets)
        outcomes.push_back({target.ip_text, target.port, std::nullopt});
    // Besides the operator's flag, an upload that ended cancelled stops the batch: the flag
    // may have been cleared since, or be one the upload step alone reads.
    std::atomic<bool> cancel_seen{false};
    RunJobsInParallel(
        targets.size(), parallel,
        [&](size_t index) {
            const UpgradeTarget& target = targets[index];
            if (steps.before_each)
                steps.before_each(index, target);
            auto address = ParseStrictDottedAddress(target.ip_text);
            const UploadResult result =
                address ? steps.upload(index, FormatDottedAddress(*address), target.port)
                        : UploadResult::Tool(kUploadCannotResolve);
            if (result.Cancelled())
                cancel_seen = true;
            // Stored before after_each runs, because that callback is handed this slot.
            outcomes[index].result = result;
            if (steps.after_each)
                steps.after_each(index, outcomes[index]);
        },
        [&] { return cancel_seen.load() || (steps.cancelled && steps.cancelled()); });
    return outcomes;
}

std::function<UploadResult(size_t index, const std::string& host, int port)> PackageUpload(
    std::string package_path, BatchUploadControl control) {
    return [path = std::move(package_path), control = std::move(control)](
               size_t index, const std::string& host, int port) {
        UploadControl one;
        one.cancelled = control.cancelled;
        one.timeout_ms = control.timeout_ms;
        if (control.on_progress)
            one.on_progress = [&](const UploadProgress& progress) {
                control.on_progress(index, progress);
            };
        return UploadPackage(host, port, path, one);
    };
}

bool AllSucceeded(const std::vector<DeviceUpgradeOutcome>& outcomes) {
    // all_of is true for an empty range, so without this test a batch of no devices would count as
    // a success.
    return !outcomes.empty() &&
           std::all_of(outcomes.begin(), outcomes.end(),
                       [](const auto& outcome) { return outcome.Succeeded(); });
}

}  // namespace vorlisk
