// SPDX-License-Identifier: MIT
// Auto refresh over a search session: the schedule's pauses, new, gone and changed rows, and
// the operator's place in the list (current row, sort) kept across refreshes.
#include "ui/auto_refresh.h"

#include <gtest/gtest.h>

#include <deque>

#include "ui/tests/refresh_fixture.h"

namespace vorlisk::ui {
namespace {

using namespace std::chrono_literals;
using test::Seen;

// A window over the rows: the session's arrivals as the Search command lists them, the
// refresh's requests answered at once by the devices of `network`, the current row followed by
// arrival as a list view's persistent index is.
class RefreshWindow : public SearchSession::Window, public AutoRefresh::List {
  public:
    explicit RefreshWindow(DeviceRows& rows) : rows_(rows) {}

    // SearchSession::Window
    void Post(std::function<void()> call) override { posted_.push_back(std::move(call)); }
    std::chrono::steady_clock::time_point Now() const override { return {}; }
    void RowsArrived(std::span<const ListedDevice* const> devices) override {
        rows_.Append(devices);
        rows_.ShowAppended();
        rows_.PlaceArrivals();
    }
    void RowsChanged(std::span<const size_t>) override {}
    void ListChanged(const std::wstring& text) override { status = text; }
    void TellListFull(const std::wstring&) override {}

    // AutoRefresh::List
    void AppendFollowed(std::span<const ListedDevice* const> devices) override {
        RowsArrived(devices);
    }
    void ReorderFollowed(const std::function<void()>& change) override {
        ++reorders;
        change();
    }
    void RedrawFollowed(std::span<const size_t> arrivals) override {
        redrawn.insert(redrawn.end(), arrivals.begin(), arrivals.end());
    }
    void EmptyList() override { rows_.Clear(); }
    void ShowStatus(const std::wstring& text) override { status = text; }
    void SendSearchRequests(std::function<void()> sent) override {
        ++searches_sent;
        Answer();
        if (hold_sent)
            held_sent = std::move(sent);  // its requests are still going out
        else
            sent();
    }
    bool CommandRunning() const override { return command_running; }

    // The devices on the network answer the requests just sent.
    void Answer() {
        for (const Seen& seen : network)
            session->Replies().Push(std::make_unique<DeviceReply>(test::ReplyOf(seen)));
        session->TakeReplies();
        for (size_t ran = 0; !posted_.empty() && ran < 100; ++ran) {
            std::function<void()> call = std::move(posted_.front());
            posted_.pop_front();
            call();
        }
    }

    SearchSession* session = nullptr;
    std::vector<Seen> network;
    bool command_running = false;
    bool hold_sent = false;
    std::function<void()> held_sent;
    int searches_sent = 0;
    int reorders = 0;
    std::vector<size_t> redrawn;
    std::wstring status;

  private:
    DeviceRows& rows_;
    std::deque<std::function<void()>> posted_;
};

class AutoRefreshTest : public ::testing::Test {
  protected:
    AutoRefreshTest() {
        window.session = &session;
        refresh.SetOn(true);
    }

    // The operator's Search, as both windows run it; searches_sent counts the refreshes.
    void Search() {
        refresh.Search(now);
        window.searches_sent = 0;
    }
    // The timer once the interval is over.
    void Refresh() {
        now += RefreshSchedule::kInterval;
        refresh.Tick(now);
    }
    std::wstring IpOfArrival(size_t arrival) const {
        return rows.CellText(*rows.ShownRowOf(arrival), kColumnIp);
    }

