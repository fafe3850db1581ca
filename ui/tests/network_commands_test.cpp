// SPDX-License-Identifier: MIT
// Moving a device to the machine's network and assigning addresses to many rows, against a
// scripted operator, a scripted form, a scripted address check and a loopback port that
// catches the IP changes sent.
#include <gtest/gtest.h>

#include "core/discovery/tests/listed_rows.h"
#include "ui/tests/network_fixtures.h"
#include "ui/tests/scripted_window.h"
#include "ui/window_commands.h"

namespace vorlisk::ui {
namespace {

using test::Address;
using test::ChangeCatcher;
using test::kInterface;
using test::kLoopbackAddress;
using test::ListedReply;
using test::ListedRows;
using test::ScriptedCheck;

// Gives the settings it is told to and answers the preview; keeps what it was shown.
class ScriptedForm : public AssignForm {
  public:
    // Empty stands for Cancel in the settings form.
    std::optional<AssignSettings> settings;
    bool send = true;
    // One entry for each time the form was opened, so its size also tells whether a command opened
    // it at all.
    std::vector<AssignSettings> shown;
    // Stays empty until a plan gets as far as the preview, which is how the tests tell a refusal
    // before the preview from a declined one.
    std::optional<AssignPreview> preview;

    std::optional<AssignSettings> AskSettings(const AssignSettings& first) override {
        shown.push_back(first);
        return settings;
    }
    bool ConfirmPlan(const AssignPreview& plan) override {
        preview = plan;
        return send;
    }
};

AssignSettings StartingAt(const char* start, uint32_t step = 1) {
    AssignSettings settings;
    settings.start = Address(start);
    settings.step = step;
    return settings;
}

class NetworkCommandsTest : public ::testing::Test {
  protected:
    // The indexes count rows, not the entries a test lists: entries with the same address share a
    // row. The result points into `rows`, which has to outlive it.
    std::vector<const ListedDevice*> Picked(const ListedRows& rows, std::vector<size_t> picked) {
        std::vector<const ListedDevice*> devices;
        for (size_t i : picked) devices.push_back(&rows.Row(i));
        return devices;
    }

