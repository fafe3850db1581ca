// SPDX-License-Identifier: MIT
// The window's commands against a scripted operator and a simulated device on loopback, with
// no window at all: what is sent, what the fields show and what the operator is told.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "core/discovery/dotted_address.h"
#include "core/platform/text_codec.h"
#include "core/webapi/query_result.h"
#include "core/webapi/tests/scripted_server.h"
#include "tools/devsim/tcp_service.h"
#include "ui/firmware_column.h"
#include "ui/tests/scripted_window.h"
#include "ui/texts.h"
#include "ui/window_commands.h"

namespace vorlisk::ui {
namespace {

// Drives WindowCommands through a FakeWindow that holds the selection and the fields, and a
// ScriptedOperator that supplies answers and records what was told, asked and shown as status. Web
// requests go to simulated devices in a DeviceRegistry, so a test can change a device before a
// command and look at what it stored afterwards. The service has to start before a device's port
// is read, and the selection needs that port before a command can reach the device. The interface
// set is empty throughout, so an IP change ends in a status text.
devsim::SimDevice LoopbackDevice() {
    devsim::SimDevice device;
    device.ip = "127.0.0.1";
    // Port 0 lets the system pick a free one; the service puts the port it got into the registry,
    // where the fixtures read it.
    device.http_port = 0;
    device.firmware = "V5.5.5";
    device.p2p_id = "cam01";
    device.p2p_password = "s3cret\r\n";  // the line end some devices keep in their values
    device.p2p_server = "p2p.site.test\r\n";
    return device;
}

class WindowCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        service_ = devsim::StartTcpService(registry_, "127.0.0.1");
        ASSERT_TRUE(service_);
        const int port = registry_.With([](auto& devices) { return devices[0].http_port; });
        device_ = {L"127.0.0.1", std::to_wstring(port), L"00:11:22:33:44:55"};
        window_.selected = {device_};
        commands_.Settings().user = L"admin";
        commands_.Settings().password = L"admin";
    }

    // Returns a copy of the device as the service now holds it, so a check after a command sees
    // what was really written.
    devsim::SimDevice Stored() {
        return registry_.With([](auto& devices) { return devices[0]; });
    }

    // The order of the members matters: commands_ is built from those above it and so comes last,
    // and service_ is destroyed before the registry it was started on.
    devsim::DeviceRegistry registry_{{LoopbackDevice()}};
    std::unique_ptr<devsim::TcpService> service_;
    DeviceRef device_;
    FakeWindow window_;
    ScriptedOperator operator_;
    Catalogue texts_;
    // The function that lists the interfaces returns none, whatever the machine running the test
    // has.
    InterfaceSocketSet no_interfaces_{[] { return std::vector<uint32_t>{}; }};
    WindowCommands commands_{window_, operator_, window_, texts_, {no_interfaces_, {}, {}}};
};

TEST_F(WindowCommandsTest, GetThenSetupWritesNoLineEndBackIntoTheDevice) {
    commands_.ReadP2pSettings();
    EXPECT_EQ(window_.FieldText(IDC_P2P_USER_ID), L"cam01");
    EXPECT_EQ(window_.FieldText(IDC_P2P_PASSWORD), L"s3cret");
    EXPECT_EQ(window_.FieldText(IDC_P2P_SERVER), L"p2p.site.test");
    commands_.SaveP2pSettings();
    // Told is compared as a whole, so a second message would fail the test as well.
    ASSERT_EQ(operator_.told, std::vector<std::wstring>{L"P2P save ok"});
    EXPECT_EQ(Stored().p2p_password, "s3cret");
    EXPECT_EQ(Stored().p2p_server, "p2p.site.test");
}

TEST_F(WindowCommandsTest, FirmwareVersionEndsAtItsLineEnd) {
    registry_.With([](auto& devices) { devices[0].firmware = "V5.5.5\r\n"; });
    commands_.ReadFirmwareVersion();
    EXPECT_EQ(window_.FieldText(IDC_FIRMWARE_VERSION), L"V5.5.5");
}

