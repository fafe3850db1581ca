// SPDX-License-Identifier: MIT
#include "core/platform/connect.h"

#include <sys/socket.h>

#include <cerrno>

#include "core/platform/posix/sockaddr.h"

namespace vorlisk {

ConnectStart StartConnect(SocketHandle socket, const SocketAddress& address) {
    if (::connect(posix::Fd(socket), reinterpret_cast<const sockaddr*>(address.bytes.data()),
                  address.size) == 0)
        return {ConnectStatus::kConnected, 0};
    // A non-blocking connect normally ends here: the handshake continues and ConnectError gives
    // its result later.
    if (errno == EINPROGRESS)
        return {ConnectStatus::kInProgress, 0};
    return {ConnectStatus::kFailed, errno};
}

// SO_ERROR is cleared by reading it, so a second call can return 0 after a failed connect. If
// getsockopt fails, its errno is returned.
int ConnectError(SocketHandle socket) {
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(posix::Fd(socket), SOL_SOCKET, SO_ERROR, &error, &size) != 0)
        return errno;
    return error;
}

}  // namespace vorlisk
