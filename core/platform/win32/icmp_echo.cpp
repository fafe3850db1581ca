// SPDX-License-Identifier: MIT
#include "core/platform/win32/icmp_echo.h"

// Winsock 2 first: the IP helper headers need it.
#include "core/platform/win32/winsock.h"

#include <iphlpapi.h>

#include <icmpapi.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/platform/socket_options.h"
#include "core/platform/system_sockets.h"

namespace vorlisk::win32 {
namespace {

constexpr uint32_t kLoopback = 0x7F000001;
// Bounds one IcmpSendEcho2; the probe waits no longer than this.
constexpr DWORD kEchoTimeoutMs = 2000;
constexpr size_t kIcmpHeaderSize = 8;

// Owns an IcmpCreateFile handle.
class IcmpHandle {
  public:
    IcmpHandle() : handle_(::IcmpCreateFile()) {}
    ~IcmpHandle() {
        if (Valid())
            ::IcmpCloseHandle(handle_);
    }
    IcmpHandle(const IcmpHandle&) = delete;
    IcmpHandle& operator=(const IcmpHandle&) = delete;
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }

  private:
    HANDLE handle_;
};

// What one echo socket has beside the socket the caller owns. Members end in reverse order:
// the threads first, then the handle and the companion they use.
struct EchoSocket {
    Socket companion;  // sends the replies to the caller's socket
    IcmpHandle icmp;
    std::vector<std::jthread> echoes;
};

std::mutex g_lock;
std::map<SocketHandle, std::unique_ptr<EchoSocket>>& EchoSockets() {
    static std::map<SocketHandle, std::unique_ptr<EchoSocket>> sockets;
    return sockets;
}

// The reply as a datagram ICMP socket shows it: type 0, code 0, the request's identifier and
// sequence, then the data (the probe does not check the checksum).
std::vector<char> ReplyPacket(const char* request, const ICMP_ECHO_REPLY& reply) {
    std::vector<char> packet(kIcmpHeaderSize + reply.DataSize, '\0');
    std::memcpy(packet.data() + 4, request + 4, 4);
    if (reply.DataSize > 0)
        std::memcpy(packet.data() + kIcmpHeaderSize, reply.Data, reply.DataSize);
    return packet;
}

void RunEcho(EchoSocket& echo, std::vector<char> request, uint32_t destination) {
    const WORD data_size = static_cast<WORD>(request.size() - kIcmpHeaderSize);
    std::vector<char> replies(sizeof(ICMP_ECHO_REPLY) + data_size + kIcmpHeaderSize + 64);
    const DWORD count =
        ::IcmpSendEcho2(echo.icmp.Get(), nullptr, nullptr, nullptr, htonl(destination),
                        request.data() + kIcmpHeaderSize, data_size, nullptr, replies.data(),
                        static_cast<DWORD>(replies.size()), kEchoTimeoutMs);
    if (count == 0)
        return;
    ICMP_ECHO_REPLY reply;
    std::memcpy(&reply, replies.data(), sizeof reply);
    if (reply.Status != IP_SUCCESS || ntohl(reply.Address) != destination)
        return;
    const std::vector<char> packet = ReplyPacket(request.data(), reply);
    ::send(Native(echo.companion.Get()), packet.data(), static_cast<int>(packet.size()), 0);
}

bool ConnectTo(SocketHandle from, SocketHandle to) {
    const std::optional<Ipv4Endpoint> target = LocalEndpoint(to);
    if (!target)
        return false;
    const sockaddr_in address = system::ToSockaddr(*target);
    return ::connect(Native(from), reinterpret_cast<const sockaddr*>(&address), sizeof address) ==
           0;
}

}  // namespace

Socket OpenEchoSocket(int& error) {
    auto echo = std::make_unique<EchoSocket>();
    if (!echo->icmp.Valid()) {
        error = static_cast<int>(::GetLastError());
        return {};
    }
    Socket replies = OpenUdpSocket();
    echo->companion = OpenUdpSocket();
    // Connected both ways, so the caller's socket takes datagrams from the companion only.
    if (!replies.Valid() || !echo->companion.Valid() || !Bind(replies.Get(), {kLoopback, 0}) ||
        !Bind(echo->companion.Get(), {kLoopback, 0}) ||
        !ConnectTo(replies.Get(), echo->companion.Get()) ||
        !ConnectTo(echo->companion.Get(), replies.Get())) {
        error = ::WSAGetLastError();
        return {};
    }
    std::lock_guard lock(g_lock);
    EchoSockets()[replies.Get()] = std::move(echo);
    error = 0;
    return replies;
}

std::optional<IoResult> SendThroughEchoSocket(SocketHandle socket, const void* data, size_t size,
                                              uint32_t destination) {
    std::lock_guard lock(g_lock);
    const auto found = EchoSockets().find(socket);
    if (found == EchoSockets().end())
        return std::nullopt;
    if (size < kIcmpHeaderSize || size > kIcmpHeaderSize + 0xFFFF)
        return IoResult{IoStatus::kFailed, 0, WSAEINVAL};
    const auto* bytes = static_cast<const char*>(data);
    EchoSocket& echo = *found->second;
    echo.echoes.emplace_back(RunEcho, std::ref(echo), std::vector<char>(bytes, bytes + size),
                             destination);
    return IoResult{IoStatus::kDone, size, 0};
}

void ForgetEchoSocket(SocketHandle socket) {
    std::unique_ptr<EchoSocket> ended;
    {
        std::lock_guard lock(g_lock);
        const auto found = EchoSockets().find(socket);
        if (found == EchoSockets().end())
            return;
        ended = std::move(found->second);
        EchoSockets().erase(found);
    }
    // Joins the echoes (each ends within its time-out) outside the lock.
    ended.reset();
}

}  // namespace vorlisk::win32
