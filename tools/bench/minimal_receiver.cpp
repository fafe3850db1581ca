// SPDX-License-Identifier: MIT
// The yardstick of the discovery bench: the search's own sockets and requests and the same
// batch receive, doing nothing with a reply but counting its distinct address texts. What the
// CLI spends beyond this is the cost of listing.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <vector>

#include "core/discovery/discovery_record.h"
#include "core/discovery/interface_socket_set.h"
#include "core/discovery/search.h"
#include "core/platform/local_addresses.h"
#include "core/platform/socket_io.h"
#include "core/platform/wait.h"
#include "core/platform/wall_clock.h"

namespace vorlisk {
namespace {

using Clock = std::chrono::steady_clock;
// The most datagrams one receive call can hand over; Drain reads a smaller count as a sign that
// the socket is empty.
constexpr size_t kBatch = 64;

// Flattens the live entries into one list: an entry gives one handle, or two when it also has a
// broadcast receiver. The entries keep the sockets, so the set must outlive the list.
std::vector<SocketHandle> LiveSockets(InterfaceSocketSet& sockets) {
    std::vector<SocketHandle> handles;
    sockets.ForEachLive([&](InterfaceSocketEntry& entry) {
        handles.push_back(entry.socket.Get());
        if (entry.broadcast_receiver.Valid())
            handles.push_back(entry.broadcast_receiver.Get());
    });
    return handles;
}

class AddressCounter {
  public:
    void Take(const ReplyRecord& buffer, size_t size) {
        // The size is tested first: a datagram that ends at or before the address field has no
        // address byte to read.
        if (size <= reply_field::kIp || !IsAcceptedReply(buffer.data(), size))
            return;
        const char* ip = reinterpret_cast<const char*>(buffer.data() + reply_field::kIp);
        // The length is capped at the field's width because a text that fills the field has no
        // NUL. Only an address not seen before moves the time, so repeated replies leave it alone.
        if (seen_.emplace(ip, strnlen(ip, reply_field::kIpEnd - reply_field::kIp)).second)
            last_new_ = WallClockSeconds();
    }
    size_t Count() const { return seen_.size(); }
    double LastNew() const { return last_new_; }

  private:
    std::unordered_set<std::string> seen_;
    double last_new_ = 0;
};

void Drain(SocketHandle socket, AddressCounter& counter) {
    std::array<ReplyRecord, kBatch> buffers;
    std::array<DatagramSlot, kBatch> slots;
    for (;;) {
        // Each pass sets the slots up afresh, so sizes and truncation marks of the last batch
        // don't carry over.
        for (size_t i = 0; i < kBatch; ++i) slots[i] = {buffers[i].data(), kReplySize};
        const IoResult result = ReceiveBatch(socket, slots);
        if (result.status != IoStatus::kDone)
            return;
        // Here result.bytes counts filled slots, not bytes.
        for (size_t i = 0; i < result.bytes; ++i)
            if (!slots[i].truncated)
                counter.Take(buffers[i], slots[i].size);
        // With 150 datagrams waiting, the passes take 64, 64 and 22, and the third ends the loop.
        if (result.bytes < kBatch)
            return;
    }
}

int Run(int wait_ms, int receive_buffer) {
    InterfaceSocketSet sockets(&LocalIpv4Addresses, receive_buffer);
    sockets.OpenInterfaceSockets();
    const std::vector<SocketHandle> handles = LiveSockets(sockets);
    // A plain array, since std::vector<bool> packs its bits and can't back a span of bool.
    const std::unique_ptr<bool[]> ready(new bool[handles.size()]());
    AddressCounter counter;

    const double search_start = WallClockSeconds();
    std::atomic<bool> sent{false};
    // Sending has its own thread so that replies to the first requests are taken while later ones
    // still go out.
    std::thread sender([&] {
        SearchDevices(sockets);
        sent.store(true);
    });
    // The maximum stands for "still sending"; the wait of wait_ms starts only once the sender has
    // finished.
    Clock::time_point deadline = Clock::time_point::max();
    for (;;) {
        if (deadline == Clock::time_point::max() && sent.load())
            deadline = Clock::now() + std::chrono::milliseconds(wait_ms);
        const auto now = Clock::now();
        if (now >= deadline)
            break;
        // The 20 ms cap on the wait below lets the loop notice `sent` soon even when no reply
        // arrives.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        if (WaitAnyReadable(handles, std::span(ready.get(), handles.size()),
                            std::min(left, std::chrono::milliseconds(20))) != WaitResult::kReady)
            continue;
        for (size_t i = 0; i < handles.size(); ++i)
            if (ready[i])
                Drain(handles[i], counter);
    }
    // The thread borrows `sockets` and `sent` by reference, so it must end before they go out of
    // scope.
    sender.join();
    // last_device stays 0 when no reply was counted.
    std::fprintf(stderr, "timing: search_start=%.6f last_device=%.6f devices=%zu\n", search_start,
                 counter.LastNew(), counter.Count());
    return 0;
}

}  // namespace
}  // namespace vorlisk

int main(int argc, char** argv) {
    int wait_ms = 2000;
    int receive_buffer = vorlisk::InterfaceSocketSet::kPreferredReceiveBuffer;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view option = argv[i];
        if (option == "--wait-ms")
            wait_ms = std::atoi(argv[i + 1]);
        else if (option == "--receive-buffer")
            receive_buffer = std::atoi(argv[i + 1]);
        else {
            std::fprintf(stderr,
                         "usage: vorlisk-minimal-receiver [--wait-ms N] "
                         "[--receive-buffer B]\n");
            return 2;
        }
    }
    return vorlisk::Run(wait_ms, receive_buffer);
}
