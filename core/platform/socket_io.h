// SPDX-License-Identifier: MIT
#pragma once
// Sending and receiving on sockets: datagrams, gathered stream sends, batches of datagrams,
// non-blocking non-signalling calls whose outcome is a value.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/platform/socket.h"

namespace vorlisk {

enum class IoStatus {
    kDone,         // `bytes` moved; a receive of 0 bytes on a stream is the peer's close
    kWouldBlock,   // nothing could move without waiting
    kInterrupted,  // a signal ended the call; try again
    kFailed,       // `error` holds the system's code
};

struct IoResult {
    IoStatus status = IoStatus::kFailed;
    size_t bytes = 0;
    int error = 0;
};

struct SendFlags {
    bool dont_wait = false;     // never block, even on a blocking socket
    bool more_follows = false;  // the bytes may wait to share a segment with the next send
};

// One piece of a gathered send, laid out as the POSIX system takes it.
struct SendBuffer {
    const void* data = nullptr;
    size_t size = 0;
};

// Stream sends never raise a broken-pipe signal.
IoResult Send(SocketHandle socket, const void* data, size_t size, SendFlags flags = {});
IoResult SendGathered(SocketHandle socket, std::span<const SendBuffer> buffers,
                      SendFlags flags = {});
IoResult Receive(SocketHandle socket, void* buffer, size_t capacity, bool dont_wait = false);

IoResult SendDatagram(SocketHandle socket, const void* data, size_t size, Ipv4Endpoint to);
// Sends out of the interface with system index `interface_index` (0: as routing decides).
IoResult SendDatagramVia(SocketHandle socket, const void* data, size_t size, Ipv4Endpoint to,
                         int interface_index);

// A datagram as it arrived; `destination` and `interface_index` need SetArrivalInfo.
struct DatagramArrival {
    size_t size = 0;
    bool truncated = false;  // it was longer than the buffer: the rest is lost
    Ipv4Endpoint from;
    uint32_t destination = 0;  // host order
    int interface_index = 0;
};

// Takes one waiting datagram without blocking.
IoResult ReceiveDatagram(SocketHandle socket, void* buffer, size_t capacity,
                         DatagramArrival& arrival);

// A buffer for one datagram of a batch, and what arrived in it.
struct DatagramSlot {
    void* buffer = nullptr;
    size_t capacity = 0;
    size_t size = 0;
    bool truncated = false;
};

// Takes up to `slots.size()` waiting datagrams without blocking, in one system call where the
// system has one; `bytes` of the result is the number of slots filled.
IoResult ReceiveBatch(SocketHandle socket, std::span<DatagramSlot> slots);

// How many threads should read one set of datagram sockets at once: one where a batch is one
// system call, a few where every datagram costs round trips that threads can overlap.
size_t ConcurrentDatagramReaders();

}  // namespace vorlisk
