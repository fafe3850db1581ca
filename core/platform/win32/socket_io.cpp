// SPDX-License-Identifier: MIT
#include "core/platform/socket_io.h"

#include <mswsock.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "core/platform/system_sockets.h"
#include "core/platform/wait.h"
#include "core/platform/win32/blocking_mode.h"
#include "core/platform/win32/icmp_echo.h"
#include "core/platform/win32/winsock.h"

namespace vorlisk {
namespace {

using win32::Native;

IoResult Failure() {
    const int error = ::WSAGetLastError();
    if (error == WSAEWOULDBLOCK)
        return {IoStatus::kWouldBlock, 0, error};
    if (error == WSAEINTR)
        return {IoStatus::kInterrupted, 0, error};
    return {IoStatus::kFailed, 0, error};
}

IoResult Outcome(int count) {
    return count == SOCKET_ERROR ? Failure()
                                 : IoResult{IoStatus::kDone, static_cast<size_t>(count), 0};
}

// Winsock has no per-call "don't wait": a call that must not block runs only once the socket
// shows ready.
bool WouldBlock(SocketHandle socket, bool for_sending) {
    const WaitResult ready = for_sending ? WaitWritable(socket, std::chrono::milliseconds(0))
                                         : WaitReadable(socket, std::chrono::milliseconds(0));
    return ready == WaitResult::kTimedOut;
}

IoResult WouldBlockResult() {
    return {IoStatus::kWouldBlock, 0, WSAEWOULDBLOCK};
}

// The Winsock extension functions are found at run time through a socket.
template <typename Function>
Function ExtensionFunction(SocketHandle socket, GUID id) {
    Function function = nullptr;
    DWORD size = 0;
    if (::WSAIoctl(Native(socket), SIO_GET_EXTENSION_FUNCTION_POINTER, &id, sizeof id, &function,
                   sizeof function, &size, nullptr, nullptr) != 0)
        return nullptr;
    return function;
}

// A datagram cut to the buffer still arrives, with WSAEMSGSIZE.
IoResult DatagramOutcome(int count, size_t capacity, bool& truncated) {
    truncated = false;
    if (count != SOCKET_ERROR)
        return {IoStatus::kDone, static_cast<size_t>(count), 0};
    if (::WSAGetLastError() == WSAEMSGSIZE) {
        truncated = true;
        return {IoStatus::kDone, capacity, 0};
    }
    return Failure();
}

}  // namespace

IoResult Send(SocketHandle socket, const void* data, size_t size, SendFlags flags) {
    const SendBuffer buffer{data, size};
    return SendGathered(socket, std::span(&buffer, 1), flags);
}

// A send that must not wait takes only what fits now, as MSG_DONTWAIT does on POSIX: a blocking
// send of the rest would run into the socket's send time-out on a slow link.
IoResult SendGathered(SocketHandle socket, std::span<const SendBuffer> buffers, SendFlags flags) {
    std::optional<win32::NonBlockingScope> not_waiting;
    if (flags.dont_wait)
        not_waiting.emplace(socket);
    std::vector<WSABUF> parts;
    parts.reserve(buffers.size());
    for (const SendBuffer& buffer : buffers)
        parts.push_back({static_cast<ULONG>(buffer.size),
                         const_cast<char*>(static_cast<const char*>(buffer.data))});
    DWORD sent = 0;
    if (::WSASend(Native(socket), parts.data(), static_cast<DWORD>(parts.size()), &sent, 0, nullptr,
                  nullptr) != 0)
        return Failure();
    return {IoStatus::kDone, sent, 0};
}

IoResult Receive(SocketHandle socket, void* buffer, size_t capacity, bool dont_wait) {
    if (dont_wait && WouldBlock(socket, false))
        return WouldBlockResult();
    return Outcome(
        ::recv(Native(socket), static_cast<char*>(buffer), static_cast<int>(capacity), 0));
}

IoResult SendDatagram(SocketHandle socket, const void* data, size_t size, Ipv4Endpoint to) {
    if (const std::optional<IoResult> echo =
            win32::SendThroughEchoSocket(socket, data, size, to.address))
        return *echo;
    const sockaddr_in address = system::ToSockaddr(to);
    return Outcome(::sendto(Native(socket), static_cast<const char*>(data), static_cast<int>(size),
                            0, reinterpret_cast<const sockaddr*>(&address), sizeof address));
}

IoResult SendDatagramVia(SocketHandle socket, const void* data, size_t size, Ipv4Endpoint to,
                         int interface_index) {
    if (interface_index <= 0)
        return SendDatagram(socket, data, size, to);
    const auto send_message = ExtensionFunction<LPFN_WSASENDMSG>(socket, WSAID_WSASENDMSG);
    if (send_message == nullptr)
        return SendDatagram(socket, data, size, to);
    sockaddr_in address = system::ToSockaddr(to);
    WSABUF part{static_cast<ULONG>(size), const_cast<char*>(static_cast<const char*>(data))};
    alignas(WSACMSGHDR) char control[WSA_CMSG_SPACE(sizeof(IN_PKTINFO))] = {};
    WSAMSG message{};
    message.name = reinterpret_cast<sockaddr*>(&address);
    message.namelen = sizeof address;
    message.lpBuffers = &part;
    message.dwBufferCount = 1;
    message.Control = {sizeof control, control};
    WSACMSGHDR* header = WSA_CMSG_FIRSTHDR(&message);
    header->cmsg_level = IPPROTO_IP;
    header->cmsg_type = IP_PKTINFO;
    header->cmsg_len = WSA_CMSG_LEN(sizeof(IN_PKTINFO));
    IN_PKTINFO info{};
    info.ipi_ifindex = static_cast<ULONG>(interface_index);
    std::memcpy(WSA_CMSG_DATA(header), &info, sizeof info);
    DWORD sent = 0;
    if (send_message(Native(socket), &message, 0, &sent, nullptr, nullptr) != 0)
        return Failure();
    return {IoStatus::kDone, sent, 0};
}

IoResult ReceiveDatagram(SocketHandle socket, void* buffer, size_t capacity,
                         DatagramArrival& arrival) {
    arrival = {};
    if (WouldBlock(socket, false))
        return WouldBlockResult();
    const auto receive_message = ExtensionFunction<LPFN_WSARECVMSG>(socket, WSAID_WSARECVMSG);
    if (receive_message == nullptr)
        return {IoStatus::kFailed, 0, ::WSAGetLastError()};
    sockaddr_in from{};
    WSABUF part{static_cast<ULONG>(capacity), static_cast<char*>(buffer)};
    alignas(WSACMSGHDR) char control[WSA_CMSG_SPACE(sizeof(IN_PKTINFO))] = {};
    WSAMSG message{};
    message.name = reinterpret_cast<sockaddr*>(&from);
    message.namelen = sizeof from;
    message.lpBuffers = &part;
    message.dwBufferCount = 1;
    message.Control = {sizeof control, control};
    DWORD received = 0;
    bool cut = false;
    if (receive_message(Native(socket), &message, &received, nullptr, nullptr) != 0) {
        if (::WSAGetLastError() != WSAEMSGSIZE)
            return Failure();
        cut = true;  // the part that fitted has arrived
        received = static_cast<DWORD>(capacity);
    }
    arrival.size = std::min<size_t>(received, capacity);
    arrival.truncated = cut || (message.dwFlags & MSG_TRUNC) != 0;
    arrival.from = system::FromSockaddr(from);
    for (WSACMSGHDR* h = WSA_CMSG_FIRSTHDR(&message); h; h = WSA_CMSG_NXTHDR(&message, h)) {
        if (h->cmsg_level != IPPROTO_IP || h->cmsg_type != IP_PKTINFO)
            continue;
        IN_PKTINFO info;
        std::memcpy(&info, WSA_CMSG_DATA(h), sizeof info);
        arrival.destination = ntohl(info.ipi_addr.s_addr);
        arrival.interface_index = static_cast<int>(info.ipi_ifindex);
    }
    return {IoStatus::kDone, arrival.size, 0};
}

// Winsock takes one datagram per call. The socket is non-blocking for the batch, so the reads
// go on until it would block, without a readiness check per datagram (each one a round trip to
// the server under Wine).
IoResult ReceiveBatch(SocketHandle socket, std::span<DatagramSlot> slots) {
    const win32::NonBlockingScope not_waiting(socket);
    size_t filled = 0;
    for (DatagramSlot& slot : slots) {
        const int count = ::recv(Native(socket), static_cast<char*>(slot.buffer),
                                 static_cast<int>(slot.capacity), 0);
        const IoResult result = DatagramOutcome(count, slot.capacity, slot.truncated);
        if (result.status != IoStatus::kDone) {
            if (filled == 0)
                return result;
            break;
        }
        slot.size = result.bytes;
        ++filled;
    }
    return {IoStatus::kDone, filled, 0};
}

// Each datagram is a call of its own, and under Wine two round trips to the Wine server: three
// threads reading the same sockets keep several in flight (a search of 10,000 devices listed
// in about half the time).
size_t ConcurrentDatagramReaders() {
    return 3;
}

}  // namespace vorlisk
