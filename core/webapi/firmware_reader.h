// SPDX-License-Identifier: MIT
#pragma once
// The firmware versions of many devices, several queries at once, each result handed on as
// soon as it is known: the window's Firmware column and the CLI's inventory.
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/webapi/device_target.h"
#include "core/webapi/firmware_query.h"
#include "core/webapi/http_client.h"

namespace vorlisk {

inline constexpr size_t kDefaultFirmwareConnections = 8;

struct FirmwareReadControl {
    size_t parallel = kDefaultFirmwareConnections;  // queries at once
    // Called once per asked device, from the thread that asked it, several at once.
    std::function<void(size_t index, const FirmwareResult& result)> on_result;
    // Once true no further query starts; the running ones end within the client's time limits.
    std::function<bool()> cancelled;
};

// One query per target, started in target order; the results in target order, empty for a
// device never asked because of a cancel.
std::vector<std::optional<FirmwareResult>> ReadFirmwareVersions(
    const CHttpClient& client, std::span<const DeviceTarget> targets, const std::string& encoding,
    const FirmwareReadControl& control = {});

// "ok", a failure's reason (DescribeQueryStatus), or that the device was not asked.
const char* DescribeFirmwareOutcome(const std::optional<FirmwareResult>& result);

}  // namespace vorlisk
