// SPDX-License-Identifier: MIT
#include "core/discovery/address_plan.h"

#include <gtest/gtest.h>

#include <set>

#include "core/discovery/tests/listed_rows.h"
#include "core/platform/text_codec.h"

namespace vorlisk {
namespace {

using test::Address;
using test::HeldAt;
using test::MacWithLastByte;

TEST(ParseTargetName, Table) {
    struct Case {
        const char* text;
        bool valid;
        std::optional<uint32_t> ip;
        std::optional<uint64_t> mac;
    };
    // An accepted text fills just one of ip and mac, and the other stays nullopt. Colons and
    // dashes, upper and lower case give the same number, with the first MAC byte in the highest
    // place: 00:1A:2B:3C:4D:5E becomes 0x001A2B3C4D5E.
    const Case cases[] = {
        {"10.0.0.5", true, Address("10.0.0.5"), std::nullopt},
        {"00:1A:2B:3C:4D:5E", true, std::nullopt, 0x001A2B3C4D5Eull},
        {"00-1a-2b-3c-4d-5e", true, std::nullopt, 0x001A2B3C4D5Eull},
        {"00:1A-2B:3C:4D:5E", false, std::nullopt, std::nullopt},  // mixed separators
        {"00:1A:2B:3C:4D", false, std::nullopt, std::nullopt},
        {"00:1A:2B:3C:4D:5G", false, std::nullopt, std::nullopt},
        {"001A2B3C4D5E", false, std::nullopt, std::nullopt},
        {"10.0.0.256", false, std::nullopt, std::nullopt},
        {"camera", false, std::nullopt, std::nullopt},
        {"", false, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto name = ParseTargetName(c.text);
        ASSERT_EQ(name.has_value(), c.valid) << c.text;
        // A refused text has no fields to compare, and the ASSERT above has already matched the
        // refusal with the table.
        if (!name)
            continue;
        EXPECT_EQ(name->ip, c.ip) << c.text;
        EXPECT_EQ(name->mac, c.mac) << c.text;
        // The text is kept as it was typed, so a MAC given with dashes and small letters is not
        // rewritten.
        EXPECT_EQ(name->text, c.text);
    }
}

// 10.0.0.20 (MAC ..01), 10.0.0.21 (..02), 10.0.0.22 answered by ..03 and ..04 (a conflict).
const test::ListedRows& SiteRows() {
    // Built once and shared by each call. The DevicesAtAddress test compares a row pointer with
    // &SiteRows().Row(1), which holds only while both come from the same object.
    static const test::ListedRows rows(
        {{"10.0.0.20", 1}, {"10.0.0.21", 2}, {"10.0.0.22", 3}, {"10.0.0.22", 4}});
    return rows;
}

// Parses the texts and resolves them together against the site rows. A text that ParseTargetName
// refuses must not be passed, because the optional is dereferenced without a check.
std::vector<PlanTarget> Resolve(std::vector<const char*> texts) {
    std::vector<TargetName> names;
    for (const char* text : texts) names.push_back(*ParseTargetName(text));
    return ResolveTargets(names, SiteRows().Rows());
}

TEST(TargetOfRow, SkipsRowsNoRequestCanName) {
    const test::ListedRows rows(
        {{"10.0.0.5", 1}, {"10.0.0.300", 2}, {"10.0.0.6", 3}, {"10.0.0.6", 4}});
    const TargetSkip expected[] = {TargetSkip::kNone, TargetSkip::kNoAddress,
                                   TargetSkip::kConflict};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(TargetOfRow(rows.Row(i)).skip, expected[i]) << i;
    EXPECT_EQ(TargetOfRow(rows.Row(0)).old_address, Address("10.0.0.5"));
    EXPECT_EQ(TargetOfRow(rows.Row(2)).devices_at_ip, 2u);
}

TEST(ResolveTargets, Table) {
    struct Case {
        const char* given;
        TargetSkip skip;
        const char* old_ip;
        uint64_t mac;
    };
    const Case cases[] = {
        {"10.0.0.20", TargetSkip::kNone, "10.0.0.20", MacWithLastByte(1)},
        {"00:1A:2B:3C:4D:02", TargetSkip::kNone, "10.0.0.21", MacWithLastByte(2)},
        {"10.0.0.22", TargetSkip::kConflict, "10.0.0.22", MacWithLastByte(3)},
        {"00:1A:2B:3C:4D:04", TargetSkip::kConflict, "10.0.0.22", MacWithLastByte(4)},
        {"10.0.0.99", TargetSkip::kNotFound, "10.0.0.99", 0},
        {"00:1A:2B:3C:4D:09", TargetSkip::kNotFound, "", MacWithLastByte(9)},
        {"00:1a:2b:3c:4d:01", TargetSkip::kNamedTwice, "10.0.0.20", MacWithLastByte(1)},
    };
    std::vector<const char*> texts;
    for (const Case& c : cases) texts.push_back(c.given);
    // The names go through one call because kNamedTwice depends on the earlier ones: the last MAC,
    // ..01, is the device that the first entry already named as 10.0.0.20.
    const std::vector<PlanTarget> targets = Resolve(texts);
    // Skipped and unknown names still yield a target, so index i pairs a target with its case.
    ASSERT_EQ(targets.size(), std::size(cases));
    for (size_t i = 0; i < targets.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(targets[i].skip, c.skip) << c.given;
        EXPECT_EQ(ToUtf8(targets[i].old_ip), c.old_ip) << c.given;
        EXPECT_EQ(targets[i].mac, c.mac) << c.given;
        EXPECT_EQ(targets[i].given, c.given);
    }
    // The indexes 2 and 4 point into the table above, at the conflict and at the address nobody
    // has. Moving cases there means changing them here.
    EXPECT_EQ(DescribeTargetSkip(targets[2]), "IP conflict: 2 devices answer at 10.0.0.22");
    EXPECT_EQ(DescribeTargetSkip(targets[4]), "not found");
}

// Lists the new addresses in entry order. An entry without one holds 0 and shows as a dash, so the
// result keeps one text per entry and a skipped target stays visible in its place.
std::vector<std::string> NewAddresses(const AddressPlan& plan) {
    std::vector<std::string> texts;
    for (const PlannedAssignment& entry : plan.entries)
        texts.push_back(entry.new_ip ? FormatDottedAddress(entry.new_ip) : "-");
    return texts;
}

TEST(BuildAddressPlan, Table) {
    struct Case {
        const char* what;
        std::vector<const char*> targets;
        AssignSettings settings;
        std::set<uint32_t> held;
        std::vector<std::string> new_ips;
        PlanProblem problem;
    };
    // The machine's own address lies in the subnet being planned, so ListedOrOwn has to report it
    // as well as the listed rows.
    const InterfaceNetworks machine({{Address("10.0.0.1"), Address("255.255.255.0"), 2}}, {});
    const Case cases[] = {
        {"in list order, listed passed over",
         {"10.0.0.21", "10.0.0.20"},
         {Address("10.0.0.19")},
         {},
         {"10.0.0.19", "10.0.0.23"},
         PlanProblem::kNone},
        {"a taken one passed over",
         {"10.0.0.20", "10.0.0.21"},
         {Address("10.0.0.30")},
         {Address("10.0.0.31")},
         {"10.0.0.30", "10.0.0.32"},
         PlanProblem::kNone},
        {"skipped targets take no address",
         {"10.0.0.22", "10.0.0.99", "10.0.0.20"},
         {Address("10.0.0.30")},
         {},
         {"-", "-", "10.0.0.30"},
         PlanProblem::kNone},
        {"by step",
         {"10.0.0.20", "10.0.0.21"},
         {Address("10.0.0.100"), 10},
         {},
         {"10.0.0.100", "10.0.0.110"},
         PlanProblem::kNone},
        {"the machine's own passed over",
         {"10.0.0.20"},
         {Address("10.0.0.1")},
         {},
         {"10.0.0.2"},
         PlanProblem::kNone},
        {"passing over runs into a refused address",
         {"10.0.0.20", "10.0.0.21"},
         {Address("10.0.0.253")},
         {Address("10.0.0.254")},
         {"10.0.0.253", "10.0.0.255"},
         PlanProblem::kRefused},
        {"passing over runs out of the subnet",
         {"10.0.0.20", "10.0.0.21"},
         {Address("10.0.0.250"), 3},
         {Address("10.0.0.250")},
         {"10.0.0.253", "-"},
         PlanProblem::kOutsideSubnet},
    };
    for (const Case& c : cases) {
        // Most cases give only a start. Their results rest on a step of 1 and on a subnet that
        // ends before 10.0.1.0.
        const AssignSettings settings = WithAssignDefaults(c.settings);
        const AddressPlan plan = BuildAddressPlan(
            Resolve(c.targets), settings, ListedOrOwn(SiteRows().Rows(), machine), HeldAt(c.held));
        // The entries are compared even when the verdict reports a problem, because the plan keeps
        // what it had assigned up to there.
        EXPECT_EQ(NewAddresses(plan), c.new_ips) << c.what;
        EXPECT_EQ(plan.verdict.problem, c.problem) << c.what;
    }
}

TEST(BuildAddressPlan, NamesThePassedOverAddresses) {
    const InterfaceNetworks machine({}, {});
    const AddressPlan plan = BuildAddressPlan(
        Resolve({"10.0.0.20", "10.0.0.21"}), WithAssignDefaults({Address("10.0.0.20")}),
        ListedOrOwn(SiteRows().Rows(), machine), HeldAt({Address("10.0.0.23")}));
    // The passed addresses are kept in the order they were tried: three listed ones, then .23,
    // which HeldAt reports as taken. The size is asserted first because the checks below index up
    // to 3.
    ASSERT_EQ(plan.passed.size(), 4u);
    EXPECT_EQ(plan.passed[0].why, PassedOver::kListed);  // .20, .21, .22 are listed
    EXPECT_EQ(plan.passed[3].address, Address("10.0.0.23"));
    EXPECT_EQ(plan.passed[3].why, PassedOver::kTaken);
    // Both targets draw from the same run, so the four addresses are passed over once and the next
    // two are handed out.
    EXPECT_EQ(NewAddresses(plan), (std::vector<std::string>{"10.0.0.24", "10.0.0.25"}));
}

TEST(BuildAddressPlan, NeverPlansAnAddressThatARowsTextNames) {
    // Texts a device's stack reads as its address, though no request could name them.
    const test::ListedRows rows({{"10.78.0.20", 1},
                                 {" 10.78.0.62", 2},
                                 {"10.78.0.63 ", 3},
                                 {"010.078.000.061", 4},
                                 {"10.78.0.64\xFF", 5},
                                 {"10.78.0.64", 6}});
    const InterfaceNetworks machine({}, {});
    std::vector<TargetName> names{*ParseTargetName("10.78.0.20")};
    const AddressPlan plan = BuildAddressPlan(ResolveTargets(names, rows.Rows()),
                                              WithAssignDefaults({Address("10.78.0.61")}),
                                              ListedOrOwn(rows.Rows(), machine), HeldAt({}));
    EXPECT_EQ(NewAddresses(plan), std::vector<std::string>{"10.78.0.65"});
    ASSERT_EQ(plan.passed.size(), 4u);
    for (const SkippedAddress& passed : plan.passed)
        EXPECT_EQ(passed.why, PassedOver::kListed) << FormatDottedAddress(passed.address);
    // Still no command target: a request names the device by its text.
    for (size_t i = 1; i <= 3; ++i)
        EXPECT_EQ(TargetOfRow(rows.Row(i)).skip, TargetSkip::kNoAddress) << i;
    // Two texts naming one address: both in conflict.
    EXPECT_EQ(TargetOfRow(rows.Row(4)).skip, TargetSkip::kConflict);
    EXPECT_EQ(TargetOfRow(rows.Row(5)).skip, TargetSkip::kConflict);
}

TEST(BuildAddressPlan, OneAtATimeFromALaterAddressInTheStartsSubnet) {
    const InterfaceNetworks machine({}, {});
    const AssignSettings settings = WithAssignDefaults({Address("10.0.0.30"), 5});
    const AddressPlan later =
        BuildAddressPlan(Resolve({"10.0.0.20"}), settings, ListedOrOwn(SiteRows().Rows(), machine),
                         HeldAt({}), Address("10.0.0.40"));
    EXPECT_EQ(NewAddresses(later), std::vector<std::string>{"10.0.0.40"});
    EXPECT_EQ(later.verdict.problem, PlanProblem::kNone);
    const AddressPlan beyond =
        BuildAddressPlan(Resolve({"10.0.0.20"}), settings, ListedOrOwn(SiteRows().Rows(), machine),
                         HeldAt({}), Address("10.0.1.4"));
    EXPECT_EQ(NewAddresses(beyond), std::vector<std::string>{"-"});
    EXPECT_EQ(beyond.verdict.problem, PlanProblem::kOutsideSubnet);
    EXPECT_EQ(beyond.verdict.address, Address("10.0.1.4"));
}

TEST(CheckPlanAddresses, Table) {
    struct Case {
        const char* what;
        AssignSettings settings;
        size_t count;
        PlanProblem problem;
        const char* address;
    };
    const Case cases[] = {
        {"fits", {Address("10.0.0.10")}, 3, PlanProblem::kNone, "0.0.0.0"},
        {"reaches .255", {Address("10.0.0.250")}, 6, PlanProblem::kRefused, "10.0.0.255"},
        {"leaves the subnet by step",
         {Address("10.0.0.200"), 50},
         3,
         PlanProblem::kOutsideSubnet,
         "10.0.1.44"},
        {"a wider mask holds it",
         {Address("10.0.0.200"), 50, Address("255.255.0.0")},
         2,
         PlanProblem::kNone,
         "0.0.0.0"},
        {"a mask with a hole",
         {Address("10.0.0.10"), 1, Address("255.0.255.0")},
         1,
         PlanProblem::kRefused,
         "10.0.0.10"},
        {"loopback start", {Address("127.0.0.10")}, 1, PlanProblem::kRefused, "127.0.0.10"},
        {"nothing to plan", {Address("10.0.0.255")}, 0, PlanProblem::kNone, "0.0.0.0"},
    };
    for (const Case& c : cases) {
        const PlanVerdict verdict = CheckPlanAddresses(WithAssignDefaults(c.settings), c.count);
        EXPECT_EQ(verdict.problem, c.problem) << c.what;
        EXPECT_EQ(FormatDottedAddress(verdict.address), c.address) << c.what;
    }
}

TEST(WithAssignDefaults, GatewayAndDnsFromTheStart) {
    const AssignSettings filled = WithAssignDefaults({Address("192.168.5.40")});
    EXPECT_EQ(filled.gateway, Address("192.168.5.1"));
    EXPECT_EQ(filled.dns, Address("192.168.5.1"));
    // The values are start, step, mask, gateway and DNS by position. A gateway or DNS server that
    // is already set must survive the defaults.
    const AssignSettings kept =
        WithAssignDefaults({Address("192.168.5.40"), 1, Address("255.255.255.0"),
                            Address("192.168.5.254"), Address("8.8.8.8")});
    EXPECT_EQ(kept.gateway, Address("192.168.5.254"));
    EXPECT_EQ(kept.dns, Address("8.8.8.8"));
}

TEST(PlanNeedsSegmentQuestion, WhenAPlannedAddressLeavesTheGatewaysSegment) {
    const InterfaceNetworks machine({}, {});
    auto plan_with = [&](AssignSettings settings) {
        return BuildAddressPlan(Resolve({"10.0.0.20", "10.0.0.21"}), settings,
                                ListedOrOwn(SiteRows().Rows(), machine), HeldAt({}));
    };
    const AssignSettings same = WithAssignDefaults({Address("10.0.0.100")});
    EXPECT_FALSE(PlanNeedsSegmentQuestion(plan_with(same), same));
    AssignSettings far = same;
    far.gateway = Address("192.168.1.1");
    EXPECT_TRUE(PlanNeedsSegmentQuestion(plan_with(far), far));
    // A /16 plan crossing into the next segment asks, as a single change there would.
    const AssignSettings wide =
        WithAssignDefaults({Address("10.0.0.250"), 10, Address("255.255.0.0")});
    EXPECT_TRUE(PlanNeedsSegmentQuestion(plan_with(wide), wide));
}

TEST(AnswersAt, ByMacAtTheAddress) {
    const auto rows = SiteRows().Rows();
    // MAC and address must both match. Device 2 is listed, but not at .20, and device 4 counts
    // although another device answered at .22 first.
    EXPECT_TRUE(AnswersAt(rows, MacWithLastByte(1), Address("10.0.0.20")));
    EXPECT_FALSE(AnswersAt(rows, MacWithLastByte(2), Address("10.0.0.20")));
    EXPECT_TRUE(AnswersAt(rows, MacWithLastByte(4), Address("10.0.0.22")));  // an other MAC
    EXPECT_FALSE(AnswersAt(rows, MacWithLastByte(1), Address("10.0.0.99")));
}

TEST(DevicesAtAddress, CountsTheMacs) {
    const auto rows = SiteRows().Rows();
    const FactoryAddressState one = DevicesAtAddress(rows, Address("10.0.0.21"));
    EXPECT_EQ(one.macs, 1u);
    EXPECT_EQ(one.mac, MacWithLastByte(2));
    // The result points at the listed row itself, not at a copy, so it is usable only as long as
    // the rows are.
    EXPECT_EQ(one.row, &SiteRows().Row(1));
    EXPECT_EQ(DevicesAtAddress(rows, Address("10.0.0.22")).macs, 2u);
    // An address that nobody answers at gives a count of 0 rather than an error.
    EXPECT_EQ(DevicesAtAddress(rows, Address("10.0.0.99")).macs, 0u);
}

}  // namespace
}  // namespace vorlisk
