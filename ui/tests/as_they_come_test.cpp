// SPDX-License-Identifier: MIT
// "Assign as they come" against scripted searches, a scripted operator who cancels at a given
// turn, and a loopback port that catches the IP changes sent.
#include <gtest/gtest.h>

#include <deque>

#include "core/discovery/tests/listed_rows.h"
#include "ui/tests/network_fixtures.h"
#include "ui/tests/scripted_window.h"
#include "ui/window_commands.h"

namespace vorlisk::ui {
namespace {

using test::Address;
using test::ListedReply;

constexpr const char* kFactory = "192.168.1.64";
constexpr const wchar_t* kFirstMac = L"00:1A:2B:3C:4D:01";

// Gives the plan it is told to; keeps the running list and what it waited for.
class ScriptedForm : public AsTheyComeForm {
  public:
    AsTheyComePlan plan;
    std::vector<std::wstring> waiting;
    std::vector<AsTheyComeDone> done;

    std::optional<AsTheyComePlan> AskPlan(const AsTheyComePlan&) override { return plan; }
    void ShowWaiting(const std::wstring& text) override { waiting.push_back(text); }
    void ShowDone(const AsTheyComeDone& entry) override { done.push_back(entry); }
};

// Each search lists the next script entry; past the script none can search.
class ScriptedSearches {
  public:
    std::deque<std::vector<ListedReply>> script;
    size_t searches = 0;

    SearchOutcome Next() {
        ++searches;
        SearchOutcome outcome;
        if (script.empty())
            return outcome;
        outcome.searched = true;
        outcome.table = test::TableOf(script.front());
        script.pop_front();
        return outcome;
    }
};

class AsTheyComeTest : public ::testing::Test {
  protected:
    AsTheyComeTest() {
        form_.plan.factory_ip = Address(kFactory);
        form_.plan.settings.start = Address("10.20.0.10");
    }

    FakeWindow window_;
    ScriptedOperator operator_;
    Catalogue texts_;
    test::ScriptedCheck check_;
    test::ChangeCatcher catcher_;
    ScriptedSearches searches_;
    ScriptedForm form_;
    InterfaceSocketSet sockets_{[] { return std::vector<uint32_t>{test::kLoopbackAddress}; }};
    InterfaceNetworks networks_{{{Address(test::kInterface), Address("255.255.255.0"), 3}}, {}};
    WindowCommands commands_{window_,
                             operator_,
                             window_,
                             texts_,
                             {sockets_,
                              {test::kLoopbackAddress, test::kLoopbackAddress, catcher_.Port()},
                              {},
                              "./config.ini",
                              [this] { return networks_; },
                              check_.Check(),
                              [this](const std::function<bool()>&) { return searches_.Next(); }}};
};

TEST_F(AsTheyComeTest, TheOneDeviceAtTheFactoryAddressGetsTheFirstFreeAddressConfirmedByItsMac) {
    searches_.script = {{{kFactory, 1}, {"10.20.0.10", 9}},  // .10 is listed: passed over
                        {{"10.20.0.11", 1}, {"10.20.0.10", 9}}};
    operator_.cancel_from_busy = 3;  // waiting, sending, then Cancel while waiting again
    EXPECT_TRUE(commands_.AssignAsTheyCome(form_));

    EXPECT_EQ(
        catcher_.Changes(),
        (std::vector<std::string>{"192.168.1.64>10.20.0.11 255.255.255.0 10.20.0.1 10.20.0.1"}));
    ASSERT_EQ(form_.done.size(), 1u);
    EXPECT_EQ(form_.done[0].mac, kFirstMac);
    EXPECT_EQ(form_.done[0].new_ip, L"10.20.0.11");
    EXPECT_TRUE(form_.done[0].confirmed);
    EXPECT_EQ(form_.done[0].text, L"00:1A:2B:3C:4D:01 \u2192 10.20.0.11: confirmed");
    EXPECT_EQ(operator_.status, L"Assign as they come ended: 1 devices set, 1 confirmed");
    EXPECT_TRUE(operator_.last_options.cancellable);
}

TEST_F(AsTheyComeTest, TwoMacsAtTheFactoryAddressAreToldAndSentNothing) {
    searches_.script = {{{kFactory, 1}, {kFactory, 2}}};
    operator_.cancel_from_busy = 2;
    EXPECT_FALSE(commands_.AssignAsTheyCome(form_));

    EXPECT_EQ(catcher_.Changes(false), std::vector<std::string>{});
    EXPECT_TRUE(form_.done.empty());
    EXPECT_EQ(form_.waiting.back(), L"2 devices answer at 192.168.1.64: connect one at a time");
    EXPECT_EQ(operator_.busy_labels.back(), form_.waiting.back());
}

TEST_F(AsTheyComeTest, ADeviceThatStaysAtTheFactoryAddressIsNotSetTwice) {
    searches_.script = {{{kFactory, 1}}, {{kFactory, 1}}, {{kFactory, 1}}};
    operator_.cancel_from_busy = 4;
    EXPECT_TRUE(commands_.AssignAsTheyCome(form_));

    EXPECT_EQ(catcher_.Changes().size(), 1u);
    ASSERT_EQ(form_.done.size(), 1u);
    EXPECT_FALSE(form_.done[0].confirmed);
    EXPECT_EQ(form_.waiting.back(),
              L"00:1A:2B:3C:4D:01 still answers at 192.168.1.64 after its change");
    EXPECT_EQ(operator_.status, L"Assign as they come ended: 1 devices set, 0 confirmed");
}

TEST_F(AsTheyComeTest, CancelWhileWaitingStopsWithNothingSent) {
    searches_.script = {{{"10.20.0.30", 5}}};
    operator_.cancel_from_busy = 1;
    EXPECT_FALSE(commands_.AssignAsTheyCome(form_));

    EXPECT_EQ(searches_.searches, 1u);
    EXPECT_EQ(catcher_.Changes(false), std::vector<std::string>{});
    EXPECT_EQ(
        form_.waiting,
        (std::vector<std::wstring>{L"Waiting for a device at 192.168.1.64: connect the next one"}));
    EXPECT_EQ(operator_.status, L"Assign as they come ended: 0 devices set, 0 confirmed");
    EXPECT_TRUE(operator_.told.empty());
}

TEST_F(AsTheyComeTest, APlanOutsideTheRulesOrWithoutAFactoryAddressSearchesNothing) {
    struct Case {
        const char* what;
        const char* factory;
        const char* start;
    } cases[] = {{"no factory address", "0.0.0.0", "10.20.0.10"},
                 {"a start the IP change refuses", kFactory, "10.20.0.255"}};
    for (const Case& c : cases) {
        form_.plan.factory_ip = Address(c.factory);
        form_.plan.settings.start = Address(c.start);
        operator_.told.clear();
        EXPECT_FALSE(commands_.AssignAsTheyCome(form_)) << c.what;
        EXPECT_EQ(searches_.searches, 0u) << c.what;
        EXPECT_EQ(operator_.told.size(), 1u) << c.what;
    }
}

}  // namespace
}  // namespace vorlisk::ui
