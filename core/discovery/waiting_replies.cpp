// SPDX-License-Identifier: MIT
#include "core/discovery/waiting_replies.h"

#include <array>

#include "core/discovery/discovery_record.h"
#include "core/platform/socket_io.h"

namespace vorlisk {
namespace {

// Empties the interface sockets and counts the accepted replies it throws away. The two sockets of
// each live interface are read in batches against one shared deadline. The first socket that runs
// out of time clears all_counted, and the sockets after it are skipped.
constexpr size_t kBatch = 64;

// False when time ran out before the socket was empty.
bool Discard(SocketHandle socket, std::chrono::steady_clock::time_point until, size_t& count) {
    std::array<ReplyRecord, kBatch> buffers;
    std::array<DatagramSlot, kBatch> slots;
    for (;;) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        for (size_t i = 0; i < kBatch; ++i) slots[i] = {buffers[i].data(), kReplySize};
        const IoResult result = ReceiveBatch(socket, slots);
        if (result.status != IoStatus::kDone)
            return true;
        // Truncated datagrams and those that are not accepted replies are dropped without being
        // counted.
        for (size_t i = 0; i < result.bytes; ++i)
            count += !slots[i].truncated && IsAcceptedReply(buffers[i].data(), slots[i].size);
        // Fewer than 64 datagrams mean the queue ran empty, which saves another receive call.
        if (result.bytes < kBatch)
            return true;
    }
}

}  // namespace

WaitingReplies DiscardWaitingReplies(InterfaceSocketSet& sockets,
                                     std::chrono::steady_clock::time_point until) {
    WaitingReplies waiting;
    sockets.ForEachLive([&](InterfaceSocketEntry& entry) {
        for (const Socket* socket : {&entry.socket, &entry.broadcast_receiver})
            if (socket->Valid() && waiting.all_counted)
                waiting.all_counted = Discard(socket->Get(), until, waiting.count);
    });
    return waiting;
}

}  // namespace vorlisk
