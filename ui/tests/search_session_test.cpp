// SPDX-License-Identifier: MIT
// The search session: listing in slices that yield to the window, conflicts, the status line,
// the full list told once after its slice, and a search answered over loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "core/discovery/tests/reply_fixture.h"
#include "core/platform/socket_io.h"
#include "core/platform/tests/loopback_socket.h"
#include "core/platform/wait.h"
#include "ui/search_session.h"

namespace vorlisk::ui {
namespace {

using namespace std::chrono_literals;

class AsciiCollation : public Collation {
  public:
    std::unique_ptr<Keys> NewKeys() const override { return nullptr; }
    std::wstring Fold(std::wstring_view text) const override { return std::wstring(text); }
};

// The window: posted calls wait in a queue the test runs; the clock moves 1 ms per reading,
// so a slice lists two replies.
class FakeWindow : public SearchSession::Window {
  public:
    explicit FakeWindow(DeviceRows& rows) : rows_(rows) {}

    void Post(std::function<void()> call) override {
        std::lock_guard lock(mutex_);
        posted_.push_back(std::move(call));
        posted_changed_.notify_all();
    }
    std::chrono::steady_clock::time_point Now() const override { return now_ += 1ms; }
    void RowsArrived(std::span<const ListedDevice* const> devices) override {
        batches.push_back(devices.size());
        rows_.Append(devices);
        rows_.ShowAppended();
        rows_.PlaceArrivals();
    }
    void RowsChanged(std::span<const size_t> arrivals) override {
        changed.insert(changed.end(), arrivals.begin(), arrivals.end());
    }
    void ListChanged(const std::wstring& text) override { status = text; }
    void TellListFull(const std::wstring& message) override { told.push_back(message); }

    // Runs the posted calls, those they post too, until none is left; false when more than
    // `bound` ran (a chain that never ends).
    bool RunPosted(size_t bound) {
        for (size_t ran = 0; ran <= bound; ++ran) {
            std::function<void()> call;
            {
                std::lock_guard lock(mutex_);
                if (posted_.empty())
                    return true;
                call = std::move(posted_.front());
                posted_.pop_front();
            }
            call();
        }
        return false;
    }
    bool WaitForPosted() {
        std::unique_lock lock(mutex_);
        return posted_changed_.wait_for(lock, 5s, [&] { return !posted_.empty(); });
    }
    size_t Posted() {
        std::lock_guard lock(mutex_);
        return posted_.size();
    }

    std::vector<size_t> batches;
    std::vector<size_t> changed;
    std::wstring status;
    std::vector<std::wstring> told;

  private:
    DeviceRows& rows_;
    mutable std::chrono::steady_clock::time_point now_{};
    std::mutex mutex_;
    std::condition_variable posted_changed_;
    std::deque<std::function<void()>> posted_;
};

test::ReplyFields Device(const std::string& ip, uint8_t mac_last = 1) {
    test::ReplyFields fields;
    fields.ip = ip;
    fields.mac[5] = mac_last;
    return fields;
}

std::string NumberedIp(int n) {
    return "10." + std::to_string(n >> 16) + "." + std::to_string(n >> 8 & 0xFF) + "." +
           std::to_string(n & 0xFF);
}

struct SessionFixture {
    void Queue(const test::ReplyFields& fields) {
        auto reply = std::make_unique<DeviceReply>();
        reply->bytes = test::MakeReply(fields);
        session.Replies().Push(std::move(reply));
    }
    // What a receiver notification starts, run until the queue is empty.
    bool ListQueued() {
        window.Post([this] { session.TakeReplies(); });
        return window.RunPosted(session.Replies().Size() + 2);
    }
    // Devices 0 … count-1, in parts the queue holds, each listed before the next is queued.
    bool ListNumbered(int count) {
        for (int n = 0; n < count; ++n) {
            Queue(Device(NumberedIp(n)));
            if (session.Replies().Size() == ReplyQueue::kMaxQueuedReplies && !ListQueued())
                return false;
        }
        return ListQueued();
    }