TEST_F(WindowCommandsTest, AValueLongerThanTheFieldKeepsIsCutAndSaidToBe) {
    // Of these 5000 characters the field keeps the first 4096, and the status names that limit.
    registry_.With([](auto& devices) { devices[0].firmware = std::string(5000, 'v'); });
    commands_.ReadFirmwareVersion();
    EXPECT_EQ(window_.FieldText(IDC_FIRMWARE_VERSION), std::wstring(4096, L'v'));
    EXPECT_NE(operator_.status.find(L"longer than 4096 characters"), std::wstring::npos)
        << operator_.status;
}

TEST_F(WindowCommandsTest, FieldsReadForOneDeviceAreClearedWhenTheTargetBecomesAnother) {
    commands_.ReadFirmwareVersion();
    commands_.ReadP2pSettings();
    // No target was announced before the reads, so this also checks that values read for the
    // selected device count as belonging to it.
    commands_.OnTargetChanged(device_);  // the same device again: the fields stay
    EXPECT_EQ(window_.FieldText(IDC_FIRMWARE_VERSION), L"V5.5.5");
    DeviceRef other = device_;
    // Address and port stay the same, so only the MAC can tell the two devices apart.
    other.mac = L"00:11:22:33:44:66";  // another device that took over the address
    commands_.OnTargetChanged(other);
    for (DialogControlId id :
         {IDC_FIRMWARE_VERSION, IDC_P2P_USER_ID, IDC_P2P_PASSWORD, IDC_P2P_SERVER})
        EXPECT_EQ(window_.FieldText(id), L"") << id;
    EXPECT_EQ(window_.fields.old_ip, ParseDottedAddress(std::string_view("127.0.0.1")));
    // Fills the field again, so that the call without a target has something to clear.
    commands_.ReadFirmwareVersion();
    commands_.OnTargetChanged(std::nullopt);  // a new search: no target
    EXPECT_EQ(window_.FieldText(IDC_FIRMWARE_VERSION), L"");
}

TEST_F(WindowCommandsTest, AnEmptyServerSendsTheDefaultOrElseTheDevicesOwn) {
    window_.SetFieldText(IDC_P2P_USER_ID, L"site7");
    window_.SetFieldText(IDC_P2P_PASSWORD, L"secret");
    // The server field is empty and no default is set, so the save has to fetch the device's own
    // server first and send it back without its line end.
    commands_.SaveP2pSettings();
    EXPECT_EQ(Stored().p2p_server, "p2p.site.test");  // the device's own, its line end cut
    EXPECT_EQ(Stored().p2p_id, "site7");

    // A default goes before the device's own server: the device still holds p2p.site.test here,
    // and it is replaced.
    commands_.Settings().default_p2p_server = L"p2p.default.test";
    // Empties the field again, whatever the first save left in it, so that the default decides and
    // not a typed name.
    window_.SetFieldText(IDC_P2P_SERVER, L"");
    commands_.SaveP2pSettings();
    EXPECT_EQ(Stored().p2p_server, "p2p.default.test");
}

TEST_F(WindowCommandsTest, NothingIsSentWhenTheDeviceHasNoServerToKeep) {
    // With the field, the default and the device all without a server, the save has nothing to
    // send, and the id stays cam01 although site7 was entered.
    registry_.With([](auto& devices) { devices[0].p2p_server = ""; });
    window_.SetFieldText(IDC_P2P_USER_ID, L"site7");
    commands_.SaveP2pSettings();
    EXPECT_EQ(Stored().p2p_id, "cam01");
    ASSERT_EQ(operator_.told.size(), 1u);
    // rfind with position 0 matches only at the start, so this checks the prefix and leaves the
    // reason after it open.
    EXPECT_EQ(operator_.told[0].rfind(L"Not saved: ", 0), 0u) << operator_.told[0];

    DeviceRef unreachable = device_;
    unreachable.http_port = L"1";  // nothing listens: the read fails, nothing is sent
    window_.selected = {unreachable};
    commands_.SaveP2pSettings();
    EXPECT_EQ(Stored().p2p_id, "cam01");
    // One message for each of the two failed saves.
    EXPECT_EQ(operator_.told.size(), 2u);
}

