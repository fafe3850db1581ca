// SPDX-License-Identifier: MIT
#include "core/platform/neighbour.h"

#include <arpa/inet.h>
#include <linux/errqueue.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "core/platform/neighbour_message.h"
#include "core/platform/posix/one_part_message.h"
#include "core/platform/socket.h"

namespace vorlisk {
namespace {

// Room for the largest message a netlink receive returns.
constexpr size_t kNetlinkBufferSize = 64 * 1024;

// Reads errno, so it must run before another call can change it.
std::string Failure(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// Returns a non-blocking socket subscribed to neighbour changes, or an invalid one with error set.
Socket OpenNeighbourWatch(std::string& error) {
    Socket fd(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE));
    if (!fd.Valid()) {
        error = Failure("no rtnetlink socket");
        return fd;
    }
    sockaddr_nl local{};
    local.nl_family = AF_NETLINK;
    local.nl_groups = RTMGRP_NEIGH;
    if (::bind(fd.Get(), reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        // The text is built before Reset, because closing the descriptor may change errno.
        error = Failure("cannot watch the neighbour table");
        fd.Reset();
    }
    return fd;
}

// A connected socket, so the host's port-unreachable comes back to it, with IP_RECVERR so it
// comes with the address that sent it.
Socket SendDiscardDatagram(uint32_t address, std::string& error) {
    Socket fd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd.Valid()) {
        error = Failure("no UDP socket");
        return fd;
    }
    const int on = 1;
    sockaddr_in destination{};
    destination.sin_family = AF_INET;
    destination.sin_addr.s_addr = htonl(address);
    destination.sin_port = htons(kDiscardPort);
    // IP_RECVERR has to be on before the datagram leaves, or a quick refusal would not be queued
    // with its sender. The payload is empty because sending alone makes the kernel resolve the
    // address, so a return of 0 from send is success.
    if (::setsockopt(fd.Get(), SOL_IP, IP_RECVERR, &on, sizeof on) != 0 ||
        ::connect(fd.Get(), reinterpret_cast<sockaddr*>(&destination), sizeof destination) != 0 ||
        ::send(fd.Get(), "", 0, 0) != 0) {
        error = Failure("cannot send the resolving datagram");
        fd.Reset();
    }
    return fd;
}

// The sender must be the address itself: an unreachable message from a router on the way proves
// nothing about the host. The address is in host order.
bool IsPortUnreachableFrom(const sock_extended_err& report, const sockaddr_in* offender,
                           uint32_t address) {
    return report.ee_origin == SO_EE_ORIGIN_ICMP && report.ee_type == ICMP_DEST_UNREACH &&
           report.ee_code == ICMP_PORT_UNREACH && offender != nullptr &&
           offender->sin_family == AF_INET && ntohl(offender->sin_addr.s_addr) == address;
}

}  // namespace

// The progress of one check, kept between calls to Read. last_state is the latest state text seen
// for the address and is what a pending answer reports.
struct NeighbourCheck::State {
    uint32_t address = 0;
    Socket netlink;
    Socket datagram;
    uint32_t dump_sequence = 0;
    // True from a request sent in full until its done or error message has been read.
    bool dump_running = false;
    bool dump_wanted = false;  // notifications were lost while a dump ran: ask again after it
    std::string last_state;
};

namespace {

using State = NeighbourCheck::State;

// Asks for the whole IPv4 table under a new sequence number, the first being 1. The entries arrive
// later and are picked up by ReadTable.
bool RequestDump(State& state) {
    const std::vector<uint8_t> request = BuildNeighbourDumpRequest(++state.dump_sequence);
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    state.dump_running = ::sendto(state.netlink.Get(), request.data(), request.size(), 0,
                                  reinterpret_cast<sockaddr*>(&kernel),
                                  sizeof kernel) == static_cast<ssize_t>(request.size());
    return state.dump_running;
}

// Reads the netlink socket until it is empty or an entry shows the address as held. Dump entries
// and change notifications come through the same socket and are handled alike.
NeighbourFinding ReadTable(State& state) {
    std::vector<uint8_t> buffer(kNetlinkBufferSize);
    for (;;) {
        const ssize_t n = ::recv(state.netlink.Get(), buffer.data(), buffer.size(), MSG_DONTWAIT);
        // ENOBUFS means the receive queue overflowed and messages were dropped. The socket still
        // works, so reading goes on.
        if (n < 0 && errno == ENOBUFS) {
            state.dump_wanted = true;
            continue;
        }
        // EAGAIN, meaning nothing is queued, ends the loop in the usual case.
        if (n <= 0)
            break;
        const NeighbourReport report =
            ReadNeighbourMessages(std::span(buffer.data(), static_cast<size_t>(n)), state.address);
        // A batch without an entry for the address has an empty state, which must not erase the
        // last one seen.
        if (!report.state.empty())
            state.last_state = report.state;
        if (report.held)
            return {NeighbourAnswer::kHeld, report.state};
        if (report.dump_done)
            state.dump_running = false;
    }
    // The kernel refuses a second dump on a socket while one is running. If messages are lost
    // during dump 1, its done message first clears dump_running, and only then does dump 2 go out,
    // in this call or a later one.
    if (state.dump_wanted && !state.dump_running) {
        state.dump_wanted = false;
        RequestDump(state);
    }
    return {NeighbourAnswer::kPending, state.last_state};
}

// Searches the datagram socket's error queue for a port-unreachable sent by the address, and stops
// at the first match.
bool ReadRefusal(const State& state) {
    for (;;) {
        alignas(cmsghdr) char control[512];
        sockaddr_in from{};
        char data[64];
        iovec part{data, sizeof data};
        msghdr message = posix::OnePartMessage(from, part, control);
        // Each call takes one queued error and fails once the queue is empty, which ends the loop.
        if (::recvmsg(state.datagram.Get(), &message, MSG_ERRQUEUE | MSG_DONTWAIT) < 0)
            break;
        for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
            if (c->cmsg_level != SOL_IP || c->cmsg_type != IP_RECVERR)
                continue;
            sock_extended_err report;
            std::memcpy(&report, CMSG_DATA(c), sizeof report);
            // SO_EE_OFFENDER points just past the error structure, so it must be taken from the
            // control buffer and not from the copy in report.
            const auto* offender = reinterpret_cast<const sockaddr_in*>(
                SO_EE_OFFENDER(reinterpret_cast<const sock_extended_err*>(CMSG_DATA(c))));
            if (IsPortUnreachableFrom(report, offender, state.address))
                return true;
        }
    }
    // Drain anything else, so the descriptor stops showing readable.
    char ignored[64];
    // An empty datagram returns 0 and is drained too; only an error such as EAGAIN stops the loop.
    while (::recv(state.datagram.Get(), ignored, sizeof ignored, MSG_DONTWAIT) >= 0) {
    }
    return false;
}

}  // namespace

