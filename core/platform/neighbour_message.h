// SPDX-License-Identifier: MIT
#pragma once
// The rtnetlink neighbour messages the address check reads: what the kernel's neighbour (ARP)
// table says about one IPv4 address.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vorlisk {

struct NeighbourReport {
    // An entry for the address with a link-layer address in a state that shows a host answered
    // (REACHABLE, STALE, DELAY, PROBE or PERMANENT).
    bool held = false;
    std::string state;       // the last state seen for the address ("REACHABLE"), for traces
    bool dump_done = false;  // the end (or the error) of a table dump was seen
};

// Reads a run of netlink messages as one receive returns them; bytes past a malformed
// message are ignored. `address` is host order.
NeighbourReport ReadNeighbourMessages(std::span<const uint8_t> bytes, uint32_t address);

// The netlink request for a dump of the IPv4 neighbour table.
std::vector<uint8_t> BuildNeighbourDumpRequest(uint32_t sequence);

// One neighbour message as the kernel sends it, for tests and fuzzing.
struct NeighbourEntry {
    uint32_t address = 0;  // host order
    uint16_t state = 0;    // NUD_* bits
    std::vector<uint8_t> link_layer_address;
    bool ipv4 = true;
    bool deleted = false;  // RTM_DELNEIGH instead of RTM_NEWNEIGH
};
std::vector<uint8_t> BuildNeighbourMessage(const NeighbourEntry& entry);
std::vector<uint8_t> BuildDumpDone();

}  // namespace vorlisk