// A device whose answer is cut off before its length: no value reaches a field, no server is
// written back (the read that failed is the one request), and the status line says why.
TEST_F(WindowCommandsTest, AnAnswerCutOffIsNoValueAndTheStatusLineSaysWhy) {
    const std::string cut = "HTTP/1.1 200 OK\r\nContent-Length: 90\r\n\r\n";
    const std::wstring why = L"the device's answer ended early";
    struct Case {
        const char* name;
        std::string answer;
        std::function<void()> command;
        DialogControlId field;
    };
    const Case cases[] = {
        {"firmware", cut + "firmwareversion=V3.3\r\n", [&] { commands_.ReadFirmwareVersion(); },
         IDC_FIRMWARE_VERSION},
        {"P2P save from the device's server", cut + "gethkp2pserverurl=p2p.exa",
         [&] { commands_.SaveP2pSettings(); }, IDC_P2P_SERVER},
    };
    for (const Case& c : cases) {
        testing::ScriptedServer server({{c.answer}});
        DeviceRef cutting = device_;
        cutting.http_port = std::to_wstring(server.Port());
        window_.selected = {cutting};
        window_.SetFieldText(IDC_P2P_USER_ID, L"site7");
        window_.SetFieldText(IDC_P2P_SERVER, L"");
        c.command();
        EXPECT_NE(operator_.status.find(why), std::wstring::npos) << c.name << operator_.status;
        EXPECT_EQ(window_.FieldText(c.field), L"") << c.name;
    }
    EXPECT_EQ(operator_.told, std::vector<std::wstring>{L"Not saved: " + why});
}

TEST_F(WindowCommandsTest, PingRefusesWhatTheIpChangeRefusesAsANewAddress) {
    for (const char* address : {"0.0.0.0", "127.0.0.1", "224.0.0.5", "10.0.0.255", "0.1.2.3"}) {
        // The messages pile up in told, so without this the second address would be compared with
        // two entries instead of one.
        operator_.told.clear();
        window_.fields.new_ip = ParseDottedAddress(std::string_view(address));
        commands_.Ping();
        EXPECT_EQ(operator_.told, std::vector<std::wstring>{L"Invalid IP address"}) << address;
        EXPECT_EQ(operator_.status.rfind(L"Invalid IP address: ", 0), 0u) << address;
    }
}

TEST_F(WindowCommandsTest, AnIpChangeWithNoInterfaceSaysSo) {
    window_.fields.old_ip = ParseDottedAddress(std::string_view("192.168.1.10"));
    window_.fields.new_ip = ParseDottedAddress(std::string_view("192.168.1.20"));
    commands_.ModifyIp();
    EXPECT_EQ(operator_.status,
              L"IP change not sent: this machine has no IPv4 interface to send from");
    EXPECT_TRUE(window_.followed.empty());  // nothing went out: the list waits for nothing
}

TEST_F(WindowCommandsTest, ADeclinedGatewayQuestionSendsNothing) {
    window_.fields.old_ip = ParseDottedAddress(std::string_view("192.168.1.10"));
    window_.fields.new_ip = ParseDottedAddress(std::string_view("192.168.1.20"));
    window_.fields.gateway = ParseDottedAddress(std::string_view("10.9.9.1"));
    operator_.answers = {false};
    commands_.ModifyIp();
    EXPECT_EQ(operator_.asked.size(), 1u);
    EXPECT_EQ(operator_.status, L"");
    EXPECT_TRUE(window_.followed.empty());
}

// A row still changing its address: each command on it asks first, so nothing goes to the
// address the device has left.
struct AskFirstCase {
    const char* name;
    std::function<void(WindowCommands&)> run;
};

class AskFirst : public WindowCommandsTest, public ::testing::WithParamInterface<AskFirstCase> {
  protected:
    // The selected row at `ip`, changing to `to`.
    void Changing(const wchar_t* ip, const wchar_t* to) {
        DeviceRef device = device_;
        device.ip = ip;
        device.changing_to = to;
        window_.selected = {device};
        window_.package = L"/no/such/package.bin";
        commands_.ChoosePackage();
    }
};

