// SPDX-License-Identifier: MIT
#include "core/platform/connect.h"

#include "core/platform/win32/winsock.h"

namespace vorlisk {

// A non-blocking connect reports WSAEWOULDBLOCK where POSIX says EINPROGRESS.
ConnectStart StartConnect(SocketHandle socket, const SocketAddress& address) {
    if (::connect(win32::Native(socket), reinterpret_cast<const sockaddr*>(address.bytes.data()),
                  static_cast<int>(address.size)) == 0)
        return {ConnectStatus::kConnected, 0};
    // Read at once, as a later Winsock call on this thread may replace the code.
    const int error = ::WSAGetLastError();
    if (error == WSAEWOULDBLOCK || error == WSAEINPROGRESS)
        return {ConnectStatus::kInProgress, 0};
    return {ConnectStatus::kFailed, error};
}

// Meant for after a kInProgress start, once the wait on the socket has ended: a connect still
// pending also reads as 0.
int ConnectError(SocketHandle socket) {
    int error = 0;
    int size = sizeof error;
    // When the query itself fails its own code is returned, so a non-zero result means failure
    // either way.
    if (::getsockopt(win32::Native(socket), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error),
                     &size) != 0)
        return ::WSAGetLastError();
    return error;
}

}  // namespace vorlisk
