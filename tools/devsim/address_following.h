// SPDX-License-Identifier: MIT
#pragma once
// --own-addresses: after an IP change the interface the request came in on takes the device's
// new address and gives up the old one, so the tool reaches the moved device at its new address.
#include <optional>
#include <string>

namespace vorlisk::devsim {

// One IP change as it touches the interface's addresses.
struct AddressMove {
    int interface_index = 0;
    std::string old_address;        // "A.B.C.D/PREFIX", as the device held it
    std::string new_address;        // with the request's mask
    bool new_already_held = false;  // another simulated device answers there already
    bool old_still_held = false;    // another simulated device still answers there
};

// "A.B.C.D/PREFIX" from an address and a contiguous mask; nullopt when either is not one.
std::optional<std::string> AddressWithPrefix(const std::string& ip, const std::string& mask);

// Adds the new address, then drops the old one; logs each step.
void FollowAddressMove(const AddressMove& move);

}  // namespace vorlisk::devsim
