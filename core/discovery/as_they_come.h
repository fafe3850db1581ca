// SPDX-License-Identifier: MIT
#pragma once
// Factory-default devices share one address, so they get their planned addresses one at a
// time, each as it is connected: what a search shows at the factory address, and which address
// the next device gets.
#include <cstddef>
#include <cstdint>
#include <set>
#include <span>

#include "core/discovery/address_plan.h"

namespace vorlisk {

class AsTheyCome {
  public:
    enum class Seen {
        kNobody,      // no device answers at the factory address
        kOne,         // exactly one MAC, not given an address yet: its turn
        kSeveral,     // more than one MAC: a change would reach them all, so none is sent
        kStillThere,  // the one MAC was given its address but still answers there
    };
    struct Look {
        Seen seen = Seen::kNobody;
        FactoryAddressState at_factory;
    };

    // `settings` with the defaults filled in.
    AsTheyCome(const AssignSettings& settings, uint32_t factory_ip)
        : settings_(settings), factory_ip_(factory_ip), next_(settings.start) {}

    // What the rows of a search show at the factory address.
    Look LookAt(std::span<const ListedDevice* const> rows) const;
    // The plan for the device of a kOne look, from the next address on; `rows` is the search
    // that showed it.
    AddressPlan PlanNext(const Look& look, std::span<const ListedDevice* const> rows,
                         const InterfaceNetworks& networks, const AddressCheck& check) const;
    // The plan's device was sent its address: the next device gets a later one.
    void Sent(const PlannedAssignment& entry);

    size_t SentCount() const { return handled_.size(); }
    uint32_t FactoryIp() const { return factory_ip_; }
    const AssignSettings& Settings() const { return settings_; }

  private:
    AssignSettings settings_;
    uint32_t factory_ip_;
    uint32_t next_;
    std::set<uint64_t> handled_;  // MACs sent an address
};

}  // namespace vorlisk
