// SPDX-License-Identifier: MIT
#include "core/discovery/free_addresses.h"

#include <gtest/gtest.h>

#include <set>

#include "core/discovery/dotted_address.h"

namespace vorlisk {
namespace {

// Tests the search for free addresses, which walks a range by its step, passes over listed
// addresses, asks a check about the others in batches, and stops once enough are found, the range
// ends or the check cannot run. ListedAt plays the known devices and FakeCheck plays the network
// from fixed sets, so nothing is sent. FakeCheck also records what it was asked, which lets tests
// judge the batches as well as the result. A needs valid text, because it dereferences the strict
// parser's result unchecked.
uint32_t A(const char* text) {
    return *ParseStrictDottedAddress(text);
}

// A check that knows which addresses are held and records every batch it was asked.
struct FakeCheck {
    // An address in neither set is reported free, so a test names only the exceptions.
    explicit FakeCheck(std::set<uint32_t> held_at = {}, std::set<uint32_t> unreachable_at = {})
        : held(std::move(held_at)), unreachable(std::move(unreachable_at)) {}

    std::set<uint32_t> held;
    std::set<uint32_t> unreachable;
    // One entry for each call, in call order. The addresses are copied because the span only
    // borrows them.
    std::vector<std::vector<uint32_t>> batches;