    FakeWindow window_;
    ScriptedOperator operator_;
    Catalogue texts_;
    ScriptedCheck check_;
    ChangeCatcher catcher_;
    InterfaceSocketSet sockets_{[] { return std::vector<uint32_t>{kLoopbackAddress}; }};
    InterfaceNetworks networks_{{{Address(kInterface), Address("255.255.255.0"), 3}},
                                {{3, Address("10.20.0.254")}}};
    // Declared last because members are built in declaration order and this one uses those above
    // it, among them the port the catcher listens on. The networks are fetched through a lambda
    // that reads the member at each call, so a test can replace `networks_` after the fixture is
    // built and the commands see the new value.
    WindowCommands commands_{window_,
                             operator_,
                             window_,
                             texts_,
                             {sockets_,
                              {kLoopbackAddress, kLoopbackAddress, catcher_.Port()},
                              {},
                              "./config.ini",
                              [this] { return networks_; },
                              check_.Check()}};
};

TEST_F(NetworkCommandsTest, MoveFillsTheLowestFreeAddressAndModifyIpSendsIt) {
    const ListedRows rows({{"192.168.1.64", 1, kInterface}, {"10.20.0.2", 2, kInterface}});
    check_.taken = {Address("10.20.0.3")};
    commands_.MoveToNetwork(rows.Row(0), rows.Rows());
    EXPECT_EQ(window_.fields.old_ip, Address("192.168.1.64"));
    EXPECT_EQ(window_.fields.new_ip, Address("10.20.0.4"));
    EXPECT_EQ(window_.fields.mask, Address("255.255.255.0"));
    EXPECT_EQ(window_.fields.gateway, Address("10.20.0.254"));
    // The machine's own and the listed address are passed over without asking.
    EXPECT_FALSE(check_.Asked("10.20.0.1"));
    EXPECT_FALSE(check_.Asked("10.20.0.2"));
    EXPECT_EQ(operator_.status,
              L"New IP 10.20.0.4 proposed for 192.168.1.64 on 10.20.0.0/24 (3 addresses passed "
              L"over): press Modify IP to send it");
    EXPECT_TRUE(catcher_.Changes(false).empty());  // nothing goes out before Modify IP

    commands_.ModifyIp();
    EXPECT_EQ(
        catcher_.Changes(),
        std::vector<std::string>{"192.168.1.64>10.20.0.4 255.255.255.0 10.20.0.254 10.20.0.1"});
    EXPECT_EQ(window_.followed,
              (std::vector<AddressChange>{{Address("192.168.1.64"), Address("10.20.0.4")}}));
}

TEST_F(NetworkCommandsTest, WithoutADefaultGatewayTheGatewayIsLeftEmpty) {
    networks_ = InterfaceNetworks({{Address(kInterface), Address("255.255.255.0"), 3}}, {});
    // The gateway and the DHCP tick are set beforehand to prove that Move clears them. Values left
    // from an earlier device would otherwise go out with the next Modify IP.
    window_.fields.gateway = Address("192.168.1.1");
    window_.fields.dhcp = true;
    const ListedRows rows({{"192.168.1.64", 1, kInterface}});
    commands_.MoveToNetwork(rows.Row(0), rows.Rows());
    EXPECT_EQ(window_.fields.new_ip, Address("10.20.0.2"));
    EXPECT_EQ(window_.fields.gateway, 0u);
    EXPECT_FALSE(window_.fields.dhcp);
}

// `interface_address` is the interface the reply came through, while the machine itself always has
// kInterface; the two differ in the case where the interface is gone. An empty `not_checked` lets
// the address check run, and other text is the reason it could not.
struct UnmovedCase {
    const char* name;
    const char* interface_address;
    const char* netmask;
    bool all_taken;
    const char* not_checked;
    const wchar_t* status;
};

class NothingProposed : public NetworkCommandsTest,
                        public ::testing::WithParamInterface<UnmovedCase> {};

// Both address fields must still be 0 afterwards. A half-filled form could be sent with Modify IP,
// so the outcome is either all the fields or none.
TEST_P(NothingProposed, FillsNothingAndSaysWhyInTheStatusLine) {
    const UnmovedCase& c = GetParam();
    networks_ = InterfaceNetworks({{Address(kInterface), Address(c.netmask), 3}}, {});
    if (c.all_taken)
        for (const char* address :
             {"10.20.0.2", "10.20.0.3", "10.20.0.4", "10.20.0.5", "10.20.0.6"})
            check_.taken.push_back(Address(address));
    check_.not_checked = c.not_checked;
    const ListedRows rows({{"192.168.1.64", 1, c.interface_address}});
    commands_.MoveToNetwork(rows.Row(0), rows.Rows());
    EXPECT_EQ(window_.fields.new_ip, 0u);
    EXPECT_EQ(window_.fields.old_ip, 0u);
    EXPECT_EQ(operator_.status, c.status);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, NothingProposed,
    ::testing::Values(
        UnmovedCase{"EveryAddressTaken", kInterface, "255.255.255.248", true, "",
                    L"No free address on 10.20.0.0/29: nothing filled in"},
        UnmovedCase{"CheckCannotRun", kInterface, "255.255.255.0", false,
                    "no socket could be opened",
                    L"The addresses could not be checked (no socket could be opened): nothing "
                    L"filled in"},
        UnmovedCase{"InterfaceGone", "10.99.0.1", "255.255.255.0", false, "",
                    L"The interface the reply of 192.168.1.64 came through is no longer on this "
                    L"machine: nothing filled in"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetworkCommandsTest, APlanPassesOverListedAndTakenAddressesAndLeavesOutAConflict) {
    const ListedRows rows({{"192.168.1.10", 1},
                           {"192.168.1.11", 2},
                           {"192.168.1.11", 3},  // a second MAC at .11: a conflict
                           {"192.168.1.12", 4},
                           {"192.168.1.13", 5},
                           {"10.20.0.11", 6}});  // listed, not selected
    check_.taken = {Address("10.20.0.13")};
    ScriptedForm form;
    form.settings = StartingAt("10.20.0.10");
    EXPECT_TRUE(commands_.AssignAddresses(Picked(rows, {0, 1, 2, 3}), rows.Rows(), form));

    ASSERT_TRUE(form.preview);
    const std::vector<AssignPreviewRow>& shown = form.preview->rows;
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].new_ip, L"10.20.0.10");
    EXPECT_EQ(shown[1].new_ip, L"");
    EXPECT_EQ(shown[1].note, L"IP conflict: 2 devices answer at 192.168.1.11");
    EXPECT_EQ(shown[1].mac, L"00:1A:2B:3C:4D:02");
    EXPECT_EQ(shown[2].new_ip, L"10.20.0.12");
    EXPECT_EQ(shown[3].old_ip, L"192.168.1.13");
    EXPECT_EQ(shown[3].new_ip, L"10.20.0.14");
    EXPECT_EQ(form.preview->passed, (std::vector<std::wstring>{L"10.20.0.11 passed over: listed",
                                                               L"10.20.0.13 passed over: taken"}));
    EXPECT_EQ(form.preview->summary, L"3 devices get new addresses, 1 left out");
    EXPECT_TRUE(operator_.asked.empty());  // the gateway is in every segment: no question

    EXPECT_EQ(
        catcher_.Changes(),
        (std::vector<std::string>{"192.168.1.10>10.20.0.10 255.255.255.0 10.20.0.1 10.20.0.1",
                                  "192.168.1.12>10.20.0.12 255.255.255.0 10.20.0.1 10.20.0.1",
                                  "192.168.1.13>10.20.0.14 255.255.255.0 10.20.0.1 10.20.0.1"}));
    EXPECT_EQ(operator_.status, L"New addresses sent to 3 devices, 1 left out; searching again");
    EXPECT_EQ(window_.followed,
              (std::vector<AddressChange>{{Address("192.168.1.10"), Address("10.20.0.10")},
                                          {Address("192.168.1.12"), Address("10.20.0.12")},
                                          {Address("192.168.1.13"), Address("10.20.0.14")}}));
}

struct RefusedCase {
    const char* name;
    AssignSettings settings;
    const wchar_t* said;
};

class RefusedPlan : public NetworkCommandsTest,
                    public ::testing::WithParamInterface<RefusedCase> {};

// The plan is refused as a whole: one bad address stops the devices whose addresses would be fine.
// This happens before the preview, and the reason goes both to a message and to the status line.
TEST_P(RefusedPlan, SaysWhyAndSendsNothing) {
    const ListedRows rows({{"192.168.1.10", 1}, {"192.168.1.11", 2}});
    ScriptedForm form;
    form.settings = GetParam().settings;
    EXPECT_FALSE(commands_.AssignAddresses(rows.Rows(), rows.Rows(), form));
    EXPECT_FALSE(form.preview);
    EXPECT_EQ(operator_.told, std::vector<std::wstring>{GetParam().said});
    EXPECT_EQ(operator_.status, GetParam().said);
    EXPECT_TRUE(catcher_.Changes(false).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Rules, RefusedPlan,
    ::testing::Values(
        RefusedCase{"EndsInZero", StartingAt("10.20.0.0"),
                    L"Nothing sent: 10.20.0.0 is refused, the new address may not end in .0 or "
                    L".255"},
        RefusedCase{"ReachesTheBroadcastAddress", StartingAt("10.20.0.254"),
                    L"Nothing sent: 10.20.0.255 is refused, the new address may not end in .0 "
                    L"or .255"},
        RefusedCase{"LeavesTheSubnet", StartingAt("10.20.0.250", 10),
                    L"Nothing sent: 10.20.1.4 lies outside the subnet of the start address"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetworkCommandsTest, ADeclinedPreviewOrSegmentQuestionSendsNothing) {
    const ListedRows rows({{"192.168.1.10", 1}});
    ScriptedForm form;
    form.settings = StartingAt("10.20.0.10");
    form.settings->gateway = Address("10.99.0.1");  // outside the new address's segment

    form.send = false;
    EXPECT_FALSE(commands_.AssignAddresses(rows.Rows(), rows.Rows(), form));
    EXPECT_TRUE(operator_.asked.empty());

    form.send = true;
    operator_.answers = {false};
    EXPECT_FALSE(commands_.AssignAddresses(rows.Rows(), rows.Rows(), form));
    EXPECT_EQ(operator_.asked.size(), 1u);
    EXPECT_TRUE(catcher_.Changes(false).empty());
    EXPECT_TRUE(window_.followed.empty());
}

TEST_F(NetworkCommandsTest, TheFormOpensWithTheLastInputsAndCancelAsksNothingMore) {
    const ListedRows rows({{"192.168.1.10", 1}});
    ScriptedForm form;
    EXPECT_EQ(commands_.AssignAddresses(rows.Rows(), rows.Rows(), form), false);  // Cancel
    ASSERT_EQ(form.shown.size(), 1u);
    EXPECT_EQ(form.shown[0].mask, Address("255.255.255.0"));
    EXPECT_EQ(form.shown[0].step, 1u);
    EXPECT_EQ(form.shown[0].gateway, 0u);  // empty: from the start
    EXPECT_FALSE(form.preview);

    form.settings = StartingAt("10.20.0.30", 2);
    form.send = false;
    commands_.AssignAddresses(rows.Rows(), rows.Rows(), form);
    // The form records what it is opened with before it answers, so the inputs of one call show up
    // at the next, hence the second call. The preview was declined in both, so the inputs are
    // remembered even when nothing is sent.
    commands_.AssignAddresses(rows.Rows(), rows.Rows(), form);
    EXPECT_EQ(form.shown.back().start, Address("10.20.0.30"));
    EXPECT_EQ(form.shown.back().step, 2u);
}

// There are two ways to have nothing to plan. With rows that are all in conflict the form still
// opens, and a message then lists each one with its reason. With no selection the form is not
// opened at all, so its count stays at 1, and the status line says what to do.
TEST_F(NetworkCommandsTest, EveryRowInAConflictOrNoneSelectedAsksForNoPlan) {
    const ListedRows rows({{"192.168.1.11", 2}, {"192.168.1.11", 3}});
    ScriptedForm form;
    form.settings = StartingAt("10.20.0.10");
    EXPECT_FALSE(commands_.AssignAddresses(rows.Rows(), rows.Rows(), form));
    EXPECT_FALSE(form.preview);
    ASSERT_EQ(operator_.told.size(), 1u);
    EXPECT_EQ(operator_.told[0],
              L"Nothing sent: every selected device is left out\n192.168.1.11: IP conflict: 2 "
              L"devices answer at 192.168.1.11");

    EXPECT_FALSE(commands_.AssignAddresses({}, rows.Rows(), form));
    EXPECT_EQ(operator_.status, L"Select the devices to give new addresses first");
    EXPECT_EQ(form.shown.size(), 1u);
}

}  // namespace
}  // namespace vorlisk::ui
