#include "core/webapi/firmware_query.h"

#include "core/platform/trace.h"

namespace vorlisk {

FirmwareResult QueryFirmwareVersion(const CHttpClient& client, const DeviceTarget& target,
                                    const std::string& encoding) {
    Trace("   vb.htm?paratest=firmwareversion ------------ \n");
    DeviceAnswer answer =
        ReadDeviceAnswer(client.SendHttpRequest(target.host, target.port, kFirmwarePath), encoding);
    FirmwareResult result{answer.status, {}};
    if (answer.status != QueryStatus::kOk)
        return result;
    if (auto version = ValueAfterMarker(answer.text, L"firmwareversion="))
        result.version = std::move(*version);
    else
        result.status = QueryStatus::kMarkerMissing;
    return result;
}

}  // namespace vorlisk