    test::AsciiCollation collation;
    DeviceRows rows{collation};
    RefreshWindow window{rows};
    SearchSession session{[] { return std::vector<uint32_t>{}; }, "UTF-8", Catalogue(), rows,
                          window};
    AutoRefresh refresh{session, rows, window};
    AutoRefresh::Clock::time_point now{};
};

TEST_F(AutoRefreshTest, ASearchStartsTheListAnewAndSaysSo) {
    window.network = {{1, "10.0.0.1"}, {2, "10.0.0.2"}};
    Search();
    EXPECT_EQ(window.status, L"2 devices listed");
    window.network = {};
    window.hold_sent = true;
    refresh.Search(now);
    EXPECT_EQ(rows.ListedCount(), 0u);
    EXPECT_EQ(window.status, L"Searching\u2026");
    EXPECT_EQ(window.searches_sent, 1);
}

TEST_F(AutoRefreshTest, RepeatsOnlyAfterTheIntervalAndNotWhileACommandRuns) {
    window.network = {{1, "10.0.0.1"}};
    Search();
    refresh.Tick(now + RefreshSchedule::kInterval - 1ms);
    EXPECT_EQ(window.searches_sent, 0);
    window.command_running = true;
    Refresh();
    Refresh();
    EXPECT_EQ(window.searches_sent, 0);
    window.command_running = false;
    refresh.Tick(now + RefreshSchedule::kTick);
    EXPECT_EQ(window.searches_sent, 1);
    refresh.SetOn(false);
    Refresh();
    EXPECT_EQ(window.searches_sent, 1);
}

TEST_F(AutoRefreshTest, NoRefreshWhileTheLastOnesRequestsAreStillGoingOut) {
    window.network = {{1, "10.0.0.1"}};
    Search();
    window.hold_sent = true;
    Refresh();
    Refresh();
    EXPECT_EQ(window.searches_sent, 1);
    window.hold_sent = false;
    window.held_sent();
    refresh.Tick(now);
    EXPECT_EQ(window.searches_sent, 2);
}

TEST_F(AutoRefreshTest, ARefreshSearchHandsNoRowsOfItsOwn) {
    window.network = {{1, "10.0.0.1"}, {2, "10.0.0.2"}};
    Search();
    Refresh();  // the list follows the search from here on
    EXPECT_EQ(rows.ListedCount(), 2u);
    EXPECT_EQ(test::MarksOf(rows), "--");
}

TEST_F(AutoRefreshTest, NewRowsHighlightedGoneOnesDimmedAndCounted) {
    window.network = {{1, "10.0.0.1"}, {2, "10.0.0.2"}};
    Search();
    window.network = {{1, "10.0.0.1"}, {3, "10.0.0.3"}};
    Refresh();  // adopts the operator's search and sends the first refresh
    Refresh();  // the first refresh's answers
    EXPECT_EQ(test::MarksOf(rows), "--N");
    Refresh();
    Refresh();
    EXPECT_EQ(test::MarksOf(rows), "-D-");
    EXPECT_EQ(rows.ListedCount(), 3u);
    EXPECT_NE(window.status.find(L"1 not answering"), std::wstring::npos) << window.status;
    window.network = {{1, "10.0.0.1"}, {2, "10.0.0.2"}, {3, "10.0.0.3"}};
    Refresh();
    Refresh();
    EXPECT_EQ(test::MarksOf(rows), "---");
    EXPECT_EQ(window.status.find(L"not answering"), std::wstring::npos) << window.status;
}

TEST_F(AutoRefreshTest, TheCurrentRowAndTheSortSurviveAChangedAddress) {
    window.network = {{1, "10.0.0.1"}, {2, "10.0.0.2"}, {3, "10.0.0.3"}};
    Search();
    rows.Sort(kColumnIp, false);
    ASSERT_EQ(test::ShownIps(rows),
              (std::vector<std::wstring>{L"10.0.0.3", L"10.0.0.2", L"10.0.0.1"}));
    const size_t current = rows.Arrival(1);  // the operator is on the row of 10.0.0.2

    window.network = {{1, "10.0.0.1"}, {2, "10.0.0.9"}, {3, "10.0.0.3"}};
    Refresh();
    Refresh();

    EXPECT_EQ(window.reorders, 1);
    EXPECT_EQ(rows.SortColumn(), kColumnIp);
    EXPECT_FALSE(rows.SortAscending());
    EXPECT_EQ(test::ShownIps(rows),
              (std::vector<std::wstring>{L"10.0.0.9", L"10.0.0.3", L"10.0.0.1"}));
    EXPECT_EQ(IpOfArrival(current), L"10.0.0.9");  // the same device, changed in place
    EXPECT_EQ(rows.ListedCount(), 3u);
}

TEST_F(AutoRefreshTest, ARefreshThatChangesNothingLeavesTheStatusLineAlone) {
    window.network = {{1, "10.0.0.1"}};
    Search();
    Refresh();
    window.status = L"what the last command did";
    Refresh();
    Refresh();
    EXPECT_EQ(window.status, L"what the last command did");
    window.network = {{1, "10.0.0.1"}, {2, "10.0.0.2"}};
    Refresh();
    Refresh();
    EXPECT_EQ(window.status, L"2 devices listed");
}

TEST_F(AutoRefreshTest, TheOperatorsSearchStartsTheListAnew) {
    window.network = {{1, "10.0.0.1"}};
    Search();
    window.network = {{2, "10.0.0.2"}};
    Refresh();
    Refresh();
    ASSERT_EQ(test::MarksOf(rows), "-N");
    Search();
    EXPECT_EQ(test::ShownIps(rows), std::vector<std::wstring>{L"10.0.0.2"});
    Refresh();
    Refresh();
    EXPECT_EQ(test::MarksOf(rows), "-");
}

// After an IP change the row waits, marked, for its device at the new address, whether or not
// the list refreshes itself; the follow-up search keeps every row.
class AnIpChange : public AutoRefreshTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AnIpChange, MarksTheRowUntilItsDeviceAnswersAtTheNewAddress) {
    refresh.SetOn(GetParam());
    window.network = {{1, "10.0.0.1"}, {2, "10.0.0.2"}, {3, "10.0.0.3"}};
    Search();
    const size_t changed = 1;  // arrival of 10.0.0.2
    const auto shown = [&] { return *rows.ShownRowOf(changed); };
    const std::wstring mac = rows.CellText(shown(), kColumnMac);

