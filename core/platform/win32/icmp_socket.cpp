// SPDX-License-Identifier: MIT
#include "core/platform/icmp_socket.h"

#include "core/platform/win32/icmp_echo.h"
#include "core/platform/win32/winsock.h"

namespace vorlisk {

// The datagram kind is made of IcmpSendEcho2; the raw kind needs administrator rights.
Socket OpenIcmpSocket(IcmpSocketKind kind, int& error) {
    if (kind == IcmpSocketKind::kDatagram)
        return win32::OpenEchoSocket(error);
    if (!win32::StartWinsock()) {
        error = ::WSAGetLastError();
        return {};
    }
    Socket socket(win32::Handle(
        ::WSASocketW(AF_INET, SOCK_RAW, IPPROTO_ICMP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT)));
    error = socket.Valid() ? 0 : ::WSAGetLastError();
    return socket;
}

}  // namespace vorlisk
