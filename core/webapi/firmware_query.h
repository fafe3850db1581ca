// SPDX-License-Identifier: MIT
#pragma once
// The device's firmware version, read from its vb.htm interface.
#include <string>

#include "core/webapi/device_target.h"
#include "core/webapi/http_client.h"
#include "core/webapi/query_result.h"

namespace vorlisk {

constexpr const char* kFirmwarePath = "/vb.htm?paratest=firmwareversion";

struct FirmwareResult {
    QueryStatus status = QueryStatus::kOk;
    // What the Firmware Version field shows: all text after the marker, line ends included;
    // empty unless status is kOk.
    std::wstring version;
    bool cut = false;  // longer than kMaxAnswerValueChars: only its start is kept
};

FirmwareResult QueryFirmwareVersion(const CHttpClient& client, const DeviceTarget& target,
                                    const std::string& encoding);

}  // namespace vorlisk
