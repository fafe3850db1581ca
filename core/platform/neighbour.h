#pragma once
// Whether a host on a local subnet holds an address, asked of the kernel's neighbour (ARP)
// layer without privilege: one empty UDP datagram to the host's discard port (9) makes the
// kernel resolve the address, rtnetlink tells what the resolution found, and a port-unreachable
// from the host shows it is there as well.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/platform/unique_fd.h"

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
    // Subscribes to neighbour changes, sends the datagram and asks for the current table.
    // Nullopt, with `error` set, when the check cannot run. `address` is host order.
    static std::optional<NeighbourCheck> Start(uint32_t address, std::string& error);

    // The descriptors to wait on; Read when one is readable.
    std::array<int, 2> Descriptors() const { return {netlink_.Get(), datagram_.Get()}; }

    // What has arrived so far; never blocks.
    NeighbourFinding Read();

  private:
    NeighbourCheck(uint32_t address, UniqueFd netlink, UniqueFd datagram);
    NeighbourFinding ReadTable();
    bool ReadRefusal();
    bool RequestDump();

    uint32_t address_;
    UniqueFd netlink_;
    UniqueFd datagram_;
    uint32_t dump_sequence_ = 0;
    bool dump_running_ = false;
    bool dump_wanted_ = false;  // notifications were lost while a dump ran: ask again after it
    std::string last_state_;
};

}  // namespace vorlisk
