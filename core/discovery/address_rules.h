// SPDX-License-Identifier: MIT
#pragma once
// The rules that keep a device from being given IP settings no device can hold. The ping probes
// an address as a candidate new address, so it refuses what BrokenNewAddressRule refuses.
#include <cstdint>

namespace vorlisk {

enum class AddressRule {
    kNone,  // every rule holds
    // The new address on its own.
    kLastOctet,            // ends in .0 or .255
    kFirstOctetZero,       // starts with 0
    kLoopback,             // starts with 127
    kMulticastOrReserved,  // starts with 224 or above
    // The subnet mask, and the new address within its subnet.
    kMaskEmpty,          // 0.0.0.0
    kMaskNotContiguous,  // not ones followed by zeros
    kMaskTooShort,       // shorter than /8
    kMaskTooLong,        // longer than /30: no room for a device and a gateway
    kNetworkAddress,     // the new address is its subnet's network address
    kBroadcastAddress,   // the new address is its subnet's broadcast address
    // The gateway, as given or as completed from an empty field.
    kGatewayMissing,           // empty, and the completion (last octet 1) is the new address
    kGatewayIsNewAddress,      // the new address itself
    kGatewayMulticast,         // 224 to 239
    kGatewayBroadcast,         // 255.255.255.255
    kGatewayNetworkAddress,    // of the new address's subnet
    kGatewayBroadcastAddress,  // of the new address's subnet
    // The DNS server.
    kDnsZeroNetwork,  // starts with 0
    kDnsLoopback,     // starts with 127
    kDnsMulticast,    // 224 to 239
    kDnsBroadcast,    // 255.255.255.255
    kCount,
};

// The first rule `address` breaks as a new address, whatever its mask; kNone when none.
AddressRule BrokenNewAddressRule(uint32_t address);

// The first rule the new address and mask break: BrokenNewAddressRule's, then the mask's and the
// subnet's.
AddressRule BrokenAddressRule(uint32_t new_ip, uint32_t mask);

// The first rule a gateway breaks for the new address and mask; `completed` tells that it was
// filled in from an empty field.
AddressRule BrokenGatewayRule(uint32_t gateway, uint32_t new_ip, uint32_t mask, bool completed);

AddressRule BrokenDnsRule(uint32_t dns);

// What a refusal of any of them says, followed on the command line by ": " and the rule.
constexpr const char* kInvalidAddressText = "Invalid IP address";

// A short English text naming the rule, for the command line and traces.
const char* DescribeAddressRule(AddressRule rule);

}  // namespace vorlisk
