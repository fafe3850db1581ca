// SPDX-License-Identifier: MIT
#include "core/discovery/address_rules.h"

namespace vorlisk {
namespace {

// Judges IP settings by bit arithmetic on host-order addresses and answers with the first rule
// broken, so the order of the tests decides which one the operator reads about. BrokenAddressRule
// starts with BrokenNewAddressRule and makes sure of the mask before it derives a network or
// broadcast address from it. BrokenGatewayRule derives both without testing the mask, so it relies
// on a mask that has already passed. DescribeAddressRule turns the answer into text, and nothing
// is kept between calls.
constexpr uint32_t kLimitedBroadcast = 0xFFFFFFFFu;
constexpr int kShortestPrefix = 8;
constexpr int kLongestPrefix = 30;

uint32_t FirstOctet(uint32_t address) {
    return address >> 24;
}

bool IsMulticast(uint32_t address) {
    return FirstOctet(address) >= 224 && FirstOctet(address) <= 239;
}

// The leading ones of a contiguous mask.
int PrefixLength(uint32_t mask) {
    int length = 0;
    // The bound is tested before the shift, because shifting a 32-bit value by 32 is undefined. A
    // mask of all ones therefore ends with length 32.
    for (; length < 32 && (mask & (0x80000000u >> length)) != 0; ++length) {
    }
    return length;
}

uint32_t NetworkAddress(uint32_t address, uint32_t mask) {
    return address & mask;
}

uint32_t SubnetBroadcast(uint32_t address, uint32_t mask) {
    return address | ~mask;
}

}  // namespace

AddressRule BrokenNewAddressRule(uint32_t address) {
    const uint32_t last_octet = address & 0xFF;
    if (last_octet == 0 || last_octet == 255)
        return AddressRule::kLastOctet;
    if (FirstOctet(address) == 0)
        return AddressRule::kFirstOctetZero;
    if (FirstOctet(address) == 127)
        return AddressRule::kLoopback;
    if (FirstOctet(address) >= 224)
        return AddressRule::kMulticastOrReserved;
    return AddressRule::kNone;
}

AddressRule BrokenAddressRule(uint32_t new_ip, uint32_t mask) {
    if (const AddressRule broken = BrokenNewAddressRule(new_ip); broken != AddressRule::kNone)
        return broken;
    // An empty mask would pass the test for contiguity, since its host part is all ones and adding
    // one wraps to 0. It would then be reported as too short.
    if (mask == 0)
        return AddressRule::kMaskEmpty;
    // Ones then zeros exactly when the host part is a run of low ones: adding one clears it.
    const uint32_t host_part = ~mask;
    if ((host_part & (host_part + 1)) != 0)
        return AddressRule::kMaskNotContiguous;
    // PrefixLength counts leading ones only, which is the whole prefix just because masks with
    // gaps have been turned away above.
    if (PrefixLength(mask) < kShortestPrefix)
        return AddressRule::kMaskTooShort;
    if (PrefixLength(mask) > kLongestPrefix)
        return AddressRule::kMaskTooLong;
    if (new_ip == NetworkAddress(new_ip, mask))
        return AddressRule::kNetworkAddress;
    if (new_ip == SubnetBroadcast(new_ip, mask))
        return AddressRule::kBroadcastAddress;
    return AddressRule::kNone;
}

AddressRule BrokenGatewayRule(uint32_t gateway, uint32_t new_ip, uint32_t mask, bool completed) {
    // One clash has two answers: a gateway the operator typed is named as wrong, while one filled
    // in from an empty field leads to a request to give one.
    if (gateway == new_ip)
        return completed ? AddressRule::kGatewayMissing : AddressRule::kGatewayIsNewAddress;
    if (IsMulticast(gateway))
        return AddressRule::kGatewayMulticast;
    if (gateway == kLimitedBroadcast)
        return AddressRule::kGatewayBroadcast;
    // Only the two ends of the subnet are refused; a gateway in another subnet breaks no rule
    // here.
    if (gateway == NetworkAddress(new_ip, mask))
        return AddressRule::kGatewayNetworkAddress;
    if (gateway == SubnetBroadcast(new_ip, mask))
        return AddressRule::kGatewayBroadcastAddress;
    return AddressRule::kNone;
}

// Looks at the DNS server alone, so it may lie in any subnet and may equal the new address.
AddressRule BrokenDnsRule(uint32_t dns) {
    if (FirstOctet(dns) == 0)
        return AddressRule::kDnsZeroNetwork;
    if (FirstOctet(dns) == 127)
        return AddressRule::kDnsLoopback;
    if (IsMulticast(dns))
        return AddressRule::kDnsMulticast;
    if (dns == kLimitedBroadcast)
        return AddressRule::kDnsBroadcast;
    return AddressRule::kNone;
}

// The texts are string literals, so the pointer stays valid and needs no freeing.
const char* DescribeAddressRule(AddressRule rule) {
    switch (rule) {
        case AddressRule::kNone:
            return "the settings keep every rule";
        case AddressRule::kLastOctet:
            return "the new address may not end in .0 or .255";
        case AddressRule::kFirstOctetZero:
            return "the new address may not start with 0";
        case AddressRule::kLoopback:
            return "the new address may not start with 127 (loopback)";
        case AddressRule::kMulticastOrReserved:
            return "the new address may not start with 224 or above (multicast, reserved)";
        case AddressRule::kMaskEmpty:
            return "the subnet mask may not be 0.0.0.0";
        case AddressRule::kMaskNotContiguous:
            return "the subnet mask must be ones followed by zeros (such as 255.255.255.0)";
        case AddressRule::kMaskTooShort:
            return "the subnet mask may not be shorter than /8 (255.0.0.0)";
        case AddressRule::kMaskTooLong:
            return "the subnet mask may not be longer than /30 (255.255.255.252)";
        case AddressRule::kNetworkAddress:
            return "the new address may not be the network address of its subnet";
        case AddressRule::kBroadcastAddress:
            return "the new address may not be the broadcast address of its subnet";
        case AddressRule::kGatewayMissing:
            return "give a gateway: the default one (last octet 1) is the new address itself";
        case AddressRule::kGatewayIsNewAddress:
            return "the gateway may not be the new address itself";
        case AddressRule::kGatewayMulticast:
            return "the gateway may not be a multicast address (224 to 239)";
        case AddressRule::kGatewayBroadcast:
            return "the gateway may not be the broadcast address 255.255.255.255";
        case AddressRule::kGatewayNetworkAddress:
            return "the gateway may not be the network address of the new address's subnet";
        case AddressRule::kGatewayBroadcastAddress:
            return "the gateway may not be the broadcast address of the new address's subnet";
        case AddressRule::kDnsZeroNetwork:
            return "the DNS server may not start with 0";
        case AddressRule::kDnsLoopback:
            return "the DNS server may not start with 127 (loopback)";
        case AddressRule::kDnsMulticast:
            return "the DNS server may not be a multicast address (224 to 239)";
        case AddressRule::kDnsBroadcast:
            return "the DNS server may not be the broadcast address 255.255.255.255";
        // kCount is no rule; it falls through to the text for unknown values, as does a number
        // outside the enum.
        case AddressRule::kCount:
            break;
    }
    return "unknown rule";
}

}  // namespace vorlisk
