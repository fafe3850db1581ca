// SPDX-License-Identifier: MIT
#include "core/discovery/as_they_come.h"

#include <gtest/gtest.h>

#include "core/discovery/tests/listed_rows.h"

namespace vorlisk {
namespace {

using test::Address;
using test::HeldAt;
using test::ListedRows;
using test::MacWithLastByte;

// Hands out addresses to devices that turn up one after another at the same factory address.
// LookAt tells what answers there, PlanNext plans an address for the device found, and Sent
// records the entry so that later looks and plans take it into account. The queue keeps that
// record between calls, so the order of look, plan and sent matters.
constexpr const char* kFactory = "192.168.1.64";

AssignSettings PlanFrom(const char* start) {
    AssignSettings settings;
    settings.start = Address(start);
    return WithAssignDefaults(settings);
}

// With no networks of the machine's own, addresses are passed over only because they are listed or
// held.
const InterfaceNetworks kNoNetworks;

TEST(AsTheyCome, SaysWhatAnswersAtTheFactoryAddress) {
    struct Case {
        const char* what;
        std::vector<test::ListedReply> replies;
        AsTheyCome::Seen seen;
    } cases[] = {
        {"nothing there", {{"192.168.1.65", 1}}, AsTheyCome::Seen::kNobody},
        {"one device", {{kFactory, 1}}, AsTheyCome::Seen::kOne},
        {"two devices", {{kFactory, 1}, {kFactory, 2}}, AsTheyCome::Seen::kSeveral},
    };
    for (const Case& c : cases) {
        // A new queue for each case, so no device counts as already sent.
        const AsTheyCome queue(PlanFrom("10.1.0.10"), Address(kFactory));
        EXPECT_EQ(queue.LookAt(ListedRows(c.replies).Rows()).seen, c.seen) << c.what;
    }
}

TEST(AsTheyCome, EachDeviceGetsTheNextFreeAddressAndASentOneIsNotTakenAgain) {
    AsTheyCome queue(PlanFrom("10.1.0.10"), Address(kFactory));
    const ListedRows first({{kFactory, 1}, {"10.1.0.11", 9}});
    const AsTheyCome::Look look = queue.LookAt(first.Rows());
    const AddressPlan plan = queue.PlanNext(look, first.Rows(), kNoNetworks, HeldAt({}));
    ASSERT_EQ(plan.entries.size(), 1u);
    EXPECT_EQ(plan.entries[0].target.mac, MacWithLastByte(1));
    EXPECT_EQ(plan.entries[0].new_ip, Address("10.1.0.10"));
    // Without this call device 1 would look like a new device at the next look and be given
    // another address.
    queue.Sent(plan.entries[0]);

    // The first device still answers at the factory address: it is not sent a second address.
    EXPECT_EQ(queue.LookAt(first.Rows()).seen, AsTheyCome::Seen::kStillThere);

    // The next one passes over the listed .11 and the taken .12.
    const ListedRows second({{kFactory, 2}, {"10.1.0.11", 9}, {"10.1.0.10", 1}});
    const AsTheyCome::Look next = queue.LookAt(second.Rows());
    ASSERT_EQ(next.seen, AsTheyCome::Seen::kOne);
    const AddressPlan later =
        queue.PlanNext(next, second.Rows(), kNoNetworks, HeldAt({Address("10.1.0.12")}));
    EXPECT_EQ(later.entries[0].new_ip, Address("10.1.0.13"));
    // Only .11 and .12 count as passed over. The sent .10 is listed by now too, but is not among
    // them.
    EXPECT_EQ(later.passed.size(), 2u);
}

}  // namespace
}  // namespace vorlisk
