#include "core/discovery/reply_receiver.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace vorlisk {
namespace {

// Datagrams taken per recvmmsg call, and at most per socket and cycle so that a flooded
// socket cannot delay a stop request for long.
constexpr unsigned kBatch = 64;
constexpr unsigned kMaxPerCycle = 4096;

struct WaitSlot {
    int fd;
    uint32_t interface_address;
};

}  // namespace

ReplyReceiver::ReplyReceiver(InterfaceSocketSet& sockets, ReplyQueue& queue, Notify notify)
    : sockets_(sockets),
      queue_(queue),
      notify_(std::move(notify)),
      wake_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

ReplyReceiver::~ReplyReceiver() {
    Stop();
}

void ReplyReceiver::Start() {
    stop_requested_.store(false);
    finished_.store(false, std::memory_order_release);
    sockets_.SetChangeListener([this] { Wake(); });
    thread_ = std::thread([this] { ReplyReceiverThread(); });
}

void ReplyReceiver::RequestStop() {
    stop_requested_.store(true, std::memory_order_release);
    Wake();
}

void ReplyReceiver::Stop() {
    if (!thread_.joinable())
        return;
    RequestStop();
    while (!Finished()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    thread_.join();
    sockets_.SetChangeListener(nullptr);
}

void ReplyReceiver::Wake() {
    const uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(wake_.Get(), &one, sizeof one);
}

void ReplyReceiver::ReplyReceiverThread() {
    std::vector<pollfd> wait_set;
    while (!stop_requested_.load(std::memory_order_acquire)) {
        wait_set.clear();
        wait_set.push_back({wake_.Get(), POLLIN, 0});
        size_t entries = 0;
        sockets_.ForEachLive([&](InterfaceSocketEntry& entry) {
            if (entries++ >= kMaxWaitSockets)
                return;
            wait_set.push_back({entry.socket.Get(), POLLIN, 0});
            if (entry.broadcast_receiver.Valid())
                wait_set.push_back({entry.broadcast_receiver.Get(), POLLIN, 0});
        });

        using Clock = std::chrono::steady_clock;
        const bool in_burst = Clock::now() < busy_until_;
        const int n = ::poll(wait_set.data(), wait_set.size(), in_burst ? 0 : kWaitTimeout.count());
        std::vector<int> ready;
        for (size_t i = 1; n > 0 && i < wait_set.size(); ++i)
            if (wait_set[i].revents & (POLLIN | POLLERR))
                ready.push_back(wait_set[i].fd);
        if (n > 0 && (wait_set[0].revents & POLLIN)) {
            uint64_t count;
            [[maybe_unused]] auto got = ::read(wake_.Get(), &count, sizeof count);
            busy_until_ = Clock::now() + kBurstWindow;
        }
        if (!ready.empty()) {
            ReadReadySockets(ready);
            busy_until_ = Clock::now() + kBurstWindow;
        } else if (n < 0 || (n == 0 && !in_burst)) {
            // A quiet wait: remind the consumer of replies it has not taken yet. Only a failed
            // wait pauses; a pause after a time-out would leave arriving replies unread.
            if (queue_.Size() > 0 && notify_)
                notify_(nullptr);
            if (n < 0)
                std::this_thread::sleep_for(kIdlePause);
        }
    }
    finished_.store(true, std::memory_order_release);
}

namespace {

// Reads what is waiting on one socket, a batch at a time; false when the socket failed.
template <typename TakeBatch>
bool Drain(int fd, TakeBatch&& take_batch) {
    std::array<ReplyRecord, kBatch> buffers;
    std::array<iovec, kBatch> vectors;
    std::array<mmsghdr, kBatch> messages;
    for (unsigned taken = 0; taken < kMaxPerCycle;) {
        for (unsigned i = 0; i < kBatch; ++i) {
            vectors[i] = {buffers[i].data(), kReplySize};
            messages[i] = {};
            messages[i].msg_hdr.msg_iov = &vectors[i];
            messages[i].msg_hdr.msg_iovlen = 1;
        }
        const int n = ::recvmmsg(fd, messages.data(), kBatch, MSG_DONTWAIT, nullptr);
        if (n < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        take_batch(buffers, messages, n);
        taken += static_cast<unsigned>(n);
        if (static_cast<unsigned>(n) < kBatch)
            break;
    }
    return true;
}

bool Contains(const std::vector<int>& fds, int fd) {
    return std::find(fds.begin(), fds.end(), fd) != fds.end();
}

}  // namespace

std::unique_ptr<DeviceReply> ReplyReceiver::Accept(ReplyRecord& buffer, size_t received,
                                                   uint32_t interface_address) {
    if (received == 0)
        return nullptr;
    std::memset(buffer.data() + received, 0, kReplySize - received);
    buffer[reply_field::kModel] = 0;
    if (!IsAcceptedReply(buffer.data(), received))
        return nullptr;
    auto reply = std::make_unique<DeviceReply>();
    reply->bytes = buffer;
    reply->interface_address = interface_address;
    return reply;
}

void ReplyReceiver::ReadReadySockets(const std::vector<int>& ready) {
    std::vector<std::unique_ptr<DeviceReply>> accepted;
    std::vector<const DeviceReply*> announced;
    sockets_.ForEachLive([&](InterfaceSocketEntry& entry) {
        auto take_batch = [&](auto& buffers, auto& messages, int count) {
            for (int i = 0; i < count; ++i) {
                // An oversized datagram is cut by the socket layer: drop it, keep the socket.
                if (messages[i].msg_hdr.msg_flags & MSG_TRUNC)
                    continue;
                if (auto reply = Accept(buffers[i], messages[i].msg_len, entry.local_address)) {
                    announced.push_back(reply.get());
                    accepted.push_back(std::move(reply));
                }
            }
            // One lock per batch keeps the reader ahead of a burst of replies.
            announced.resize(queue_.Push(accepted));
            if (notify_)
                for (const DeviceReply* reply : announced) notify_(reply);
            announced.clear();
        };
        bool ok = true;
        if (Contains(ready, entry.socket.Get()))
            ok = Drain(entry.socket.Get(), take_batch);
        if (ok && entry.broadcast_receiver.Valid() &&
            Contains(ready, entry.broadcast_receiver.Get()))
            ok = Drain(entry.broadcast_receiver.Get(), take_batch);
        if (!ok) {
            entry.socket.Reset();
            entry.broadcast_receiver.Reset();
        }
    });
}

}  // namespace vorlisk
