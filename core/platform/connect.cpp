// SPDX-License-Identifier: MIT
#include "core/platform/connect.h"

#include "core/platform/system_sockets.h"

namespace vorlisk {

ConnectStart StartConnect(SocketHandle socket, const SocketAddress& address) {
    if (::connect(system::Native(socket), reinterpret_cast<const sockaddr*>(address.bytes.data()),
                  static_cast<system::OptionLength>(address.size)) == 0)
        return {ConnectStatus::kConnected, 0};
    // Read before any other system call can overwrite it; the same value then decides between in
    // progress and failed.
    const int error = system::LastError();
    if (system::ConnectInProgress(error))
        return {ConnectStatus::kInProgress, 0};
    return {ConnectStatus::kFailed, error};
}

// Reading SO_ERROR also clears it, so ask once per connect and keep the result. When the query
// itself fails, that failure's code is returned in its place.
int ConnectError(SocketHandle socket) {
    int error = 0;
    system::OptionLength size = sizeof error;
    if (::getsockopt(system::Native(socket), SOL_SOCKET, SO_ERROR,
                     reinterpret_cast<system::OptionBytes*>(&error), &size) != 0)
        return system::LastError();
    return error;
}

}  // namespace vorlisk
