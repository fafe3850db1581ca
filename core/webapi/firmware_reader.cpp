// SPDX-License-Identifier: MIT
#include "core/webapi/firmware_reader.h"

#include "core/common/parallel_jobs.h"

namespace vorlisk {

// Runs QueryFirmwareVersion once per target in parallel jobs that share one client, and files each
// result under its target's index whatever order they finish in. An entry still empty at the end
// was never asked, which DescribeFirmwareOutcome puts into words.
std::vector<std::optional<FirmwareResult>> ReadFirmwareVersions(
    const CHttpClient& client, std::span<const DeviceTarget> targets, const std::string& encoding,
    const FirmwareReadControl& control) {
    std::vector<std::optional<FirmwareResult>> results(targets.size());
    RunJobsInParallel(
        targets.size(), control.parallel,
        [&](size_t index) {
            // Each slot is written by its one job only.
            results[index] = QueryFirmwareVersion(client, targets[index], encoding);
            // Called after the slot is filled, since it receives a reference to that slot.
            if (control.on_result)
                control.on_result(index, *results[index]);
        },
        control.cancelled);
    return results;
}

const char* DescribeFirmwareOutcome(const std::optional<FirmwareResult>& result) {
    return result ? DescribeQueryStatus(result->status) : "not asked (cancelled)";
}

}  // namespace vorlisk
