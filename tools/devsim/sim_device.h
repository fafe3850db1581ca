// SPDX-License-Identifier: MIT
#pragma once
// One simulated device and the registry of all devices that one devsim process plays.
#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace vorlisk::devsim {

enum class AnswerMode { kUnicast, kBroadcast };

struct SimDevice {
    // What the device reply carries.
    std::string type = "IPCAMERA";
    std::string name = "Camera";
    std::string ip = "192.168.1.10";
    uint32_t http_port = 80;
    uint32_t rtsp_port = 554;
    std::array<uint8_t, 6> mac{0x00, 0x12, 0x34, 0x56, 0x78, 0x9A};
    uint8_t channels = 1;
    uint8_t flag = 0;
    uint8_t dvs_channels = 0;  // reply byte 166
    std::string model;         // the receiver clears it; sent so tests can see that
    AnswerMode answer = AnswerMode::kUnicast;
    int answers_per_request = 1;

    // Settings taken from modify requests.
    std::string mask = "255.255.255.0";
    std::string gateway;
    std::string dns;
    bool dhcp = false;

    // Web server and upgrade receiver, on the HTTP port.
    std::string firmware = "V2.4.1 build 20261201";
    std::string http_user = "admin";
    std::string http_password = "admin";
    std::string p2p_id;
    std::string p2p_password;
    std::string p2p_server = "p2p.example.net";
    std::string web_fault;          // empty: behave; otherwise a named fault mode
    std::string upgrade_fault;      // empty: behave; otherwise a named fault mode
    uint32_t upgrade_rate_kib = 0;  // the upgrade receiver's pace in KiB/s; 0: as fast as it can
    uint32_t upgrade_code = 0;      // the completion code answered to a whole package
};

// All devices of the process; every access goes through the lock.
class DeviceRegistry {
  public:
    explicit DeviceRegistry(std::vector<SimDevice> devices) : devices_(std::move(devices)) {}

    template <typename Visit>
    auto With(Visit&& visit) {
        std::lock_guard lock(mutex_);
        return visit(devices_);
    }

  private:
    std::mutex mutex_;
    std::vector<SimDevice> devices_;
};

}  // namespace vorlisk::devsim
