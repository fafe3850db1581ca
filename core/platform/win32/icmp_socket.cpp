#include "core/platform/icmp_socket.h"

#include "core/platform/win32/winsock.h"

namespace vorlisk {

// Windows has no datagram ICMP socket; the raw kind needs administrator rights on Windows and
// is what Wine maps to the Linux ICMP sockets.
Socket OpenIcmpSocket(IcmpSocketKind kind, int& error) {
    if (kind == IcmpSocketKind::kDatagram) {
        error = WSAESOCKTNOSUPPORT;
        return {};
    }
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
