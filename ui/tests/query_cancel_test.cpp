// SPDX-License-Identifier: MIT
// The status line while a device query runs, a Cancel that ends it where it stands, and web
// pages no browser took.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/webapi/tests/scripted_server.h"
#include "ui/tests/scripted_window.h"
#include "ui/texts.h"
#include "ui/window_commands.h"

namespace vorlisk::ui {
namespace {

using testing::ScriptedServer;

// A device that takes a request and never answers; the operator presses Cancel once it has
// the request (or, with `cancel_first`, before anything is sent).
class SilentDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window_.selected = {{L"127.0.0.1", std::to_wstring(server_.Port()), L"00:11:22:33:44:55"}};
        for (DialogControlId id :
             {IDC_FIRMWARE_VERSION, IDC_P2P_USER_ID, IDC_P2P_PASSWORD, IDC_P2P_SERVER})
            window_.texts[id] = L"shown before";
    }

    // Presses Cancel on the busy work that runs now.
    void CancelRunning() {
        if (TaskControl* control = operator_.running.load())
            control->Cancel();
    }

    ScriptedServer server_{{{}, true}, [this] { CancelRunning(); }};
    FakeWindow window_;
    ScriptedOperator operator_;
    Catalogue texts_;
    InterfaceSocketSet no_interfaces_{[] { return std::vector<uint32_t>{}; }};
    WindowCommands commands_{window_, operator_, window_, texts_, {no_interfaces_, {}, {}}};
};

struct QueryCase {
    const char* name;
    std::function<void(WindowCommands&)> run;
    std::wstring running;    // the status line while it runs
    std::wstring cancelled;  // the status line after the Cancel
};

const QueryCase kQueries[] = {
    {"firmware", [](WindowCommands& c) { c.ReadFirmwareVersion(); },
     L"Reading the firmware version of 127.0.0.1\u2026",
     L"Cancelled; nothing was read from 127.0.0.1"},
    {"P2P Get", [](WindowCommands& c) { c.ReadP2pSettings(); },
     L"Reading the P2P settings of 127.0.0.1\u2026", L"Cancelled; nothing was read from 127.0.0.1"},
    {"P2P Setup", [](WindowCommands& c) { c.SaveP2pSettings(); },
     L"Saving P2P settings to 127.0.0.1\u2026",
     L"Cancelled; the device may already have taken the settings"},
};

TEST_F(SilentDeviceTest, EachQuerySaysWhatRunsAndACancelEndsItWritingNothing) {
    for (const QueryCase& query : kQueries) {
        SCOPED_TRACE(query.name);
        ScriptedServer device({{}, true}, [this] { CancelRunning(); });
        window_.selected.front().http_port = std::to_wstring(device.Port());
        operator_.status = L"the previous command's result";
        operator_.status_while_busy.clear();
        query.run(commands_);
        EXPECT_EQ(operator_.status_while_busy, std::vector<std::wstring>{query.running});
        EXPECT_TRUE(operator_.last_options.cancellable);
        EXPECT_EQ(operator_.status, query.cancelled);
        EXPECT_TRUE(operator_.told.empty());
        EXPECT_FALSE(device.Request().empty());
        EXPECT_EQ(window_.texts[IDC_FIRMWARE_VERSION], L"shown before");
        EXPECT_EQ(window_.texts[IDC_P2P_USER_ID], L"shown before");
    }
}

// A query that the Cancel cut leaves the device's cell as it was, like one never asked.
TEST_F(SilentDeviceTest, AFirmwareVersionsReadCutByTheCancelKeepsTheCell) {
    commands_.ReadFirmwareVersions({});
    EXPECT_TRUE(window_.firmware.empty());
    EXPECT_EQ(window_.firmware_column_scrolls, 0);
    EXPECT_FALSE(server_.Request().empty());
    EXPECT_EQ(operator_.status, L"Firmware versions cancelled: 0 of 1 devices answered");
}

TEST_F(SilentDeviceTest, ASaveCancelledBeforeItsRequestSaysNothingWasSent) {
    operator_.cancel_from_busy = 1;
    commands_.SaveP2pSettings();
    EXPECT_EQ(operator_.status, L"Cancelled; nothing was sent to 127.0.0.1");
    EXPECT_TRUE(operator_.told.empty());
}

TEST_F(SilentDeviceTest, ACancelledPingSaysTheAddressWasNotChecked) {
    operator_.cancel_from_busy = 1;
    commands_.PingRow(window_.selected.front());
    EXPECT_EQ(operator_.status_while_busy,
              std::vector<std::wstring>{L"Checking whether 127.0.0.1 is free\u2026"});
    EXPECT_TRUE(operator_.last_options.cancellable);
    EXPECT_EQ(operator_.status, L"Cancelled; 127.0.0.1 was not checked");
    EXPECT_TRUE(operator_.told.empty());
}

// Pages of one command that no browser took: the status line names each as it fails, one
// message box says so, whether the failure comes at once or after the command returned.
TEST(WebPages, ABatchThatNoBrowserTakesIsToldOnce) {
    for (const bool later : {false, true}) {
        SCOPED_TRACE(later);
        FakeWindow window;
        window.selected = {{L"10.0.0.5", L"80"}, {L"10.0.0.6", L"8080"}, {L"10.0.0.7", L"80"}};
        window.no_browser_for = {"http://10.0.0.5:80", "http://10.0.0.7:80"};
        window.fail_later = later;
        ScriptedOperator person;
        const Catalogue texts;
        InterfaceSocketSet no_interfaces{[] { return std::vector<uint32_t>{}; }};
        WindowCommands commands{window, person, window, texts, {no_interfaces, {}, {}}};
        commands.OpenSelectedWebPages();
        for (const auto& failed : window.late_failures) failed();
        EXPECT_EQ(window.opened,
                  (std::vector<std::string>{"http://10.0.0.5:80", "http://10.0.0.6:8080",
                                            "http://10.0.0.7:80"}));
        EXPECT_EQ(person.told,
                  std::vector<std::wstring>{
                      L"The web page http://10.0.0.5:80 could not be opened (no browser?)"});
        EXPECT_EQ(person.status,
                  L"The web page http://10.0.0.7:80 could not be opened (no browser?)");
    }
}

TEST(WebPages, APageABrowserTookTellsNothing) {
    FakeWindow window;
    ScriptedOperator person;
    const Catalogue texts;
    InterfaceSocketSet no_interfaces{[] { return std::vector<uint32_t>{}; }};
    WindowCommands commands{window, person, window, texts, {no_interfaces, {}, {}}};
    commands.OpenWebPage({L"10.0.0.5", L"80"});
    EXPECT_EQ(window.opened, std::vector<std::string>{"http://10.0.0.5:80"});
    EXPECT_TRUE(person.told.empty());
    EXPECT_TRUE(person.status.empty());
}

}  // namespace
}  // namespace vorlisk::ui
