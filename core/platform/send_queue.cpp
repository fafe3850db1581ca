/*
 * Reads the size of a socket's send queue with one ioctl; a failure or negative count becomes
 * nullopt.
 */
#include "core/platform/send_queue.h"

#include <linux/sockios.h>
#include <sys/ioctl.h>

namespace vorlisk {

std::optional<size_t> UnacknowledgedBytes(int socket) {
    int queued = 0;
    if (::ioctl(socket, SIOCOUTQ, &queued) != 0 || queued < 0)
        return std::nullopt;
    return static_cast<size_t>(queued);
}

}  // namespace vorlisk
