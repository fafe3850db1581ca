// SPDX-License-Identifier: MIT
#pragma once
// Whether a host on a local subnet holds an address, asked of the system's neighbour (ARP)
// layer without privilege. On Linux one empty UDP datagram to the host's discard port (9) makes
// the kernel resolve the address, rtnetlink tells what the resolution found, and a
// port-unreachable from the host shows it is there as well.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/platform/socket.h"

namespace vorlisk {

inline constexpr uint16_t kDiscardPort = 9;

enum class NeighbourAnswer {
    kPending,      // nothing shows a host yet
    kHeld,         // a neighbour entry with a link-layer address in a held state
    kPortRefused,  // the host answered the datagram with a port-unreachable
};

struct NeighbourFinding {
    NeighbourAnswer answer = NeighbourAnswer::kPending;
    std::string detail;  // the entry's state, for traces
};

class NeighbourCheck {
  public:
    // Starts the check. Nullopt, with `error` set, when it cannot run. `address` is host order.
    static std::optional<NeighbourCheck> Start(uint32_t address, std::string& error);
    NeighbourCheck(NeighbourCheck&&) noexcept;
    NeighbourCheck& operator=(NeighbourCheck&&) noexcept;
    ~NeighbourCheck();

    // The handles to wait on (kNoSocket entries are unused); Read when one is readable.
    std::array<SocketHandle, 2> Handles() const;

    // What has arrived so far; never blocks.
    NeighbourFinding Read();

    struct State;  // the platform's own

  private:
    explicit NeighbourCheck(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace vorlisk