NeighbourCheck::NeighbourCheck(std::unique_ptr<State> state) : state_(std::move(state)) {}
// The move operations and the destructor are defined here because unique_ptr needs the complete
// State to delete it.
NeighbourCheck::NeighbourCheck(NeighbourCheck&&) noexcept = default;
NeighbourCheck& NeighbourCheck::operator=(NeighbourCheck&&) noexcept = default;
NeighbourCheck::~NeighbourCheck() = default;

// A step that fails returns nullopt with error set, and the later steps are not tried.
std::optional<NeighbourCheck> NeighbourCheck::Start(uint32_t address, std::string& error) {
    auto state = std::make_unique<State>();
    state->address = address;
    // Watching first, so no change between the datagram and the dump goes unseen.
    state->netlink = OpenNeighbourWatch(error);
    if (!state->netlink.Valid())
        return std::nullopt;
    state->datagram = SendDiscardDatagram(address, error);
    if (!state->datagram.Valid())
        return std::nullopt;
    if (!RequestDump(*state)) {
        error = Failure("cannot read the neighbour table");
        return std::nullopt;
    }
    return NeighbourCheck(std::move(state));
}

// Read should follow when either handle shows readable. A moved-from check has no state, so
// neither Handles nor Read may be called on it.
std::array<SocketHandle, 2> NeighbourCheck::Handles() const {
    return {state_->netlink.Get(), state_->datagram.Get()};
}

// The table goes first and a held entry settles the answer. The error queue is looked at only
// while the table is pending: a refusal then shows that the host replied, and the detail still
// carries the last table state.
NeighbourFinding NeighbourCheck::Read() {
    const NeighbourFinding table = ReadTable(*state_);
    if (table.answer == NeighbourAnswer::kPending && ReadRefusal(*state_))
        return {NeighbourAnswer::kPortRefused, table.detail};
    return table;
}

}  // namespace vorlisk
