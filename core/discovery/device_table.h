#pragma once
// A window-free device list: one row per IP text, in arrival order (used by the CLI and tests).
#include <cstdint>
#include <string>
#include <vector>

#include "core/discovery/device_row.h"
#include "core/discovery/reply_queue.h"

namespace vorlisk {

struct ListedDevice {
    DeviceRow row;
    uint32_t interface_address = 0;
};

class DeviceTable {
  public:
    explicit DeviceTable(std::string encoding = {}) : encoding_(std::move(encoding)) {}

    // Adds a row unless the IP text is listed or the type is unknown; true when added.
    bool Add(const DeviceReply& reply);
    bool ContainsIp(const std::wstring& ip) const;
    const std::vector<ListedDevice>& Devices() const { return devices_; }

  private:
    std::string encoding_;
    std::vector<ListedDevice> devices_;
};

}  // namespace vorlisk
