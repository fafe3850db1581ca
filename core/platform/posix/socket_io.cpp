// SPDX-License-Identifier: MIT
#include "core/platform/socket_io.h"

#include <sys/socket.h>
#include <sys/uio.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>

#include "core/platform/posix/one_part_message.h"
#include "core/platform/posix/sockaddr.h"
#include "core/platform/system_sockets.h"

namespace vorlisk {
namespace {

// The gathered send hands the buffers to the system as they are.
static_assert(sizeof(SendBuffer) == sizeof(iovec));
// Equal sizes alone would let swapped members through, so the offsets are checked as well.
static_assert(offsetof(SendBuffer, data) == offsetof(iovec, iov_base));
static_assert(offsetof(SendBuffer, size) == offsetof(iovec, iov_len));

// Datagrams taken per system call of a batch receive.
constexpr size_t kLargestBatch = 64;

// Turns a system call's return value into a result. It reads errno, so it must come straight after
// the call. A count of 0 is done, not failed: on a stream receive it marks the peer's end of
// stream.
IoResult Outcome(ssize_t count) {
    if (count >= 0)
        return {IoStatus::kDone, static_cast<size_t>(count), 0};
    if (errno == EAGAIN || errno == EWOULDBLOCK)
        return {IoStatus::kWouldBlock, 0, errno};
    if (errno == EINTR)
        return {IoStatus::kInterrupted, 0, errno};
    return {IoStatus::kFailed, 0, errno};
}

// MSG_NOSIGNAL makes a send on a closed connection fail with EPIPE instead of raising SIGPIPE.
// MSG_MORE lets the kernel hold back a partial segment until the rest follows.
int SendFlagBits(SendFlags flags) {
    return MSG_NOSIGNAL | (flags.dont_wait ? MSG_DONTWAIT : 0) |
           (flags.more_follows ? MSG_MORE : 0);
}

}  // namespace

// Goes through SendGathered with a single buffer, so both share the same flags and error mapping.
IoResult Send(SocketHandle socket, const void* data, size_t size, SendFlags flags) {
    const SendBuffer buffer{data, size};
    return SendGathered(socket, std::span(&buffer, 1), flags);
}

// On a stream the result may cover fewer bytes than the buffers hold, and the caller has to send
// the rest. The cast only meets msghdr's non-const pointer; sendmsg does not write to the buffers.
IoResult SendGathered(SocketHandle socket, std::span<const SendBuffer> buffers, SendFlags flags) {
    msghdr message{};
    message.msg_iov = const_cast<iovec*>(reinterpret_cast<const iovec*>(buffers.data()));
    message.msg_iovlen = buffers.size();
    return Outcome(::sendmsg(posix::Fd(socket), &message, SendFlagBits(flags)));
}

// dont_wait holds for this call alone and leaves the socket's own mode unchanged.
IoResult Receive(SocketHandle socket, void* buffer, size_t capacity, bool dont_wait) {
    return Outcome(::recv(posix::Fd(socket), buffer, capacity, dont_wait ? MSG_DONTWAIT : 0));
}

IoResult SendDatagram(SocketHandle socket, const void* data, size_t size, Ipv4Endpoint to) {
    const sockaddr_in address = system::ToSockaddr(to);
    return Outcome(::sendto(posix::Fd(socket), data, size, 0,
                            reinterpret_cast<const sockaddr*>(&address), sizeof address));
}

// Sends out of the given interface by attaching packet info. With an index of 0 or less no control
// data is attached, and the route table chooses.
IoResult SendDatagramVia(SocketHandle socket, const void* data, size_t size, Ipv4Endpoint to,
                         int interface_index) {
    sockaddr_in address = system::ToSockaddr(to);
    iovec part{const_cast<void*>(data), size};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
    msghdr message = posix::OnePartMessage(
        address, part, interface_index > 0 ? std::span<char>(control) : std::span<char>());
    if (interface_index > 0) {
        cmsghdr* header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = IPPROTO_IP;
        header->cmsg_type = IP_PKTINFO;
        // cmsg_len excludes the trailing padding that CMSG_SPACE counted for the buffer.
        header->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
        // The source address in info stays zero, which leaves its choice to the kernel.
        in_pktinfo info{};
        info.ipi_ifindex = interface_index;
        std::memcpy(CMSG_DATA(header), &info, sizeof info);
    }
    return Outcome(::sendmsg(posix::Fd(socket), &message, MSG_NOSIGNAL));
}

// Takes one datagram without waiting. Destination and interface are filled in only if the kernel
// attached packet info, which SetArrivalInfo turns on.
IoResult ReceiveDatagram(SocketHandle socket, void* buffer, size_t capacity,
                         DatagramArrival& arrival) {
    // Cleared first, so a failed receive leaves nothing of an earlier datagram behind.
    arrival = {};
    sockaddr_in from{};
    iovec part{buffer, capacity};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))];
    msghdr message = posix::OnePartMessage(from, part, control);
    const IoResult result = Outcome(::recvmsg(posix::Fd(socket), &message, MSG_DONTWAIT));
    if (result.status != IoStatus::kDone)
        return result;
    arrival.size = result.bytes;
    // A datagram longer than the buffer is cut: 1500 bytes into a capacity of 512 give size 512
    // and truncated true.
    arrival.truncated = (message.msg_flags & MSG_TRUNC) != 0;
    arrival.from = system::FromSockaddr(from);
    for (cmsghdr* h = CMSG_FIRSTHDR(&message); h; h = CMSG_NXTHDR(&message, h)) {
        if (h->cmsg_level != IPPROTO_IP || h->cmsg_type != IP_PKTINFO)
            continue;
        in_pktinfo info;
        std::memcpy(&info, CMSG_DATA(h), sizeof info);
        arrival.destination = ntohl(info.ipi_addr.s_addr);
        arrival.interface_index = info.ipi_ifindex;
    }
    return result;
}

// Takes up to 64 datagrams without waiting, and bytes in the result counts datagrams. With 100
// slots it asks for 64; if 3 have arrived, slots 0 to 2 are filled and the others keep their old
// values.
IoResult ReceiveBatch(SocketHandle socket, std::span<DatagramSlot> slots) {
    std::array<iovec, kLargestBatch> parts;
    std::array<mmsghdr, kLargestBatch> messages;
    const size_t count = std::min(slots.size(), kLargestBatch);
    for (size_t i = 0; i < count; ++i) {
        parts[i] = {slots[i].buffer, slots[i].capacity};
        // The array starts uninitialised, so stale pointers and lengths must be cleared before the
        // kernel reads them.
        messages[i] = {};
        messages[i].msg_hdr.msg_iov = &parts[i];
        messages[i].msg_hdr.msg_iovlen = 1;
    }
    const int n = ::recvmmsg(posix::Fd(socket), messages.data(), static_cast<unsigned>(count),
                             MSG_DONTWAIT, nullptr);
    const IoResult result = Outcome(n);
    // A failed call has bytes 0, so no slot is touched.
    for (size_t i = 0; i < result.bytes; ++i) {
        slots[i].size = messages[i].msg_len;
        slots[i].truncated = (messages[i].msg_hdr.msg_flags & MSG_TRUNC) != 0;
    }
    return result;
}

size_t ConcurrentDatagramReaders() {
    return 1;  // recvmmsg takes a whole batch in one call
}

}  // namespace vorlisk
