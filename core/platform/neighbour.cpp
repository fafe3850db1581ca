/*
 * Finds out whether a host holds an IPv4 address by making the kernel resolve it and collecting
 * what comes back on two non-blocking sockets. Start opens a netlink socket subscribed to
 * neighbour changes, sends an empty UDP datagram, then requests a dump of the table. Read drains
 * the netlink socket first and looks at the datagram's error queue only while the table shows no
 * holder. The dump flags and the last state seen persist between calls, so Read can be repeated
 * until an answer arrives.
 */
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

namespace vorlisk {
namespace {

// Room for the largest message a netlink receive returns.
constexpr size_t kNetlinkBufferSize = 64 * 1024;

// Reads errno, so it must run right after the failed call: the callers build the text before
// Reset, whose close could change errno.
std::string Failure(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

UniqueFd OpenNeighbourWatch(std::string& error) {
    UniqueFd fd(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE));
    if (!fd.Valid()) {
        error = Failure("no rtnetlink socket");
        return fd;
    }
    sockaddr_nl local{};
    local.nl_family = AF_NETLINK;
    // Joins the neighbour group, so changes arrive unasked on the same socket that later carries
    // the dump.
    local.nl_groups = RTMGRP_NEIGH;
    if (::bind(fd.Get(), reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        error = Failure("cannot watch the neighbour table");
        fd.Reset();
    }
    return fd;
}

// A connected socket, so the host's port-unreachable comes back to it, with IP_RECVERR so it
// comes with the address that sent it.
UniqueFd SendDiscardDatagram(uint32_t address, std::string& error) {
    UniqueFd fd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd.Valid()) {
        error = Failure("no UDP socket");
        return fd;
    }
    const int on = 1;
    sockaddr_in destination{};
    destination.sin_family = AF_INET;
    destination.sin_addr.s_addr = htonl(address);
    destination.sin_port = htons(kDiscardPort);
    if (::setsockopt(fd.Get(), SOL_IP, IP_RECVERR, &on, sizeof on) != 0 ||
        ::connect(fd.Get(), reinterpret_cast<sockaddr*>(&destination), sizeof destination) != 0 ||
        ::send(fd.Get(), "", 0, 0) != 0) {
        error = Failure("cannot send the resolving datagram");
        fd.Reset();
    }
    return fd;
}

// Other ICMP errors prove nothing about the host: a router may send host-unreachable. Only a
// port-unreachable sent by the address itself counts.
bool IsPortUnreachableFrom(const sock_extended_err& report, const sockaddr_in* offender,
                           uint32_t address) {
    return report.ee_origin == SO_EE_ORIGIN_ICMP && report.ee_type == ICMP_DEST_UNREACH &&
           report.ee_code == ICMP_PORT_UNREACH && offender != nullptr &&
           offender->sin_family == AF_INET && ntohl(offender->sin_addr.s_addr) == address;
}

}  // namespace

NeighbourCheck::NeighbourCheck(uint32_t address, UniqueFd netlink, UniqueFd datagram)
    : address_(address), netlink_(std::move(netlink)), datagram_(std::move(datagram)) {}

std::optional<NeighbourCheck> NeighbourCheck::Start(uint32_t address, std::string& error) {
    // Watching first, so no change between the datagram and the dump goes unseen.
    UniqueFd netlink = OpenNeighbourWatch(error);
    if (!netlink.Valid())
        return std::nullopt;
    UniqueFd datagram = SendDiscardDatagram(address, error);
    if (!datagram.Valid())
        return std::nullopt;
    NeighbourCheck check(address, std::move(netlink), std::move(datagram));
    if (!check.RequestDump()) {
        error = Failure("cannot read the neighbour table");
        return std::nullopt;
    }
    return check;
}

bool NeighbourCheck::RequestDump() {
    const std::vector<uint8_t> request = BuildNeighbourDumpRequest(++dump_sequence_);
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    // Counts as running only if the whole request was sent; ReadTable clears the flag once the
    // dump's end is seen.
    dump_running_ = ::sendto(netlink_.Get(), request.data(), request.size(), 0,
                             reinterpret_cast<sockaddr*>(&kernel),
                             sizeof kernel) == static_cast<ssize_t>(request.size());
    return dump_running_;
}

NeighbourFinding NeighbourCheck::Read() {
    const NeighbourFinding table = ReadTable();
    if (table.answer == NeighbourAnswer::kPending && ReadRefusal())
        return {NeighbourAnswer::kPortRefused, table.detail};
    return table;
}

NeighbourFinding NeighbourCheck::ReadTable() {
    std::vector<uint8_t> buffer(kNetlinkBufferSize);
    for (;;) {
        const ssize_t n = ::recv(netlink_.Get(), buffer.data(), buffer.size(), MSG_DONTWAIT);
        // The kernel dropped messages because the receive buffer overflowed, so the table may have
        // changed unseen. Note that a new dump is needed and keep draining.
        if (n < 0 && errno == ENOBUFS) {
            dump_wanted_ = true;
            continue;
        }
        if (n <= 0)
            break;
        const NeighbourReport report =
            ReadNeighbourMessages(std::span(buffer.data(), static_cast<size_t>(n)), address_);
        // Keeps the latest state for traces; a receive without an entry for this address must not
        // erase it.
        if (!report.state.empty())
            last_state_ = report.state;
        if (report.held)
            return {NeighbourAnswer::kHeld, report.state};
        if (report.dump_done)
            dump_running_ = false;
    }
    // A netlink socket runs one dump at a time, so a repeat waits until the current one has ended.
    // Several overflows before that still lead to one repeat.
    if (dump_wanted_ && !dump_running_) {
        dump_wanted_ = false;
        RequestDump();
    }
    return {NeighbourAnswer::kPending, last_state_};
}

bool NeighbourCheck::ReadRefusal() {
    for (;;) {
        alignas(cmsghdr) char control[512];
        sockaddr_in from{};
        char data[64];
        iovec part{data, sizeof data};
        msghdr message{};
        message.msg_name = &from;
        message.msg_namelen = sizeof from;
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        // Each call takes one queued error; the loop ends when none is left or on a match.
        if (::recvmsg(datagram_.Get(), &message, MSG_ERRQUEUE | MSG_DONTWAIT) < 0)
            break;
        for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
            if (c->cmsg_level != SOL_IP || c->cmsg_type != IP_RECVERR)
                continue;
            sock_extended_err report;
            std::memcpy(&report, CMSG_DATA(c), sizeof report);
            // The offender's address lies directly behind the report in the control data, so it is
            // found from the original bytes, not from the copy.
            const auto* offender = reinterpret_cast<const sockaddr_in*>(
                SO_EE_OFFENDER(reinterpret_cast<const sock_extended_err*>(CMSG_DATA(c))));
            if (IsPortUnreachableFrom(report, offender, address_))
                return true;
        }
    }
    // Drain anything else, so the descriptor stops showing readable.
    char ignored[64];
    // An empty datagram returns 0, which must not end the loop.
    while (::recv(datagram_.Get(), ignored, sizeof ignored, MSG_DONTWAIT) >= 0) {
    }
    return false;
}

}  // namespace vorlisk
