// SPDX-License-Identifier: MIT
#include "core/webapi/firmware_query.h"

#include "core/common/trace.h"

namespace vorlisk {

// Requests kFirmwarePath from the device, interprets the reply using `encoding` and extracts the
// text after the version marker, passing on the status and cut flag that the marker search
// reports.
FirmwareResult QueryFirmwareVersion(const CHttpClient& client, const DeviceTarget& target,
                                    const std::string& encoding) {
    Trace("   vb.htm?paratest=firmwareversion ------------ \n");
    const DeviceAnswer answer =
        ReadDeviceAnswer(client.SendHttpRequest(target.host, target.port, kFirmwarePath), encoding);
    AnswerValue version = FindAnswerValue(answer, L"firmwareversion=");
    return {version.status, std::move(version.value), version.cut};
}

}  // namespace vorlisk
