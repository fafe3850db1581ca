// SPDX-License-Identifier: MIT
#include "core/platform/send_queue.h"

// Winsock 2 first: mstcpip.h needs it.
#include "core/platform/win32/winsock.h"

#include <mstcpip.h>

namespace vorlisk {

// SIO_TCP_INFO (Windows 10 1703 on) counts the bytes sent and not yet acknowledged; where it
// is missing (older Windows, Wine) the caller falls back to what the socket took.
std::optional<size_t> UnacknowledgedBytes(SocketHandle socket) {
    if (socket == kNoSocket)
        return std::nullopt;
    DWORD version = 0;
    TCP_INFO_v0 info{};
    DWORD size = 0;
    if (::WSAIoctl(win32::Native(socket), SIO_TCP_INFO, &version, sizeof version, &info,
                   sizeof info, &size, nullptr, nullptr) != 0 ||
        size < sizeof info)
        return std::nullopt;
    return static_cast<size_t>(info.BytesInFlight);
}

}  // namespace vorlisk
