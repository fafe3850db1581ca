// SPDX-License-Identifier: MIT
#pragma once
// For the tests of the commands that change addresses: a scripted address check and a
// loopback port that catches the IP changes sent.
#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "core/discovery/free_addresses.h"
#include "core/discovery/tests/listed_rows.h"
#include "core/platform/socket.h"
#include "core/platform/socket_io.h"
#include "core/platform/wait.h"
#include "tools/devsim/discovery_request.h"

namespace vorlisk::test {

inline constexpr uint32_t kLoopbackAddress = 0x7F000001u;
inline constexpr const char* kInterface = "10.20.0.1";

// Free unless named taken; remembers every address it was asked about.
class ScriptedCheck {
  public:
    std::vector<uint32_t> taken;
    std::vector<uint32_t> asked;
    std::string not_checked;  // set: the check cannot run

    AddressCheck Check() {
        return [this](std::span<const uint32_t> addresses) {
            std::vector<AddressCheckResult> results;
            for (uint32_t address : addresses) {
                asked.push_back(address);
                if (!not_checked.empty())
                    results.push_back({AddressState::kNotChecked, not_checked});
                else if (std::find(taken.begin(), taken.end(), address) != taken.end())
                    results.push_back({AddressState::kTaken, {}});
                else
                    results.push_back({AddressState::kFree, {}});
            }
            return results;
        };
    }
    bool Asked(const char* address) const {
        return std::find(asked.begin(), asked.end(), Address(address)) != asked.end();
    }
};

// The IP changes that reach a loopback port, each once (a change goes out several times).
class ChangeCatcher {
  public:
    ChangeCatcher() : socket_(OpenUdpSocket()) {
        Bind(socket_.Get(), {kLoopbackAddress, 0});
        port_ = LocalEndpoint(socket_.Get()).value_or(Ipv4Endpoint{}).port;
    }
    uint16_t Port() const { return port_; }

    // "old>new mask gateway dns" per change, in the order they came.
    std::vector<std::string> Changes(bool expect_any = true) {
        if (expect_any)
            WaitReadable(socket_.Get(), std::chrono::seconds(5));
        std::array<uint8_t, 2048> buffer{};
        DatagramArrival arrival;
        while (ReceiveDatagram(socket_.Get(), buffer.data(), buffer.size(), arrival).status ==
               IoStatus::kDone) {
            const auto request =
                devsim::ParseDiscoveryRequest(std::span(buffer.data(), arrival.size));
            if (!request || !request->modify)
                continue;
            const devsim::ModifyRequest& c = request->change;
            const std::string text =
                c.old_ip + ">" + c.new_ip + " " + c.mask + " " + c.gateway + " " + c.dns;
            if (std::find(changes_.begin(), changes_.end(), text) == changes_.end())
                changes_.push_back(text);
        }
        return changes_;
    }

  private:
    Socket socket_;
    uint16_t port_ = 0;
    std::vector<std::string> changes_;
};

}  // namespace vorlisk::test