    window.network = {{1, "10.0.0.1"}, {3, "10.0.0.3"}};  // restarting: silent for now
    const AddressChange change{0x0A000002, 0x0A000063};
    refresh.FollowChanges({&change, 1}, now);
    EXPECT_EQ(window.searches_sent, 1);
    EXPECT_EQ(window.redrawn, std::vector<size_t>{changed});
    EXPECT_EQ(rows.ListedCount(), 3u);  // not emptied, unlike Search
    EXPECT_EQ(rows.ChangingTo(shown()), L"10.0.0.99");
    EXPECT_EQ(rows.DisplayText(Catalogue(), shown(), kColumnIp),
              L"10.0.0.2, changing to 10.0.0.99");
    EXPECT_EQ(rows.DisplayText(Catalogue(), shown(), kColumnName), L"Door");
    EXPECT_EQ(rows.ToolTip(Catalogue(), shown()).rfind(L"changing to 10.0.0.99\n", 0), 0u);
    EXPECT_EQ(rows.ChangingTo(*rows.ShownRowOf(0)), L"");

    window.network = {{1, "10.0.0.1"}, {2, "10.0.0.99"}, {3, "10.0.0.3"}};
    window.Answer();  // the repeated requests: it answers at its new address
    EXPECT_EQ(IpOfArrival(changed), L"10.0.0.99");
    EXPECT_EQ(rows.CellText(shown(), kColumnMac), mac);
    EXPECT_EQ(rows.ChangingTo(shown()), L"");
    EXPECT_EQ(rows.DisplayText(Catalogue(), shown(), kColumnIp), L"10.0.0.99");
    EXPECT_EQ(test::ShownIps(rows),
              (std::vector<std::wstring>{L"10.0.0.1", L"10.0.0.99", L"10.0.0.3"}));

    Refresh();
    Refresh();
    EXPECT_EQ(test::ShownIps(rows),
              (std::vector<std::wstring>{L"10.0.0.1", L"10.0.0.99", L"10.0.0.3"}));
    EXPECT_EQ(test::MarksOf(rows), "---");
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutAutoRefresh, AnIpChange, ::testing::Bool());

TEST_P(AnIpChange, ADeviceSlowToComeBackIsSearchedForAgainForAWhile) {
    refresh.SetOn(GetParam());
    window.network = {{1, "10.0.0.1"}, {2, "10.0.0.2"}};
    Search();
    window.network = {{1, "10.0.0.1"}};  // restarting for longer than one search
    const AddressChange change{0x0A000002, 0x0A000063};
    refresh.FollowChanges({&change, 1}, now);
    EXPECT_TRUE(refresh.WantsTicks());
    Refresh();
    EXPECT_EQ(window.searches_sent, 2);
    window.network = {{1, "10.0.0.1"}, {2, "10.0.0.99"}};
    Refresh();
    EXPECT_EQ(test::ShownIps(rows), (std::vector<std::wstring>{L"10.0.0.1", L"10.0.0.99"}));
    EXPECT_TRUE(rows.Changing().empty());
    EXPECT_EQ(refresh.WantsTicks(), GetParam());
}

TEST_F(AutoRefreshTest, WithTheRefreshOffADeviceThatNeverComesBackIsSearchedForBoundedly) {
    refresh.SetOn(false);
    window.network = {{1, "10.0.0.1"}, {2, "10.0.0.2"}};
    Search();
    window.network = {{1, "10.0.0.1"}};
    const AddressChange change{0x0A000002, 0x0A000063};
    refresh.FollowChanges({&change, 1}, now);
    for (int tick = 0; tick < 2 * AutoRefresh::kSearchesForChanges; ++tick) Refresh();
    EXPECT_EQ(window.searches_sent, 1 + AutoRefresh::kSearchesForChanges);
    EXPECT_FALSE(refresh.WantsTicks());
    EXPECT_EQ(rows.ChangingTo(*rows.ShownRowOf(1)), L"10.0.0.99");  // still marked: ask first
}

TEST_F(AutoRefreshTest, AChangeOfNoListedRowSearchesForNothingAndASearchEndsEveryMark) {
    window.network = {{1, "10.0.0.1"}, {2, "10.0.0.2"}};
    Search();
    const AddressChange elsewhere{0x0A000007, 0x0A000063};
    refresh.FollowChanges({&elsewhere, 1}, now);
    EXPECT_EQ(window.searches_sent, 0);
    EXPECT_TRUE(rows.Changing().empty());

    window.network = {{1, "10.0.0.1"}};
    const AddressChange change{0x0A000002, 0x0A000063};
    refresh.FollowChanges({&change, 1}, now);
    EXPECT_EQ(rows.Changing().size(), 1u);
    Search();
    EXPECT_TRUE(rows.Changing().empty());
    EXPECT_EQ(test::ShownIps(rows), std::vector<std::wstring>{L"10.0.0.1"});
}

}  // namespace
}  // namespace vorlisk::ui
