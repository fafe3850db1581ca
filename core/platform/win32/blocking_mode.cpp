// SPDX-License-Identifier: MIT
#include "core/platform/win32/blocking_mode.h"

#include <mutex>
#include <set>

#include "core/platform/win32/winsock.h"

namespace vorlisk::win32 {
namespace {

// Guards the set below; hold it for every access.
std::mutex g_lock;
std::set<SocketHandle>& NonBlockingSockets() {
    static std::set<SocketHandle> sockets;
    return sockets;
}

}  // namespace

bool SwitchNonBlocking(SocketHandle socket, bool on) {
    u_long value = on ? 1 : 0;
    // A refused switch returns before the record changes, so the set keeps the mode the socket
    // still has.
    if (::ioctlsocket(Native(socket), FIONBIO, &value) != 0)
        return false;
    std::lock_guard lock(g_lock);
    if (on)
        NonBlockingSockets().insert(socket);
    else
        NonBlockingSockets().erase(socket);
    return true;
}

bool IsNonBlocking(SocketHandle socket) {
    std::lock_guard lock(g_lock);
    return NonBlockingSockets().count(socket) != 0;
}

// Windows reuses handle values: a leftover entry would make a new blocking socket look
// non-blocking. CloseSocket therefore calls this before closesocket frees the value.
void ForgetBlockingMode(SocketHandle socket) {
    std::lock_guard lock(g_lock);
    NonBlockingSockets().erase(socket);
}

}  // namespace vorlisk::win32
