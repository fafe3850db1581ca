// SPDX-License-Identifier: MIT
#pragma once
// The message header of a datagram in one buffer, sent to or received from an IPv4 address,
// with room for ancillary data.
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <span>

namespace vorlisk::posix {

// `address`, `part` and `control` must outlive the header; an empty `control` carries none.
inline msghdr OnePartMessage(sockaddr_in& address, iovec& part, std::span<char> control) {
    msghdr message{};
    message.msg_name = &address;
    message.msg_namelen = sizeof address;
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control.data();
    message.msg_controllen = control.size();
    return message;
}

}  // namespace vorlisk::posix