TEST_P(AskFirst, CancelSendsNothing) {
    Changing(L"127.0.0.1", L"127.0.0.3");
    operator_.answers = {false};
    GetParam().run(commands_);
    EXPECT_EQ(operator_.asked, std::vector<std::wstring>{L"127.0.0.1 is changing its address to "
                                                         L"127.0.0.3: use the new address?"});
    EXPECT_TRUE(operator_.busy_labels.empty());
    EXPECT_TRUE(window_.opened.empty());
    EXPECT_EQ(window_.FieldText(IDC_FIRMWARE_VERSION), L"");
    EXPECT_EQ(window_.FieldText(IDC_P2P_USER_ID), L"");
}

INSTANTIATE_TEST_SUITE_P(
    OnARowThatChanges, AskFirst,
    ::testing::Values(AskFirstCase{"Firmware", [](auto& c) { c.ReadFirmwareVersion(); }},
                      AskFirstCase{"P2pGet", [](auto& c) { c.ReadP2pSettings(); }},
                      AskFirstCase{"P2pSave", [](auto& c) { c.SaveP2pSettings(); }},
                      AskFirstCase{"WebPage", [](auto& c) { c.OpenSelectedWebPages(); }},
                      AskFirstCase{"Upgrade", [](auto& c) { c.Upgrade(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowCommandsTest, OkOnARowThatChangesUsesTheNewAddress) {
    DeviceRef device = device_;
    device.ip = L"127.0.0.3";  // the address it left: nothing answers there
    device.changing_to = L"127.0.0.1";
    window_.selected = {device};
    commands_.ReadFirmwareVersion();
    EXPECT_EQ(operator_.asked.size(), 1u);
    EXPECT_EQ(window_.FieldText(IDC_FIRMWARE_VERSION), L"V5.5.5");
    commands_.OpenWebPage(device);
    EXPECT_EQ(window_.opened,
              std::vector<std::string>{"http://127.0.0.1:" + ToUtf8(device.http_port)});
    commands_.OpenWebPage(device_);  // a row that stays where it is: no question
    EXPECT_EQ(operator_.asked.size(), 2u);
}

struct HandOffCase {
    const char* what;
    // An empty function stands for a window without a reader of its own.
    std::function<std::wstring()> client_title;
    std::wstring posted_to;
};

// The Windows window reads the title through the system; without a reader of its own the
// window reads the file (none here: the default title).
TEST(WindowHandOff, TheTitleComesFromTheWindowsOwnReaderWhenItHasOne) {
    // The default title begins with a space, and the comparison is exact, so the space has to
    // stay.
    const HandOffCase cases[] = {
        {"the window's reader", [] { return std::wstring(L"Tarvo Two"); }, L"Tarvo Two"},
        {"no reader, no file", {}, L" Tarvo"},
    };
    for (const HandOffCase& c : cases) {
        SCOPED_TRACE(c.what);
        FakeWindow window;
        // The last value is the tag of the device; it has to arrive with the posted address, as
        // the check on 7 shows.
        window.selected = {{L"192.168.1.20", L"80", L"00:11:22:33:44:55", 7}};
        ScriptedOperator person;
        Catalogue texts;
        InterfaceSocketSet no_interfaces{[] { return std::vector<uint32_t>{}; }};
        CommandContext context{no_interfaces, {}, {}, "no-such-folder/config.ini"};
        // Has to be set before the context is moved into the commands.
        context.client_title = c.client_title;
        WindowCommands commands(window, person, window, texts, std::move(context));
        commands.HandOffSelected();
        EXPECT_EQ(window.posted_title, c.posted_to);
        ASSERT_EQ(window.posted.size(), 1u);
        EXPECT_EQ(window.posted[0].first, ParseDottedAddress(std::string_view("192.168.1.20")));
        EXPECT_EQ(window.posted[0].second, 7u);
    }
}

struct HandOffOutcomeCase {
    const char* what;
    std::vector<DeviceRef> selected;
    bool client_open;
    std::string config_path;
    std::wstring status;
    size_t posted;
    int title_reads;
};

// What the status line says, what reaches the client window, and that the title is read at
// each hand-off inside the busy work (off the window's thread), never without a row.
TEST(WindowHandOff, TheStatusLineSaysWhatTheHandOffDid) {
    const DeviceRef upper{L"192.168.1.10", L"80", L"00:11:22:33:44:01", 3};
    const DeviceRef lower{L"192.168.1.20", L"80", L"00:11:22:33:44:02", 9};
    const std::string none = "no-such-folder/config.ini";
    // A directory where config.ini should be: the default title, as with no file.
    const std::string folder = std::filesystem::temp_directory_path().string();
    const HandOffOutcomeCase cases[] = {
        {"two rows, window open",
         {upper, lower},
         true,
         none,
         L"2 devices sent to \" Tarvo\"",
         2,
         1},
        {"config.ini a directory", {upper}, true, folder, L"1 device sent to \" Tarvo\"", 1, 1},
        {"no such window",
         {upper, lower},
         false,
         none,
         L"No window titled \" Tarvo\" is open: start the client program first",
         0,
         1},
        {"no row selected",
         {},
         true,
         none,
         L"Select the devices to send to the client program first",
         0,
         0},
    };
    for (const HandOffOutcomeCase& c : cases) {
        SCOPED_TRACE(c.what);
        FakeWindow window;
        window.selected = c.selected;
        window.client_open = c.client_open;
        ScriptedOperator person;
        Catalogue texts;
        InterfaceSocketSet no_interfaces{[] { return std::vector<uint32_t>{}; }};
        WindowCommands commands(window, person, window, texts,
                                {no_interfaces, {}, {}, c.config_path});
        commands.HandOffSelected();
        EXPECT_EQ(person.status, c.status);
        ASSERT_EQ(window.posted.size(), c.posted);
        for (size_t i = 0; i < c.posted; ++i) {
            EXPECT_EQ(window.posted[i].message, 1224u);
            EXPECT_EQ(window.posted[i].first,
                      ParseDottedAddress(std::wstring_view(c.selected[i].ip)));
            EXPECT_EQ(window.posted[i].second, c.selected[i].tag);
        }
        EXPECT_EQ(person.busy_labels.size(), static_cast<size_t>(c.title_reads));
        if (c.title_reads) {
            EXPECT_EQ(person.busy_labels[0], L"Reading the client program's window title\u2026");
        }
    }
}

// Three devices on loopback: one answers, one refuses the credentials, one closes at once.
class FirmwareVersionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        service_ = devsim::StartTcpService(registry_, "127.0.0.1");
        ASSERT_TRUE(service_);
        // Runs after the start, because the rows need the ports the running service was given.
        registry_.With([&](auto& devices) {
            devices[1].http_password = "other";
            devices[2].web_fault = "close";
            for (size_t i = 0; i < devices.size(); ++i) {
                ListedDevice& row = listed_.emplace_back();
                // All rows share one address and differ in port and MAC, so an outcome can be
                // matched to its row by MAC but not by address.
                row.row.texts[kColumnIp] = L"127.0.0.1";
                row.row.texts[kColumnHttpPort] = std::to_wstring(devices[i].http_port);
                row.row.texts[kColumnMac] = kMacs[i];
            }
        });
        for (const ListedDevice& row : listed_) rows_.push_back(&row);
        commands_.Settings().user = L"admin";
        commands_.Settings().password = L"admin";
        // Fewer connections than devices, so one of the three has to wait for a connection to come
        // free.
        commands_.Settings().firmware_connections = 2;
    }

    static constexpr const wchar_t* kMacs[] = {L"00:11:22:33:44:01", L"00:11:22:33:44:02",
                                               L"00:11:22:33:44:03"};
    devsim::DeviceRegistry registry_{{LoopbackDevice(), LoopbackDevice(), LoopbackDevice()}};
    std::unique_ptr<devsim::TcpService> service_;
    // A deque leaves its elements in place when it grows at the end, so the pointers in rows_ stay
    // good.
    std::deque<ListedDevice> listed_;
    std::vector<const ListedDevice*> rows_;
    FakeWindow window_;
    ScriptedOperator operator_;
    Catalogue texts_;
    InterfaceSocketSet no_interfaces_{[] { return std::vector<uint32_t>{}; }};
    WindowCommands commands_{window_, operator_, window_, texts_, {no_interfaces_, {}, {}}};
};

TEST_F(FirmwareVersionsTest, WithNoRowSelectedEveryRowIsAskedAndEachOutcomeReachesItsCell) {
    commands_.ReadFirmwareVersions(rows_);
    // The cell holds either the version or the reason there is none. The second device expects the
    // password "other" while the settings send "admin", and the third closes the connection.
    EXPECT_EQ(window_.firmware,
              (std::map<std::wstring, FirmwareCell>{
                  {kMacs[0], {L"V5.5.5", ""}},
                  {kMacs[1], {L"", DescribeQueryStatus(QueryStatus::kRefusedCredentials)}},
                  {kMacs[2], {L"", DescribeQueryStatus(QueryStatus::kNoAnswer)}},
              }));
    // A device that refuses the credentials is not counted as having answered, hence 1 and not 2.
    EXPECT_EQ(operator_.status, L"Firmware versions: 1 of 3 devices answered");
    EXPECT_TRUE(operator_.last_options.show_progress);
    EXPECT_TRUE(operator_.last_options.cancellable);
}

// The Firmware column comes into view once, with the first version; a read that brings none
// leaves the list where it was.
TEST_F(FirmwareVersionsTest, TheColumnComesIntoViewOnceWithTheFirstVersion) {
    commands_.ReadFirmwareVersions(rows_);
    EXPECT_EQ(window_.firmware_column_scrolls, 1);
    EXPECT_EQ(operator_.status_while_busy,
              std::vector<std::wstring>{L"Reading the firmware versions of 3 devices\u2026"});
    window_.selected = {{L"127.0.0.1", rows_[1]->row.texts[kColumnHttpPort], kMacs[1]}};
    commands_.ReadFirmwareVersions(rows_);
    EXPECT_EQ(window_.firmware_column_scrolls, 1);
}

TEST_F(FirmwareVersionsTest, OnlyTheSelectedRowsAreAsked) {
    // All rows are still passed in below; the selection alone narrows the query to the second
    // device.
    window_.selected = {{L"127.0.0.1", rows_[1]->row.texts[kColumnHttpPort], kMacs[1]}};
    commands_.ReadFirmwareVersions(rows_);
    ASSERT_EQ(window_.firmware.size(), 1u);
    EXPECT_EQ(window_.firmware.begin()->first, kMacs[1]);
    EXPECT_EQ(operator_.status, L"Firmware versions: 0 of 1 devices answered");
}

TEST_F(FirmwareVersionsTest, ACancelAsksNoFurtherDeviceAndSaysSo) {
    operator_.cancel_from_busy = 1;
    commands_.ReadFirmwareVersions(rows_);
    // A cancelled device gets no cell at all, not even one with a reason, so the list keeps what
    // it showed.
    EXPECT_TRUE(window_.firmware.empty());
    EXPECT_EQ(operator_.status, L"Firmware versions cancelled: 0 of 3 devices answered");
}

TEST(FirmwareTargets, TheSelectionElseEveryRowInListOrder) {
    std::deque<ListedDevice> listed(2);
    listed[0].row.texts[kColumnMac] = L"00:00:00:00:00:0B";
    listed[1].row.texts[kColumnMac] = L"00:00:00:00:00:0A";
    listed[1].row.tag = 7;
    // The pointers run against the order of storage, so the result shows that the order of rows is
    // followed.
    const std::vector<const ListedDevice*> rows = {&listed[1], &listed[0]};
    // This MAC is in none of the rows: a selection is returned as it stands and is not looked up
    // in the list.
    const std::vector<DeviceRef> selected = {{L"10.0.0.9", L"80", L"00:00:00:00:00:0C"}};
    EXPECT_EQ(FirmwareTargets(selected, rows), selected);
    const std::vector<DeviceRef> every = FirmwareTargets({}, rows);
    ASSERT_EQ(every.size(), 2u);
    EXPECT_EQ(every[0].mac, L"00:00:00:00:00:0A");
    EXPECT_EQ(every[0].tag, 7u);
    EXPECT_EQ(every[1].mac, L"00:00:00:00:00:0B");
    EXPECT_TRUE(FirmwareTargets({}, {}).empty());
}

}  // namespace
}  // namespace vorlisk::ui
