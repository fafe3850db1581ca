// SPDX-License-Identifier: MIT
#include "core/platform/socket.h"

#include <mswsock.h>

#include "core/platform/system_sockets.h"
#include "core/platform/win32/blocking_mode.h"
#include "core/platform/win32/icmp_echo.h"
#include "core/platform/win32/winsock.h"

namespace vorlisk {

using win32::Native;

void CloseSocket(SocketHandle handle) {
    if (handle == kNoSocket)
        return;
    win32::ForgetEchoSocket(handle);
    win32::ForgetBlockingMode(handle);
    ::closesocket(Native(handle));
}

namespace {

// Sockets made without WSA_FLAG_NO_HANDLE_INHERIT would pass to started processes.
Socket OpenSocket(int family, int type, int protocol) {
    if (!win32::StartWinsock())
        return {};
    return Socket(win32::Handle(
        ::WSASocketW(family, type, protocol, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT)));
}

}  // namespace

// Without SIO_UDP_CONNRESET off, a port-unreachable answer to one datagram fails the next
// receive with a reset; a search sends to many hosts and must go on reading.
Socket OpenUdpSocket() {
    Socket socket = OpenSocket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    BOOL report_resets = FALSE;
    DWORD size = 0;
    if (socket.Valid())
        ::WSAIoctl(Native(socket.Get()), SIO_UDP_CONNRESET, &report_resets, sizeof report_resets,
                   nullptr, 0, &size, nullptr, nullptr);
    return socket;
}

Socket OpenTcpSocket(AddressFamily family, bool non_blocking) {
    Socket socket =
        OpenSocket(family == AddressFamily::kIpv6 ? AF_INET6 : AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (socket.Valid() && non_blocking && !win32::SwitchNonBlocking(socket.Get(), true))
        socket.Reset();
    return socket;
}

// Accepted sockets take the listener's flags, so they are not inherited either.
Socket Accept(SocketHandle listener) {
    return Socket(win32::Handle(::accept(Native(listener), nullptr, nullptr)));
}

void ShutDown(SocketHandle socket) {
    ::shutdown(Native(socket), SD_BOTH);
}

void ShutDownSending(SocketHandle socket) {
    ::shutdown(Native(socket), SD_SEND);
}

}  // namespace vorlisk
