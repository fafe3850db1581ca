// SPDX-License-Identifier: MIT
#pragma once
// Sockets for ICMP echo: the datagram kind (no privilege where the system allows it) and the raw
// kind, which sees every ICMP packet with its IP header.
#include "core/platform/socket.h"

namespace vorlisk {

enum class IcmpSocketKind { kDatagram, kRaw };

// Invalid, with `error` set to the system's code, when the kind cannot be opened here.
Socket OpenIcmpSocket(IcmpSocketKind kind, int& error);

}  // namespace vorlisk
