#include "core/discovery/device_table.h"

#include <algorithm>

namespace vorlisk {

bool DeviceTable::ContainsIp(const std::wstring& ip) const {
    return std::any_of(devices_.begin(), devices_.end(), [&](const ListedDevice& device) {
        return device.row.texts[kColumnIp] == ip;
    });
}

bool DeviceTable::Add(const DeviceReply& reply) {
    if (ContainsIp(ReplyIpText(reply.bytes, encoding_)))
        return false;
    auto row = BuildDeviceRow(reply.bytes, devices_.size(), encoding_);
    if (!row)
        return false;
    devices_.push_back({std::move(*row), reply.interface_address});
    return true;
}

}  // namespace vorlisk
