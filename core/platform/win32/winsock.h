// SPDX-License-Identifier: MIT
#pragma once
// Conversions between the platform's handles and endpoints and the Winsock forms, and the one
// Winsock start-up every socket call needs first.
#include <winsock2.h>
#include <ws2tcpip.h>

#include "core/platform/socket.h"

namespace vorlisk::win32 {

// Starts Winsock 2.2 on the first call; later calls do nothing. False when it cannot start.
bool StartWinsock();

inline SOCKET Native(SocketHandle socket) {
    return static_cast<SOCKET>(socket);
}

inline SocketHandle Handle(SOCKET socket) {
    return socket == INVALID_SOCKET ? kNoSocket : static_cast<SocketHandle>(socket);
}

}  // namespace vorlisk::win32
