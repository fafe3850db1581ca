// SPDX-License-Identifier: MIT
#include "core/platform/socket_error.h"

#include <cerrno>
#include <cstring>

namespace vorlisk {

// Gives callers the platform's socket error numbers and their text. LastSocketError must be read
// before another call changes errno.
int LastSocketError() {
    return errno;
}

int TimedOutError() {
    return ETIMEDOUT;
}

int BrokenPipeError() {
    return EPIPE;
}

std::string SocketErrorText(int code) {
    return std::strerror(code);
}

}  // namespace vorlisk
