// SPDX-License-Identifier: MIT
#include "core/discovery/as_they_come.h"

namespace vorlisk {

// Gives devices that share one factory address their new addresses one by one: LookAt classes a
// search, PlanNext plans for a kOne look, and Sent then records the MAC and moves the next address
// on.
AsTheyCome::Look AsTheyCome::LookAt(std::span<const ListedDevice* const> rows) const {
    Look look{Seen::kNobody, DevicesAtAddress(rows, factory_ip_)};
    if (look.at_factory.macs > 1)
        look.seen = Seen::kSeveral;
    else if (look.at_factory.macs == 1)
        look.seen = handled_.count(look.at_factory.mac) ? Seen::kStillThere : Seen::kOne;
    return look;
}

AddressPlan AsTheyCome::PlanNext(const Look& look, std::span<const ListedDevice* const> rows,
                                 const InterfaceNetworks& networks,
                                 const AddressCheck& check) const {
    // Needs a look with a row; after kNobody the pointer is null.
    return BuildAddressPlan({TargetOfRow(*look.at_factory.row)}, settings_,
                            ListedOrOwn(rows, networks), check, next_);
}

void AsTheyCome::Sent(const PlannedAssignment& entry) {
    handled_.insert(entry.target.mac);
    // Counts on from the address really given, so those passed over before it are not tried again.
    next_ = entry.new_ip + settings_.step;
}

}  // namespace vorlisk
