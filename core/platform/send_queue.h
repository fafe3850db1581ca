// SPDX-License-Identifier: MIT
#pragma once
// How far a stream socket's peer has got with what it was sent: the bytes the system still
// holds for it, sent but not acknowledged, or not yet sent.
#include <cstddef>
#include <optional>

#include "core/platform/socket.h"

namespace vorlisk {

// nullopt when the platform cannot tell for `socket`.
std::optional<size_t> UnacknowledgedBytes(SocketHandle socket);

}  // namespace vorlisk
