// SPDX-License-Identifier: MIT
#pragma once
// Which sockets are in non-blocking mode: Winsock cannot be asked, and has no per-call
// "don't wait" flag, so a call that must not block switches a blocking socket for its length.
#include "core/platform/socket.h"

namespace vorlisk::win32 {

// Switches the mode and records it; false when Winsock refuses.
bool SwitchNonBlocking(SocketHandle socket, bool on);
bool IsNonBlocking(SocketHandle socket);
// Drops the record of a socket being closed.
void ForgetBlockingMode(SocketHandle socket);

// Non-blocking while it lives, when the socket was blocking.
class NonBlockingScope {
  public:
    explicit NonBlockingScope(SocketHandle socket)
        : socket_(IsNonBlocking(socket) ? kNoSocket : socket) {
        if (socket_ != kNoSocket && !SwitchNonBlocking(socket_, true))
            socket_ = kNoSocket;
    }
    ~NonBlockingScope() {
        if (socket_ != kNoSocket)
            SwitchNonBlocking(socket_, false);
    }
    NonBlockingScope(const NonBlockingScope&) = delete;
    NonBlockingScope& operator=(const NonBlockingScope&) = delete;

  private:
    SocketHandle socket_;
};

}  // namespace vorlisk::win32