    // The returned function points back to this object, which must stay alive and in place while
    // the function is in use.
    AddressCheck Get() {
        return [this](std::span<const uint32_t> addresses) {
            batches.emplace_back(addresses.begin(), addresses.end());
            std::vector<AddressCheckResult> results;
            for (uint32_t address : addresses) {
                // Asked first, so an address in both sets counts as not checked. Exactly one
                // result is added per address, in the order asked.
                if (unreachable.count(address))
                    results.push_back({AddressState::kNotChecked, "no ICMP socket"});
                else
                    results.push_back(
                        {held.count(address) ? AddressState::kTaken : AddressState::kFree, {}});
            }
            return results;
        };
    }
};

// The set is captured by value, so the function may outlive the argument. No value means nothing
// is known about the address, and the check has to be asked.
KnownTaken ListedAt(std::set<uint32_t> listed) {
    return [listed](uint32_t address) -> std::optional<PassedOver> {
        if (listed.count(address))
            return PassedOver::kListed;
        return std::nullopt;
    };
}

std::vector<std::string> Texts(const std::vector<uint32_t>& addresses) {
    std::vector<std::string> texts;
    for (uint32_t address : addresses) texts.push_back(FormatDottedAddress(address));
    return texts;
}

TEST(FindFreeAddresses, Table) {
    struct Case {
        const char* what;
        AddressRange range;
        size_t count;
        std::set<uint32_t> listed;
        std::set<uint32_t> held;
        std::vector<std::string> found;
        std::vector<std::string> passed;
        bool ran_out;
    };
    const Case cases[] = {
        {"all free",
         {A("10.0.0.10"), 1},
         3,
         {},
         {},
         {"10.0.0.10", "10.0.0.11", "10.0.0.12"},
         {},
         false},
        {"a listed one passed without asking",
         {A("10.0.0.10"), 1},
         2,
         {A("10.0.0.11")},
         {},
         {"10.0.0.10", "10.0.0.12"},
         {"10.0.0.11"},
         false},
        {"a taken one passed",
         {A("10.0.0.10"), 1},
         2,
         {},
         {A("10.0.0.10")},
         {"10.0.0.11", "10.0.0.12"},
         {"10.0.0.10"},
         false},
        {"by step",
         {A("10.0.0.10"), 10},
         3,
         {A("10.0.0.20")},
         {},
         {"10.0.0.10", "10.0.0.30", "10.0.0.40"},
         {"10.0.0.20"},
         false},
        {"the subnet ends",
         {A("10.0.0.253"), 1},
         4,
         {},
         {A("10.0.0.254")},
         {"10.0.0.253", "10.0.0.255"},
         {"10.0.0.254"},
         true},
        {"a wider mask goes on",
         {A("10.0.0.254"), 1, A("255.255.0.0")},
         3,
         {},
         {},
         {"10.0.0.254", "10.0.0.255", "10.0.1.0"},
         {},
         false},
        {"nothing wanted", {A("10.0.0.10"), 1}, 0, {}, {}, {}, {}, false},
        {"the top of the address space",
         {A("255.255.255.254"), 1},
         3,
         {},
         {},
         {"255.255.255.254", "255.255.255.255"},
         {},
         true},
    };
    for (const Case& c : cases) {
        FakeCheck check(c.held);
        const FreeAddresses free =
            FindFreeAddresses(c.range, c.count, ListedAt(c.listed), check.Get());
        EXPECT_EQ(Texts(free.addresses), c.found) << c.what;
        std::vector<uint32_t> passed;
        for (const SkippedAddress& skipped : free.passed) passed.push_back(skipped.address);
        EXPECT_EQ(Texts(passed), c.passed) << c.what;
        EXPECT_EQ(free.ran_out, c.ran_out) << c.what;
        EXPECT_TRUE(free.not_checked.empty()) << c.what;
        // The result alone would not settle this: the listed address must not even be asked about,
        // whatever the answer.
        for (const auto& batch : check.batches)
            for (uint32_t address : batch)
                EXPECT_EQ(c.listed.count(address), 0u) << c.what << ": asked about a listed one";
    }
}

TEST(FindFreeAddresses, SaysWhyItPassedEachOver) {
    // One address of each kind in a row: .1 is listed, .2 is held and .3 is free. The passed ones
    // are reported in the order of the walk.
    FakeCheck check({A("10.0.0.2")});
    const FreeAddresses free =
        FindFreeAddresses({A("10.0.0.1"), 1}, 1, ListedAt({A("10.0.0.1")}), check.Get());
    ASSERT_EQ(free.passed.size(), 2u);
    EXPECT_EQ(free.passed[0].why, PassedOver::kListed);
    EXPECT_EQ(free.passed[1].why, PassedOver::kTaken);
    EXPECT_EQ(Texts(free.addresses), std::vector<std::string>{"10.0.0.3"});
}

TEST(FindFreeAddresses, ChecksInBatchesOfWhatIsStillWanted) {
    FakeCheck check({A("10.0.0.11")});
    // Three are wanted, so three are asked about. The held .11 leaves one to find, and the second
    // batch asks only for .13 rather than three more.
    FindFreeAddresses({A("10.0.0.10"), 1}, 3, ListedAt({}), check.Get());
    ASSERT_EQ(check.batches.size(), 2u);
    EXPECT_EQ(Texts(check.batches[0]),
              (std::vector<std::string>{"10.0.0.10", "10.0.0.11", "10.0.0.12"}));
    EXPECT_EQ(Texts(check.batches[1]), std::vector<std::string>{"10.0.0.13"});

    FakeCheck many;
    // A large count must be split up: no single call may exceed kMaxCheckBatch.
    FindFreeAddresses({A("10.0.0.1"), 1, A("255.255.0.0")}, 40, ListedAt({}), many.Get());
    for (const auto& batch : many.batches) EXPECT_LE(batch.size(), kMaxCheckBatch);
}

TEST(FindFreeAddresses, StopsWhenTheCheckCannotRun) {
    // The failure sits in the middle of the first batch. The free .10 before it is kept, .12 after
    // it is not used although it is free, and no second batch is asked.
    FakeCheck check({}, {A("10.0.0.11")});
    const FreeAddresses free = FindFreeAddresses({A("10.0.0.10"), 1}, 3, ListedAt({}), check.Get());
    EXPECT_EQ(free.not_checked, "no ICMP socket");
    EXPECT_EQ(Texts(free.addresses), std::vector<std::string>{"10.0.0.10"});
    EXPECT_EQ(check.batches.size(), 1u);
}

}  // namespace
}  // namespace vorlisk
