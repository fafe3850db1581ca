// SPDX-License-Identifier: MIT
// The one router both windows forward to: each control and row-menu entry reaches its command,
// what only a window can do is asked of it, and an entry for a row that is gone does nothing.
#include "ui/command_router.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/tests/refresh_fixture.h"
#include "ui/tests/scripted_window.h"

namespace vorlisk::ui {
namespace {

// Keeps a line per window action; its forms are never shown (the router only passes them on).
class LoggedActions : public WindowActions {
  public:
    std::vector<std::string> log;
    std::vector<size_t> selected;
    std::wstring clipboard;
    bool refresh_on = false;

    void Search() override { log.push_back("search"); }
    void Close() override { log.push_back("close"); }
    void ClearFilter() override { log.push_back("clear filter"); }
    void CopyToClipboard(const std::wstring& text) override { clipboard = text; }
    void SaveList() override { log.push_back("save list"); }
    std::vector<size_t> SelectedRowNumbers() const override { return selected; }
    void SelectOnly(size_t row) override { log.push_back("select " + std::to_string(row)); }
    std::unique_ptr<AssignForm> NewAssignForm() override { return nullptr; }
    std::unique_ptr<AsTheyComeForm> NewAsTheyComeForm() override { return nullptr; }
    bool AutoRefreshOn() const override { return refresh_on; }
    void SetAutoRefresh(bool on) override {
        log.push_back(on ? "refresh on" : "refresh off");
        refresh_on = on;
    }
};

ListedDevice Camera(const std::wstring& ip, const std::wstring& port, const std::wstring& mac) {
    ListedDevice device;
    device.row.texts = {L"0", L"IPCAMERA", L"cam", ip, port, L"554", mac, L"1", L"0"};
    return device;
}

class CommandRouterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rows_.AppendGiven(Camera(L"10.0.0.10", L"80", L"00:1A:2B:3C:4D:01"));
        rows_.AppendGiven(Camera(L"camera.local", L"none", L"00:1A:2B:3C:4D:02"));
        rows_.ShowAppended();
    }

    test::AsciiCollation collation_;
    DeviceRows rows_{collation_};
    FakeWindow window_;
    ScriptedOperator operator_;
    Catalogue texts_;
    InterfaceSocketSet no_interfaces_{[] { return std::vector<uint32_t>{}; }};
    WindowCommands commands_{window_, operator_, window_, texts_, {no_interfaces_, {}, {}}};
    LoggedActions actions_;
    CommandRouter router_{commands_, rows_, actions_, operator_, texts_};
};

struct WindowOnlyCase {
    const char* name;
    std::optional<Command> command;
    std::optional<RowAction> action;
    std::vector<std::string> log;
};

TEST_F(CommandRouterTest, WhatOnlyTheWindowCanDoIsAskedOfIt) {
    const std::vector<WindowOnlyCase> cases = {
        {"Search", Command::kSearch, std::nullopt, {"search"}},
        {"close button", Command::kClose, std::nullopt, {"close"}},
        {"no command", Command::kNone, std::nullopt, {}},
        {"Export", std::nullopt, RowAction::kExport, {"save list"}},
        {"Auto refresh on", std::nullopt, RowAction::kAutoRefresh, {"refresh on"}},
    };
    for (const WindowOnlyCase& c : cases) {
        actions_.log.clear();
        if (c.command)
            router_.Run(*c.command);
        else
            router_.Run(*c.action, std::nullopt);
        EXPECT_EQ(actions_.log, c.log) << c.name;
    }
    router_.Run(RowAction::kAutoRefresh, std::nullopt);
    EXPECT_FALSE(actions_.refresh_on);
}

