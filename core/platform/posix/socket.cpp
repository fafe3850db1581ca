// SPDX-License-Identifier: MIT
#include "core/platform/socket.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "core/platform/posix/sockaddr.h"
#include "core/platform/system_sockets.h"

namespace vorlisk {

using posix::Fd;

// kNoSocket is skipped, so closing an empty handle does nothing.
void CloseSocket(SocketHandle handle) {
    if (handle != kNoSocket)
        ::close(Fd(handle));
}

Socket OpenUdpSocket() {
    return Socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
}

// An unknown family fails the way a system call does, with an empty Socket and errno set, so
// callers need only one error path.
Socket OpenTcpSocket(AddressFamily family, bool non_blocking) {
    int domain = 0;
    switch (family) {
        case AddressFamily::kIpv4:
            domain = AF_INET;
            break;
        case AddressFamily::kIpv6:
            domain = AF_INET6;
            break;
        default:
            errno = EAFNOSUPPORT;
            return {};
    }
    const int type = SOCK_STREAM | SOCK_CLOEXEC | (non_blocking ? SOCK_NONBLOCK : 0);
    return Socket(::socket(domain, type, IPPROTO_TCP));
}

// Linux does not pass the listener's flags on, so close-on-exec is asked for here and the accepted
// socket starts out blocking.
Socket Accept(SocketHandle listener) {
    return Socket(::accept4(Fd(listener), nullptr, nullptr, SOCK_CLOEXEC));
}

// Ends both directions but keeps the descriptor open, which wakes a thread blocked in a receive on
// it.
void ShutDown(SocketHandle socket) {
    ::shutdown(Fd(socket), SHUT_RDWR);
}

// The peer reads end of stream after the data already queued, while this side can still receive.
void ShutDownSending(SocketHandle socket) {
    ::shutdown(Fd(socket), SHUT_WR);
}

}  // namespace vorlisk
