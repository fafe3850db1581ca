// SPDX-License-Identifier: MIT
#include "core/platform/send_queue.h"

#include <linux/sockios.h>
#include <sys/ioctl.h>

#include "core/platform/posix/sockaddr.h"

namespace vorlisk {

// Asks the kernel how many bytes queued on a TCP socket the peer has not yet acknowledged; nullopt
// if the call fails.
std::optional<size_t> UnacknowledgedBytes(SocketHandle socket) {
    int queued = 0;
    if (::ioctl(posix::Fd(socket), SIOCOUTQ, &queued) != 0 || queued < 0)
        return std::nullopt;
    return static_cast<size_t>(queued);
}

}  // namespace vorlisk
