// SPDX-License-Identifier: MIT
#include "core/discovery/move_proposal.h"

#include <gtest/gtest.h>

#include <set>

#include "core/discovery/tests/listed_rows.h"

namespace vorlisk {
namespace {

using test::Address;
using test::HeldAt;

// Checks which address ProposeMove picks for a device that was reached through one of the
// machine's interfaces. A test lists the device as row 0, describes the machine with this helper,
// and passes an address check that decides which addresses are taken. The proposal walks up the
// interface's subnet from its lowest host address and records what it passed over and why. The
// helper makes a machine with one interface; the 2 in both entries ties the gateway to it, and a
// gateway of 0 means that there is none.
InterfaceNetworks Machine(const char* own, const char* mask, uint32_t gateway = 0) {
    return InterfaceNetworks(
        {{Address(own), Address(mask), 2}},
        gateway ? std::vector<DefaultGateway>{{2, gateway}} : std::vector<DefaultGateway>{});
}

TEST(ProposeMove, Table) {
    struct Case {
        const char* what;
        const char* own;
        const char* mask;
        std::vector<std::string> other_rows;
        std::set<uint32_t> held;
        MoveOutcome outcome;
        const char* new_ip;
        // Address() turns this default into 0, which Machine takes as no gateway.
        const char* gateway = "0.0.0.0";
    };
    const Case cases[] = {
        {"the lowest host address",
         "10.0.0.200",
         "255.255.255.0",
         {},
         {},
         MoveOutcome::kProposed,
         "10.0.0.1",
         "10.0.0.254"},
        // The empty gateway would be completed to .1: the device's own address.
        {"without a gateway, not .1",
         "10.0.0.200",
         "255.255.255.0",
         {},
         {},
         MoveOutcome::kProposed,
         "10.0.0.2"},
        {"the machine's own passed over",
         "10.0.0.1",
         "255.255.255.0",
         {},
         {},
         MoveOutcome::kProposed,
         "10.0.0.2"},
        {"a listed one and a taken one passed over",
         "10.0.0.1",
         "255.255.255.0",
         {"10.0.0.2"},
         {Address("10.0.0.3")},
         MoveOutcome::kProposed,
         "10.0.0.4"},
        {"a /16 subnet", "10.1.0.1", "255.255.0.0", {}, {}, MoveOutcome::kProposed, "10.1.0.2"},
        {"a /30 with both hosts taken",
         "10.0.0.1",
         "255.255.255.252",
         {},
         {Address("10.0.0.2")},
         MoveOutcome::kNoFreeAddress,
         "0.0.0.0"},
    };
    for (const Case& c : cases) {
        // Row 0 is the device to move. Its own address lies outside the subnets of the table; what
        // links it to the machine is the local address `c.own` that its reply came through.
        std::vector<test::ListedReply> replies = {{"192.168.1.64", 1, c.own}};
        // Row 0 has MAC byte 1, so the other rows count up from 2 to stay distinct.
        uint8_t mac = 2;
        for (const std::string& ip : c.other_rows) replies.push_back({ip, mac++, c.own});
        const test::ListedRows rows(replies);
        // For the row with a listed and a taken address, .1 is the machine's own, .2 is listed and
        // .3 is held, which leaves 10.0.0.4. The /30 has only the hosts .1 and .2, one its own and
        // one held, so nothing is left.
        const MoveProposal proposal = ProposeMove(
            rows.Row(0), rows.Rows(), Machine(c.own, c.mask, Address(c.gateway)), HeldAt(c.held));
        EXPECT_EQ(proposal.outcome, c.outcome) << c.what;
        EXPECT_EQ(FormatDottedAddress(proposal.new_ip), c.new_ip) << c.what;
        // The mask is expected even when no address was free.
        EXPECT_EQ(proposal.mask, Address(c.mask)) << c.what;
    }
}

TEST(ProposeMove, PassesOverRefusedHostAddressesOfAWideSubnet) {
    // 10.1.0.1 to 10.1.0.254 all listed: the next is 10.1.1.1, past .255 and .0 (with a
    // gateway, so .1 is no completed gateway of its own).
    std::vector<test::ListedReply> replies = {{"192.168.1.64", 1, "10.1.0.1"}};
    // The host number doubles as the last MAC byte; starting at 2 keeps it clear of the 1 in row
    // 0, and 254 still fits in a byte.
    for (int host = 2; host <= 254; ++host)
        replies.push_back(
            {"10.1.0." + std::to_string(host), static_cast<uint8_t>(host), "10.1.0.1"});
    const test::ListedRows rows(replies);
    const MoveProposal proposal =
        ProposeMove(rows.Row(0), rows.Rows(),
                    Machine("10.1.0.1", "255.255.0.0", Address("10.1.255.254")), HeldAt({}));
    EXPECT_EQ(FormatDottedAddress(proposal.new_ip), "10.1.1.1");
    // Must hold before the next line, where size() - 2 would wrap round on a shorter list.
    ASSERT_GE(proposal.passed.size(), 2u);
    EXPECT_EQ(proposal.passed[proposal.passed.size() - 2].why, PassedOver::kRefused);
}

TEST(ProposeMove, NamesTheTakenAddressOnTheWay) {
    const test::ListedRows rows({{"192.168.1.64", 1, "10.0.0.1"}});
    const MoveProposal proposal =
        ProposeMove(rows.Row(0), rows.Rows(), Machine("10.0.0.1", "255.255.255.0"),
                    HeldAt({Address("10.0.0.2")}));
    // Entries come in the order of the walk: first .1, the machine's own, then .2, which the check
    // reports as taken.
    ASSERT_EQ(proposal.passed.size(), 2u);
    EXPECT_EQ(proposal.passed[0].why, PassedOver::kOwn);
    EXPECT_EQ(proposal.passed[1].address, Address("10.0.0.2"));
    EXPECT_EQ(proposal.passed[1].why, PassedOver::kTaken);
    EXPECT_EQ(FormatDottedAddress(proposal.new_ip), "10.0.0.3");
}

TEST(ProposeMove, GatewayOfTheInterfaceWhenThereIsOne) {
    const test::ListedRows rows({{"192.168.1.64", 1, "10.0.0.1"}});
    EXPECT_EQ(ProposeMove(rows.Row(0), rows.Rows(),
                          Machine("10.0.0.1", "255.255.255.0", Address("10.0.0.254")), HeldAt({}))
                  .gateway,
              Address("10.0.0.254"));
    // Without a default gateway the proposal carries 0 instead of a made-up address.
    EXPECT_EQ(
        ProposeMove(rows.Row(0), rows.Rows(), Machine("10.0.0.1", "255.255.255.0"), HeldAt({}))
            .gateway,
        0u);
}

TEST(ProposeMove, NothingWithoutTheInterfaceOrTheCheck) {
    const test::ListedRows rows({{"192.168.1.64", 1, "10.0.0.9"}});
    EXPECT_EQ(
        ProposeMove(rows.Row(0), rows.Rows(), Machine("10.0.0.1", "255.255.255.0"), HeldAt({}))
            .outcome,
        MoveOutcome::kUnknownInterface);
    const test::ListedRows reached({{"192.168.1.64", 1, "10.0.0.1"}});
    const MoveProposal unchecked =
        ProposeMove(reached.Row(0), reached.Rows(), Machine("10.0.0.1", "255.255.255.0"),
                    [](std::span<const uint32_t> addresses) {
                        // Answers with one result for each address asked about, as HeldAt does,
                        // but none of them is checked. The text of the result must come back as
                        // the reason of the proposal.
                        return std::vector<AddressCheckResult>(
                            addresses.size(), {AddressState::kNotChecked, "no ICMP"});
                    });
    EXPECT_EQ(unchecked.outcome, MoveOutcome::kNotChecked);
    EXPECT_EQ(unchecked.reason, "no ICMP");
    EXPECT_EQ(unchecked.new_ip, 0u);
}

}  // namespace
}  // namespace vorlisk