    AsciiCollation collation;
    DeviceRows rows{collation};
    FakeWindow window{rows};
    SearchSession session{[] { return std::vector<uint32_t>{}; }, "", Catalogue(), rows, window};
};

TEST(SearchSession, ListsInSlicesThatYieldUntilTheQueueIsEmpty) {
    SessionFixture fixture;
    const int devices = 25;
    for (int n = 0; n < devices; ++n) fixture.Queue(Device(NumberedIp(n)));
    ASSERT_TRUE(fixture.ListQueued());
    EXPECT_EQ(fixture.rows.ListedCount(), static_cast<size_t>(devices));
    EXPECT_EQ(fixture.session.Replies().Size(), 0u);
    size_t listed = 0;
    for (size_t batch : fixture.window.batches) {
        EXPECT_LE(batch, 2u);  // the slice ends on the clock, then the window has its turn
        listed += batch;
    }
    EXPECT_EQ(listed, static_cast<size_t>(devices));
    EXPECT_EQ(fixture.window.status, L"25 devices listed");
}

TEST(SearchSession, TakeOneReplyListsOneAtATime) {
    SessionFixture fixture;
    fixture.Queue(Device("10.0.0.1"));
    fixture.Queue(Device("10.0.0.2"));
    fixture.session.TakeOneReply();
    EXPECT_EQ(fixture.rows.ListedCount(), 1u);
    EXPECT_EQ(fixture.window.status, L"1 device listed");
    fixture.session.TakeOneReply();
    fixture.session.TakeOneReply();  // on an empty queue: nothing
    EXPECT_EQ(fixture.rows.ListedCount(), 2u);
}

TEST(SearchSession, ANewSearchTakesNoReplyToTheLastOnesRequests) {
    SessionFixture fixture;
    fixture.Queue(Device("10.0.0.1"));
    fixture.session.TakeOneReply();
    fixture.Queue(Device("10.0.0.2"));  // still queued when the next search begins
    fixture.session.BeginSearch(/*keep_rows=*/true);
    fixture.Queue(Device("10.0.0.3"));
    ASSERT_TRUE(fixture.ListQueued());
    EXPECT_EQ(fixture.session.Table().Size(), 1u);
    EXPECT_EQ(fixture.session.Table().AtIp(L"10.0.0.2"), nullptr);
}

TEST(SearchSession, ANewMacAtAListedAddressMarksThatRow) {
    SessionFixture fixture;
    fixture.Queue(Device("10.0.0.5", 1));
    fixture.Queue(Device("10.0.0.6", 3));
    ASSERT_TRUE(fixture.ListQueued());
    fixture.Queue(Device("10.0.0.5", 2));
    fixture.Queue(Device("10.0.0.5", 2));  // the same MAC again: no new conflict
    ASSERT_TRUE(fixture.ListQueued());
    EXPECT_EQ(fixture.window.changed, std::vector<size_t>{0});
    EXPECT_EQ(fixture.rows.ListedCount(), 2u);
    EXPECT_EQ(fixture.window.status, L"2 devices listed; 1 IP conflict");
}

TEST(SearchSession, ATextNamingAListedAddressMarksTheRowsOfBoth) {
    SessionFixture fixture;
    fixture.Queue(Device("10.0.0.5", 1));
    fixture.Queue(Device("10.0.0.6", 3));
    ASSERT_TRUE(fixture.ListQueued());
    fixture.Queue(Device("10.0.0.5 ", 2));
    fixture.Queue(Device("010.000.000.005", 4));
    ASSERT_TRUE(fixture.ListQueued());
    EXPECT_EQ(fixture.window.changed, std::vector<size_t>{0});  // the new rows arrive marked
    EXPECT_EQ(fixture.rows.ListedCount(), 4u);
    EXPECT_EQ(fixture.window.status, L"4 devices listed; 3 IP conflicts");
}

struct StatusCase {
    const char* what;
    std::vector<test::ReplyFields> devices;
    std::wstring filter;
    std::wstring status;
};

void PrintTo(const StatusCase& c, std::ostream* out) {
    *out << c.what;
}

class ListStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(ListStatus, CountsWhatTheListHolds) {
    const StatusCase& c = GetParam();
    SessionFixture fixture;
    for (const test::ReplyFields& fields : c.devices) fixture.Queue(fields);
    ASSERT_TRUE(fixture.ListQueued());
    fixture.rows.SetFilter(c.filter);
    EXPECT_EQ(fixture.session.ListStatus(), c.status);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListStatus,
    ::testing::Values(StatusCase{"nothing searched yet", {}, L"", L""},
                      StatusCase{"one", {Device("10.0.0.1")}, L"", L"1 device listed"},
                      StatusCase{"filtered",
                                 {Device("10.0.0.1"), Device("10.0.0.2"), Device("10.0.0.22")},
                                 L"0.0.2",
                                 L"3 devices listed, 2 shown"},
                      StatusCase{"two conflicts",
                                 {Device("10.0.0.1", 1), Device("10.0.0.1", 2),
                                  Device("10.0.0.2", 1), Device("10.0.0.2", 2)},
                                 L"",
                                 L"2 devices listed; 2 IP conflicts"}),
    [](const ::testing::TestParamInfo<StatusCase>& info) {
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(SearchSession, AFullListIsToldOnceAfterItsSliceAndCountsTheRest) {
    SessionFixture fixture;
    ASSERT_TRUE(fixture.ListNumbered(static_cast<int>(kMaxListedDevices) + 3));
    EXPECT_EQ(fixture.rows.ListedCount(), kMaxListedDevices);
    ASSERT_EQ(fixture.window.told,
              std::vector<std::wstring>{L"The list holds at most 65536 devices; further devices "
                                        L"of this search are left out."});
    EXPECT_EQ(fixture.window.status, L"65536 devices listed; 3 left out, the list is full");
    fixture.Queue(Device("10.9.0.1"));
    fixture.Queue(Device("10.9.0.2"));
    ASSERT_TRUE(fixture.ListQueued());
    EXPECT_EQ(fixture.window.told.size(), 1u);
    EXPECT_EQ(fixture.window.status, L"65536 devices listed; 5 left out, the list is full");

    fixture.rows.Clear();
    fixture.session.BeginSearch();  // a new search may tell again, and counts anew
    EXPECT_EQ(fixture.session.ListStatus(), L"Searching\u2026");
}

TEST(SearchSession, TheFullListNoticeWaitsForTheSliceToEnd) {
    SessionFixture fixture;
    ASSERT_TRUE(fixture.ListNumbered(static_cast<int>(kMaxListedDevices)));
    fixture.Queue(Device("10.9.0.1"));
    fixture.session.TakeOneReply();
    EXPECT_TRUE(fixture.window.told.empty());  // posted, not shown inside the listing
    ASSERT_TRUE(fixture.window.RunPosted(1));
    EXPECT_EQ(fixture.window.told.size(), 1u);
}

// An auto refresh's search: its table fills, the window's rows stay as they are, and a full
// list is not told again at every refresh.
TEST(SearchSession, ASearchThatKeepsTheRowsHandsNoneAndTellsAFullListOnce) {
    SessionFixture fixture;
    ASSERT_TRUE(fixture.ListNumbered(static_cast<int>(kMaxListedDevices) + 1));
    ASSERT_TRUE(fixture.window.RunPosted(1));
    ASSERT_EQ(fixture.window.told.size(), 1u);
    const size_t batches = fixture.window.batches.size();
    fixture.window.status.clear();
    fixture.session.BeginSearch(/*keep_rows=*/true);
    ASSERT_TRUE(fixture.ListNumbered(static_cast<int>(kMaxListedDevices) + 1));
    ASSERT_TRUE(fixture.window.RunPosted(1));
    EXPECT_EQ(fixture.session.Table().Size(), kMaxListedDevices);
    EXPECT_EQ(fixture.window.batches.size(), batches);
    EXPECT_EQ(fixture.window.status, L"");
    EXPECT_EQ(fixture.window.told.size(), 1u);
}

// A session that searches from loopback, and a device socket there that hears it.
struct LoopbackSearch {
    const uint32_t loopback = testing::kLoopbackAddress;
    testing::LoopbackSocket device = testing::BindLoopbackUdp();
    AsciiCollation collation;
    DeviceRows rows{collation};
    FakeWindow window{rows};
    SearchSession session{[this] { return std::vector<uint32_t>{loopback}; }, "", Catalogue(), rows,
                          window};

    DiscoveryTargets Targets() const { return {loopback, loopback, device.port}; }
};

TEST(SearchSession, ASearchOverLoopbackListsTheDeviceThatAnswers) {
    LoopbackSearch search;
    auto& [loopback, device, collation, rows, window, session] = search;
    session.StartReceiver();
    bool requests_out = false;
    session.SendRequests(search.Targets(), [&] { requests_out = true; });
    ASSERT_TRUE(window.WaitForPosted());  // the sending thread says the requests are out
    ASSERT_TRUE(window.RunPosted(1));
    EXPECT_TRUE(requests_out);

    ASSERT_EQ(WaitReadable(device.socket.Get(), 5s), WaitResult::kReady);
    RequestRecord request{};
    DatagramArrival arrival;
    ASSERT_EQ(ReceiveDatagram(device.socket.Get(), request.data(), request.size(), arrival).status,
              IoStatus::kDone);
    const ReplyRecord reply = test::MakeReply(Device("127.0.0.1"));
    ASSERT_EQ(SendDatagram(device.socket.Get(), reply.data(), reply.size(), arrival.from).status,
              IoStatus::kDone);

    ASSERT_TRUE(window.WaitForPosted());  // the receiver's announcement
    ASSERT_TRUE(window.RunPosted(4));
    ASSERT_EQ(rows.ListedCount(), 1u);
    EXPECT_EQ(rows.CellText(0, kColumnIp), L"127.0.0.1");
    EXPECT_EQ(rows.Device(0).interface_address, loopback);
    EXPECT_EQ(window.status, L"1 device listed");
    session.ShutDown();
    session.ShutDown();  // a second call does nothing
    EXPECT_EQ(session.Replies().Size(), 0u);
}

// The requests go out off the window's thread: it hears they are out by a posted call, and
// of two searches only from the last.
TEST(SearchSession, OnlyTheLastSearchSaysItsRequestsAreOut) {
    LoopbackSearch search;
    std::vector<int> sent;
    search.session.SendRequests(search.Targets(), [&] { sent.push_back(1); });
    search.session.SendRequests(search.Targets(), [&] { sent.push_back(2); });
    EXPECT_TRUE(sent.empty());
    search.session.ShutDown();  // the sending is over: what it posted waits for the window
    ASSERT_TRUE(search.window.RunPosted(4));
    EXPECT_EQ(sent, std::vector<int>{2});
}

// The status line says nothing before the first search, "Searching…" while a new list's
// search has listed nothing and its last round is not out, then the count; a refresh that
// keeps the rows never says it searches.
TEST(SearchSession, TheStatusLineSaysSearchingUntilTheLastRoundIsOut) {
    LoopbackSearch search;
    auto& [loopback, device, collation, rows, window, session] = search;
    EXPECT_EQ(session.ListStatus(), L"");
    session.BeginSearch();
    EXPECT_EQ(session.ListStatus(), L"Searching\u2026");
    session.SendRequests(search.Targets(), [] {});
    ASSERT_TRUE(window.WaitForPosted());  // the first round is out
    ASSERT_TRUE(window.RunPosted(1));
    EXPECT_EQ(session.ListStatus(), L"Searching\u2026");
    ASSERT_TRUE(window.WaitForPosted());  // the repeat round is out
    ASSERT_TRUE(window.RunPosted(1));
    EXPECT_EQ(window.status, L"0 devices listed");
    EXPECT_EQ(session.ListStatus(), L"0 devices listed");
    session.BeginSearch(true);
    EXPECT_EQ(session.ListStatus(), L"0 devices listed");
    session.ShutDown();
}

}  // namespace
}  // namespace vorlisk::ui