TEST_F(CommandRouterTest, KeysGoWhereTheKeyRuleSends) {
    constexpr KeyModifiers kPlain{};
    constexpr KeyModifiers kCtrl{.control = true};
    const struct {
        const char* name;
        WindowKey key;
        KeyModifiers modifiers;
        KeyPlace place;
        bool taken;
        std::vector<std::string> log;
    } cases[] = {
        {"Enter", WindowKey::kEnter, kPlain, KeyPlace::kElsewhere, true, {"search"}},
        {"Escape in the filter",
         WindowKey::kEscape,
         kPlain,
         KeyPlace::kFilter,
         true,
         {"clear filter"}},
        {"Escape elsewhere", WindowKey::kEscape, kPlain, KeyPlace::kElsewhere, true, {}},
        {"another key", WindowKey::kOther, kPlain, KeyPlace::kElsewhere, false, {}},
    };
    for (const auto& c : cases) {
        actions_.log.clear();
        EXPECT_EQ(router_.RunKey(c.key, c.modifiers, c.place), c.taken) << c.name;
        EXPECT_EQ(actions_.log, c.log) << c.name;
    }
    EXPECT_TRUE(router_.RunKey(WindowKey::kEnter, kCtrl, KeyPlace::kElsewhere));  // the hand-off
    EXPECT_EQ(operator_.status, L"Select the devices to send to the client program first");
}

TEST_F(CommandRouterTest, ControlsReachTheirCommands) {
    window_.package = L"/firmware/V5.6.0.pkg";
    router_.Run(Command::kAddFile);
    EXPECT_EQ(window_.texts[IDC_PACKAGE_PATH], L"/firmware/V5.6.0.pkg");

    router_.Run(Command::kPing);  // New IP 0.0.0.0: refused before anything goes out
    EXPECT_FALSE(operator_.told.empty());
    EXPECT_TRUE(actions_.log.empty());

    router_.Run(RowAction::kSendToClient, 0);  // the hand-off goes to the selected rows: none
    EXPECT_EQ(operator_.status, L"Select the devices to send to the client program first");
}

TEST_F(CommandRouterTest, RowEntriesTakeTheirRowsDevice) {
    router_.Run(RowAction::kCopyIp, 0);
    EXPECT_EQ(actions_.clipboard, L"10.0.0.10");
    router_.Run(RowAction::kCopyMac, 1);
    EXPECT_EQ(actions_.clipboard, L"00:1A:2B:3C:4D:02");

    router_.Run(RowAction::kPing, 1);
    EXPECT_EQ(operator_.status, L"Not pinged: \"camera.local\" is not an IPv4 address");
    router_.Run(RowAction::kOpenWeb, 1);
    EXPECT_EQ(operator_.status, L"No web page: the row's address or port is not usable");

    router_.Run(RowAction::kFirmware, 1);
    EXPECT_EQ(actions_.log, std::vector<std::string>{"select 1"});
}

// The row may have left the list while its menu was open.
TEST_F(CommandRouterTest, EntriesForARowThatIsGoneDoNothing) {
    for (const RowAction action :
         {RowAction::kCopyIp, RowAction::kCopyMac, RowAction::kOpenWeb, RowAction::kFirmware,
          RowAction::kPing, RowAction::kMoveToNetwork}) {
        for (const std::optional<size_t> row : {std::optional<size_t>(), std::optional<size_t>(2)})
            router_.Run(action, row);
    }
    EXPECT_TRUE(actions_.log.empty());
    EXPECT_TRUE(actions_.clipboard.empty());
    EXPECT_TRUE(operator_.status.empty());
    EXPECT_TRUE(operator_.told.empty());
}

TEST_F(CommandRouterTest, CopyTakesTheSelectedRowsAndSaysHowMany) {
    router_.CopySelectedRows();
    EXPECT_TRUE(actions_.clipboard.empty());
    EXPECT_TRUE(operator_.status.empty());

    actions_.selected = {0};
    router_.CopySelectedRows();
    EXPECT_EQ(actions_.clipboard, rows_.CopyText(texts_, actions_.selected));
    EXPECT_EQ(operator_.status, L"1 row copied");
    actions_.selected = {0, 1};
    router_.Run(RowAction::kCopy, std::nullopt);
    EXPECT_EQ(operator_.status, L"2 rows copied");
}

}  // namespace
}  // namespace vorlisk::ui
