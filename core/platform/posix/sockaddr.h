// SPDX-License-Identifier: MIT
#pragma once
// The POSIX form behind the platform's socket handles: descriptors.
#include <arpa/inet.h>
#include <netinet/in.h>

#include "core/platform/socket.h"

namespace vorlisk::posix {

// The descriptor behind a handle.
inline int Fd(SocketHandle socket) {
    return static_cast<int>(socket);
}

}  // namespace vorlisk::posix
