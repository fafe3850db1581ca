// SPDX-License-Identifier: MIT
#include "ui/search_session.h"

#include <algorithm>

#include "core/common/trace.h"
#include "ui/text_format.h"

namespace vorlisk::ui {

SearchSession::SearchSession(InterfaceSocketSet::AddressSource addresses, std::string encoding,
                             const Catalogue& catalogue, const DeviceRows& rows, Window& window)
    : catalogue_(catalogue),
      rows_(rows),
      window_(window),
      sockets_(std::move(addresses)),
      // A full list's buckets up front: rehashing tens of thousands of rows at once would hold
      // up one slice of the listing.
      table_(std::move(encoding), kMaxListedDevices) {}

SearchSession::~SearchSession() {
    ShutDown();
}

void SearchSession::StartReceiver() {
    receiver_ = std::make_unique<ReplyReceiver>(sockets_, replies_,
                                                [this](const DeviceReply*) { AnnounceReply(); });
    receiver_->Start();
}

void SearchSession::BeginSearch(bool keep_rows) {
    table_.Clear();
    // What still waits answered the last search's requests; the new table holds answers to the
    // new ones, or a refresh would take a device that just left for one still there.
    replies_.Clear();
    keep_rows_ = keep_rows;
    rows_handed_ = 0;
    conflicted_rows_.clear();
    list_changed_ = false;
    // A list that refreshes itself says once that it is full, not at every refresh.
    if (!keep_rows) {
        not_answering_ = 0;
        overflow_told_ = false;
        searching_ = true;
    }
    searched_ = true;
}

void SearchSession::SendRequests(const DiscoveryTargets& targets, std::function<void()> sent) {
    StopSending();
    if (!rounds_)
        rounds_ = std::make_unique<SearchRounds>(sockets_, targets);
    const uint64_t send = ++sends_;
    sender_ = std::jthread([this, send, sent = std::move(sent)]() mutable {
        rounds_->Start();
        window_.Post([this, send, sent = std::move(sent)] {
            if (send == sends_)
                sent();
        });
        // The search lasts until its last round is out: until then, no answer yet is no
        // "0 devices listed".
        rounds_->Finish();
        window_.Post([this, send] {
            if (send != sends_ || !searching_)
                return;
            searching_ = false;
            if (!keep_rows_)
                TellStatus();
        });
    });
}

void SearchSession::StopSending() {
    if (!sender_.joinable())
        return;
    rounds_->Stop();
    sender_.join();
}

void SearchSession::AnnounceReply() {
    // One pending call at a time: thousands of queued calls would be run back to back, and
    // the window would neither paint nor take input until the last.
    if (!announced_.exchange(true))
        window_.Post([this] { TakeReplies(); });
}

void SearchSession::TakeReplies() {
    // Cleared first: a reply queued from here on announces itself again.
    announced_.store(false);
    const auto end = window_.Now() + kSlice;
    while (window_.Now() < end) {
        std::unique_ptr<DeviceReply> reply = replies_.Pop();
        if (!reply)
            break;
        ListReply(*reply);
    }
    Flush();
    if (replies_.Size() > 0)
        AnnounceReply();  // the rest after painting and input have had their turn
}

void SearchSession::TakeOneReply() {
    if (std::unique_ptr<DeviceReply> reply = replies_.Pop()) {
        ListReply(*reply);
        Flush();
    }
}

void SearchSession::ListReply(const DeviceReply& reply) {
    const AddResult result = table_.Add(reply);
    switch (result.outcome) {
        case AddOutcome::kAdded:
            list_changed_ = true;
            MarkOthersConflicted(result);
            break;
        case AddOutcome::kDuplicate:
            MarkOthersConflicted(result);
            if (!result.new_conflict)
                break;
            list_changed_ = true;
            if (result.row < rows_handed_)
                conflicted_rows_.push_back(result.row);
            break;
        case AddOutcome::kOverflow:
            list_changed_ = true;
            if (!overflow_told_) {
                overflow_told_ = true;
                // After the slice, so a message box's own event loop does not run inside it.
                window_.Post([this] {
                    window_.TellListFull(
                        Format(catalogue_.Text(TextId::kListFull), {Number(kMaxListedDevices)}));
                });
            }
            break;
        case AddOutcome::kUnknownType:
            break;
        case AddOutcome::kNoAddress:
            Trace(DescribeNoAddressReply(reply, table_.WithoutAddress()));
            break;
    }
}

void SearchSession::MarkOthersConflicted(const AddResult& result) {
    if (!result.others_marked)
        return;
    list_changed_ = true;
    for (size_t row : table_.RowsNaming(result.row))
        if (row != result.row && row < rows_handed_)
            conflicted_rows_.push_back(row);
}

void SearchSession::Flush() {
    if (!list_changed_)
        return;
    list_changed_ = false;
    // The rows of a search that keeps them are a followed list's, not this table's: the list
    // and its status line change when it follows.
    if (!keep_rows_) {
        HandRows();
        TellStatus();
    } else if (kept_rows_listed_) {
        kept_rows_listed_();
    }
    conflicted_rows_.clear();
}

void SearchSession::TellStatus() {
    window_.ListChanged(ListStatus());
}

void SearchSession::HandRows() {
    const auto& devices = table_.Devices();
    if (devices.size() > rows_handed_) {
        // Pointers into the table, in one insertion: the rows are held once, and the view is
        // woken once per batch, not once per row.
        std::vector<const ListedDevice*> arrived;
        arrived.reserve(devices.size() - rows_handed_);
        for (size_t row = rows_handed_; row < devices.size(); ++row)
            arrived.push_back(&devices[row]);
        rows_handed_ = devices.size();
        window_.RowsArrived(arrived);
    }
    // The window's rows all come from the table in its order: a table row is an arrival.
    if (!conflicted_rows_.empty()) {
        // A row marked by several replies of one slice is drawn once.
        std::sort(conflicted_rows_.begin(), conflicted_rows_.end());
        conflicted_rows_.erase(std::unique(conflicted_rows_.begin(), conflicted_rows_.end()),
                               conflicted_rows_.end());
        window_.RowsChanged(conflicted_rows_);
    }
}

std::wstring SearchSession::ListStatus() const {
    const size_t listed = rows_.ListedCount();
    if (listed == 0 && (!searched_ || searching_))
        return searched_ ? catalogue_.Text(TextId::kSearchingStatus) : std::wstring();
    std::wstring text = listed == 1 ? catalogue_.Text(TextId::kOneDeviceListed)
                                    : Format(catalogue_.Text(TextId::kDevicesListed),
                                             {Number(static_cast<long long>(listed))});
    if (rows_.Filtering())
        text += Format(catalogue_.Text(TextId::kShown),
                       {Number(static_cast<long long>(rows_.ShownCount()))});
    if (not_answering_ > 0)
        text += Format(catalogue_.Text(TextId::kNotAnswering),
                       {Number(static_cast<long long>(not_answering_))});
    if (const size_t conflicts = table_.ConflictCount())
        text += conflicts == 1 ? catalogue_.Text(TextId::kOneConflict)
                               : Format(catalogue_.Text(TextId::kConflicts),
                                        {Number(static_cast<long long>(conflicts))});
    if (const size_t left_out = table_.LeftOut())
        text += Format(catalogue_.Text(TextId::kLeftOut), {Number(static_cast<long long>(left_out)),
                                                           table_.LeftOutSaturated() ? L"+" : L""});
    return text;
}

void SearchSession::ShutDown() {
    if (shut_down_)
        return;
    shut_down_ = true;
    StopSending();
    if (rounds_)
        rounds_->Stop();
    if (receiver_)
        receiver_->Stop();
    sockets_.CloseInterfaceSockets();
    replies_.Clear();
}

}  // namespace vorlisk::ui
