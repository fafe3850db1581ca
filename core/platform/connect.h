// SPDX-License-Identifier: MIT
#pragma once
// Connecting a stream socket without blocking, and the outcome once it shows writable.
#include "core/platform/socket.h"

namespace vorlisk {

enum class ConnectStatus { kConnected, kInProgress, kFailed };

struct ConnectStart {
    ConnectStatus status = ConnectStatus::kFailed;
    int error = 0;  // the system's code when kFailed
};

// On a non-blocking socket kInProgress means: wait for writable, then ask ConnectError.
ConnectStart StartConnect(SocketHandle socket, const SocketAddress& address);
// The connect's outcome: 0 when established, else the system's code.
int ConnectError(SocketHandle socket);

}  // namespace vorlisk
