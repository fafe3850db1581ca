// SPDX-License-Identifier: MIT
#include "tools/devsim/address_following.h"

#include <bit>

#include "core/discovery/dotted_address.h"
#include "tools/devsim/event_log.h"
#include "tools/devsim/interface_address.h"

namespace vorlisk::devsim {
namespace {

// Turns an address and mask into prefix form and carries out an address move on an interface.
// FollowAddressMove calls Change for each needed step; a failed step is logged as a warning and
// doesn't stop the next.
void Change(AddressChange change, int interface_index, const std::string& address) {
    const char* verb = change == AddressChange::kAdd ? "added" : "dropped";
    const std::string error = ChangeInterfaceAddress(change, interface_index, address);
    if (error.empty())
        LogLine(std::string("address ") + verb + " ip=" + address +
                " interface=" + std::to_string(interface_index));
    else
        LogLine(std::string("warning: address not ") + verb + " ip=" + address + ": " + error);
}

}  // namespace

std::optional<std::string> AddressWithPrefix(const std::string& ip, const std::string& mask) {
    const auto address = ParseStrictDottedAddress(ip);
    const auto bits = ParseStrictDottedAddress(mask);
    if (!address || !bits)
        return std::nullopt;
    const int prefix = std::countl_one(*bits);
    if (prefix == 0 || (prefix < 32 && (*bits << prefix) != 0))
        return std::nullopt;
    return ip + "/" + std::to_string(prefix);
}

void FollowAddressMove(const AddressMove& move) {
    if (!move.new_already_held)
        Change(AddressChange::kAdd, move.interface_index, move.new_address);
    if (!move.old_still_held)
        Change(AddressChange::kRemove, move.interface_index, move.old_address);
}

}  // namespace vorlisk::devsim
