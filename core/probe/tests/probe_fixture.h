// SPDX-License-Identifier: MIT
#pragma once
// A machine for probe tests that refuses both ICMP socket kinds and has the local subnets the
// test chooses, so nothing but loopback is ever probed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "core/platform/neighbour.h"
#include "core/platform/socket.h"
#include "core/probe/icmp_probe.h"

namespace vorlisk::test {

inline constexpr uint32_t kLoopback = 0x7F000001;
inline const LocalIpv4Network kLoopbackNetwork{kLoopback, 0xFF000000};

// `asked`, when given, records which socket kinds the probe asked for.
inline ProbeSystem WithoutIcmp(std::vector<LocalIpv4Network> networks = {},
                               std::shared_ptr<std::vector<IcmpSocketKind>> asked = nullptr) {
    ProbeSystem system;
    system.open_icmp_socket = [asked](IcmpSocketKind kind, int& error) {
        if (asked)
            asked->push_back(kind);
        error = kind == IcmpSocketKind::kDatagram ? EACCES : EPERM;
        return Socket();
    };
    system.local_networks = [networks] { return networks; };
    return system;
}

// True when a socket on this machine takes loopback datagrams to the discard port, so our own
// stack would not refuse them. Only root can tell; others are told false.
inline bool DiscardPortServedOnLoopback() {
    Socket probe(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    sockaddr_in port{};
    port.sin_family = AF_INET;
    port.sin_addr.s_addr = htonl(kLoopback);
    port.sin_port = htons(kDiscardPort);
    return ::bind(probe.Get(), reinterpret_cast<sockaddr*>(&port), sizeof port) != 0 &&
           errno == EADDRINUSE;
}

}  // namespace vorlisk::test
