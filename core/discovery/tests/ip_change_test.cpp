// SPDX-License-Identifier: MIT
#include "core/discovery/ip_change.h"

#include <gtest/gtest.h>

#include <string>

#include "core/discovery/dotted_address.h"

namespace vorlisk {
namespace {

// Tests what happens to new IP settings before they are sent: CheckAndCompleteModify refuses
// impossible addresses, asks about a gateway in another segment, and fills in an empty gateway or
// DNS server. It works on the caller's settings in place, so the tests look at the settings
// afterwards as well as at the verdict. DhcpModify covers the other path, whose settings are
// followed into the request bytes. A dereferences the strict parser's result, so it needs valid
// text.
uint32_t A(const char* text) {
    return *ParseStrictDottedAddress(text);
}

TEST(IsSameSegment, ComparesTheFirstThreeOctets) {
    EXPECT_TRUE(IsSameSegment(A("192.168.1.20"), A("192.168.1.1")));
    // A segment is always the first three octets; no mask is passed in that could widen it.
    EXPECT_FALSE(IsSameSegment(A("192.168.1.20"), A("192.168.2.1")));
    EXPECT_FALSE(IsSameSegment(A("10.0.0.20"), A("192.168.1.1")));
}

TEST(CheckAndCompleteModify, Table) {
    struct Case {
        const char* what;
        const char* new_ip;
        const char* gateway;
        const char* dns;
        ModifyCheck check;
        // The settings after the call. Unless the check says kReady they must be unchanged, so a
        // refused or questioned input is never half completed.
        const char* gateway_after;
        const char* dns_after;
    };
    const Case cases[] = {
        {"last octet 0", "192.168.1.0", "0.0.0.0", "0.0.0.0", ModifyCheck::kInvalidAddress,
         "0.0.0.0", "0.0.0.0"},
        {"last octet 255", "192.168.1.255", "0.0.0.0", "0.0.0.0", ModifyCheck::kInvalidAddress,
         "0.0.0.0", "0.0.0.0"},
        {"loopback refused before completion", "127.0.0.5", "0.0.0.0", "0.0.0.0",
         ModifyCheck::kInvalidAddress, "0.0.0.0", "0.0.0.0"},
        {"empty gateway and dns completed", "192.168.1.20", "0.0.0.0", "0.0.0.0",
         ModifyCheck::kReady, "192.168.1.1", "192.168.1.1"},
        {"dns kept", "192.168.1.20", "192.168.1.254", "8.8.8.8", ModifyCheck::kReady,
         "192.168.1.254", "8.8.8.8"},
        {"gateway elsewhere warns, nothing changed", "10.0.0.20", "192.168.1.1", "0.0.0.0",
         ModifyCheck::kSegmentWarning, "192.168.1.1", "0.0.0.0"},
        {"the mask takes no part", "192.168.1.20", "192.168.2.1", "0.0.0.0",
         ModifyCheck::kSegmentWarning, "192.168.2.1", "0.0.0.0"},
        {"a completed gateway that is the new address itself", "192.168.1.1", "0.0.0.0", "0.0.0.0",
         ModifyCheck::kInvalidAddress, "0.0.0.0", "0.0.0.0"},
        {"an impossible gateway refused before the segment question", "192.168.1.20", "224.0.0.1",
         "0.0.0.0", ModifyCheck::kInvalidAddress, "224.0.0.1", "0.0.0.0"},
        {"an impossible DNS server refused before the segment question", "192.168.1.20", "10.0.0.1",
         "127.0.0.1", ModifyCheck::kInvalidAddress, "10.0.0.1", "127.0.0.1"},
        {"the subnet's last address as gateway", "192.168.1.20", "192.168.255.255", "0.0.0.0",
         ModifyCheck::kInvalidAddress, "192.168.255.255", "0.0.0.0"},
    };
    for (const Case& c : cases) {
        ModifySettings s;
        s.new_ip = A(c.new_ip);
        s.mask = A("255.255.0.0");
        s.gateway = A(c.gateway);
        s.dns = A(c.dns);
        EXPECT_EQ(CheckAndCompleteModify(s).check, c.check) << c.what;
        EXPECT_EQ(FormatDottedAddress(s.gateway), c.gateway_after) << c.what;
        EXPECT_EQ(FormatDottedAddress(s.dns), c.dns_after) << c.what;
    }
}

TEST(CheckAndCompleteModify, AcceptedWarningCompletesDnsAndKeepsGateway) {
    ModifySettings s;
    s.new_ip = A("10.0.0.20");
    s.mask = A("255.255.255.0");
    s.gateway = A("192.168.1.1");
    // The second argument says that the segment warning has been accepted, so the same kind of
    // input that gave kSegmentWarning above is now ready.
    EXPECT_EQ(CheckAndCompleteModify(s, true).check, ModifyCheck::kReady);
    EXPECT_EQ(FormatDottedAddress(s.gateway), "192.168.1.1");
    EXPECT_EQ(FormatDottedAddress(s.dns), "10.0.0.1");
}

TEST(CheckAndCompleteModify, NamesTheRuleTheSettingsBreak) {
    struct Case {
        const char* new_ip;
        const char* mask;
        const char* gateway;
        const char* dns;
        AddressRule broken;
    };
    const Case cases[] = {
        {"192.168.1.1", "255.255.255.0", "0.0.0.0", "0.0.0.0", AddressRule::kGatewayMissing},
        {"192.168.1.1", "255.255.255.0", "192.168.1.254", "0.0.0.0", AddressRule::kNone},
        {"192.168.1.20", "255.255.255.0", "192.168.1.20", "0.0.0.0",
         AddressRule::kGatewayIsNewAddress},
        {"192.168.1.20", "255.255.255.128", "0.0.0.0", "0.0.0.0", AddressRule::kNone},
        {"192.168.1.130", "255.255.255.192", "192.168.1.128", "0.0.0.0",
         AddressRule::kGatewayNetworkAddress},
        {"192.168.1.20", "255.255.255.0", "0.0.0.0", "224.1.1.1", AddressRule::kDnsMulticast},
        {"192.168.1.31", "255.255.255.240", "0.0.0.0", "0.0.0.0", AddressRule::kBroadcastAddress},
        {"192.168.1.20", "255.255.255.254", "0.0.0.0", "0.0.0.0", AddressRule::kMaskTooLong},
    };
    for (const Case& c : cases) {
        ModifySettings s;
        s.new_ip = A(c.new_ip);
        s.mask = A(c.mask);
        s.gateway = A(c.gateway);
        s.dns = A(c.dns);
        // The warning counts as accepted, so a gateway in another segment cannot hide which rule
        // is broken.
        const ModifyVerdict verdict = CheckAndCompleteModify(s, true);
        EXPECT_EQ(verdict.broken, c.broken) << c.new_ip << " " << c.mask << " " << c.gateway;
        EXPECT_EQ(verdict.check, c.broken == AddressRule::kNone ? ModifyCheck::kReady
                                                                : ModifyCheck::kInvalidAddress)
            << c.new_ip << " " << c.mask << " " << c.gateway;
    }
}

TEST(CheckAndCompleteModify, InvalidAddressWinsOverAnAcceptedWarning) {
    ModifySettings s;
    // Breaks the last octet rule while the gateway is also in another segment. Accepting the
    // warning must not let the address through.
    s.new_ip = A("10.0.0.255");
    s.gateway = A("192.168.1.1");
    const ModifyVerdict verdict = CheckAndCompleteModify(s, true);
    EXPECT_EQ(verdict.check, ModifyCheck::kInvalidAddress);
    EXPECT_EQ(verdict.broken, AddressRule::kLastOctet);
}

TEST(DhcpModify, CarriesOnlyTheOldAddressAndTheFlag) {
    const ModifySettings settings = DhcpModify(A("192.168.1.10"));
    const RequestRecord request = BuildModifyRequest(Magic::kA, settings);
    // Reads up to the NUL, so the field must be terminated.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&request[modify_field::kOldIp])),
              "192.168.1.10");
    EXPECT_EQ(request[modify_field::kDhcp], 1);
    // Covers each byte from the new IP up to the flag, the flag itself left out, so leftovers
    // between the fields would be noticed too.
    for (size_t offset = modify_field::kNewIp; offset < modify_field::kDhcp; ++offset)
        EXPECT_EQ(request[offset], 0) << offset;
}

}  // namespace
}  // namespace vorlisk
