#include "tools/devsim/discovery_responder.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>

#include <cstring>

#include "core/discovery/discovery_record.h"
#include "core/discovery/dotted_address.h"
#include "core/platform/wait.h"
#include "tools/devsim/device_reply.h"
#include "tools/devsim/discovery_request.h"
#include "tools/devsim/event_log.h"

namespace vorlisk::devsim {
namespace {

struct Datagram {
    uint8_t bytes[kRequestSize + 1];
    size_t size = 0;
    bool truncated = false;
    sockaddr_in from{};
    in_addr destination{};
    int interface_index = 0;
};

std::string Endpoint(const sockaddr_in& address) {
    return FormatDottedAddress(ntohl(address.sin_addr.s_addr)) + ":" +
           std::to_string(ntohs(address.sin_port));
}

std::string NowText() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld.%09ld", static_cast<long long>(now.tv_sec),
                  now.tv_nsec);
    return buffer;
}

void JoinGroupOnEveryInterface(int socket) {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return;
    for (const ifaddrs* it = list; it != nullptr; it = it->ifa_next) {
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET || !(it->ifa_flags & IFF_UP) ||
            (it->ifa_flags & IFF_LOOPBACK))
            continue;
        ip_mreqn request{};
        request.imr_multiaddr.s_addr = htonl(kMulticastGroup);
        request.imr_ifindex = static_cast<int>(::if_nametoindex(it->ifa_name));
        if (::setsockopt(socket, IPPROTO_IP, IP_ADD_MEMBERSHIP, &request, sizeof request) != 0 &&
            errno != EADDRINUSE)
            LogLine(std::string("warning: cannot join the multicast group on ") + it->ifa_name);
    }
    ::freeifaddrs(list);
}

// Sends through the interface the request came in on, so a broadcast answer needs no route.
bool SendReply(int socket, const ReplyRecord& reply, const sockaddr_in& to, int interface_index) {
    iovec data{const_cast<uint8_t*>(reply.data()), reply.size()};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
    msghdr message{};
    message.msg_name = const_cast<sockaddr_in*>(&to);
    message.msg_namelen = sizeof to;
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    if (interface_index > 0) {
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        cmsghdr* header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = IPPROTO_IP;
        header->cmsg_type = IP_PKTINFO;
        header->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
        in_pktinfo info{};
        info.ipi_ifindex = interface_index;
        std::memcpy(CMSG_DATA(header), &info, sizeof info);
    }
    return ::sendmsg(socket, &message, 0) == static_cast<ssize_t>(reply.size());
}

}  // namespace

std::unique_ptr<DiscoveryResponder> DiscoveryResponder::Open(DeviceRegistry& devices,
                                                             const ResponderOptions& options,
                                                             std::string& error) {
    auto bind_address = ParseStrictDottedAddress(options.bind_address);
    if (!bind_address) {
        error = "not a dotted IPv4 address: " + options.bind_address;
        return nullptr;
    }
    UniqueFd socket(::socket(AF_INET, SOCK_DGRAM, 0));
    int one = 1;
    if (!socket.Valid() ||
        ::setsockopt(socket.Get(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0 ||
        ::setsockopt(socket.Get(), SOL_SOCKET, SO_BROADCAST, &one, sizeof one) != 0 ||
        ::setsockopt(socket.Get(), IPPROTO_IP, IP_PKTINFO, &one, sizeof one) != 0) {
        error = std::string("cannot create the discovery socket: ") + std::strerror(errno);
        return nullptr;
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(options.port);
    local.sin_addr.s_addr = htonl(*bind_address);
    if (::bind(socket.Get(), reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        error = "cannot bind " + options.bind_address + ":" + std::to_string(options.port) + ": " +
                std::strerror(errno);
        return nullptr;
    }
    socklen_t length = sizeof local;
    ::getsockname(socket.Get(), reinterpret_cast<sockaddr*>(&local), &length);
    if (*bind_address == 0)
        JoinGroupOnEveryInterface(socket.Get());
    return std::unique_ptr<DiscoveryResponder>(
        new DiscoveryResponder(devices, std::move(socket), ntohs(local.sin_port)));
}

void DiscoveryResponder::Run(const std::atomic<bool>& stop) {
    while (!stop.load()) {
        if (WaitReadable(socket_.Get(), std::chrono::milliseconds(100)) == WaitResult::kReady)
            ReceiveOne();
    }
}

namespace {

Datagram Receive(int socket) {
    Datagram d;
    iovec data{d.bytes, sizeof d.bytes};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))];
    msghdr message{};
    message.msg_name = &d.from;
    message.msg_namelen = sizeof d.from;
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t n = ::recvmsg(socket, &message, MSG_DONTWAIT);
    if (n < 0)
        return d;
    d.size = static_cast<size_t>(n);
    d.truncated = (message.msg_flags & MSG_TRUNC) != 0 || d.size > kRequestSize;
    for (cmsghdr* h = CMSG_FIRSTHDR(&message); h; h = CMSG_NXTHDR(&message, h)) {
        if (h->cmsg_level != IPPROTO_IP || h->cmsg_type != IP_PKTINFO)
            continue;
        in_pktinfo info;
        std::memcpy(&info, CMSG_DATA(h), sizeof info);
        d.destination = info.ipi_addr;
        d.interface_index = info.ipi_ifindex;
    }
    return d;
}

const char* MagicName(Magic magic) {
    return magic == Magic::kA ? "A" : "B";
}

void AnswerSearch(DeviceRegistry& registry, int socket, const Datagram& d, Magic magic) {
    sockaddr_in broadcast = d.from;
    broadcast.sin_addr.s_addr = htonl(kLimitedBroadcast);
    size_t sent = 0, failed = 0;
    registry.With([&](std::vector<SimDevice>& devices) {
        for (const SimDevice& device : devices) {
            const ReplyRecord reply = BuildDeviceReply(device, magic);
            const bool to_broadcast = device.answer == AnswerMode::kBroadcast;
            for (int i = 0; i < device.answers_per_request; ++i) {
                bool ok = SendReply(socket, reply, to_broadcast ? broadcast : d.from,
                                    to_broadcast ? d.interface_index : 0);
                ++(ok ? sent : failed);
            }
        }
    });
    LogLine("answered replies=" + std::to_string(sent) + " failed=" + std::to_string(failed) +
            " last_sent=" + NowText());
}

void ApplyModify(DeviceRegistry& registry, const ModifyRequest& change, const char* magic,
                 const std::string& origin) {
    const std::string &old_ip = change.old_ip, &new_ip = change.new_ip, &mask = change.mask,
                      &gateway = change.gateway, &dns = change.dns;
    const bool dhcp = change.dhcp;
    LogLine(std::string("request kind=modify magic=") + magic + " " + origin + " old=" + old_ip +
            " new=" + new_ip + " mask=" + mask + " gateway=" + gateway + " dns=" + dns +
            " dhcp=" + (dhcp ? "1" : "0"));
    registry.With([&](std::vector<SimDevice>& devices) {
        for (SimDevice& device : devices) {
            if (device.ip != old_ip)
                continue;
            device.dhcp = dhcp;
            if (!dhcp && !new_ip.empty()) {
                device.ip = new_ip;
                device.mask = mask;
                device.gateway = gateway;
                device.dns = dns;
            }
            LogLine("change old=" + old_ip + " ip=" + device.ip + " mask=" + device.mask +
                    " gateway=" + device.gateway + " dns=" + device.dns +
                    " dhcp=" + (device.dhcp ? "1" : "0"));
        }
    });
}

}  // namespace

void DiscoveryResponder::ReceiveOne() {
    Datagram d = Receive(socket_.Get());
    const std::string origin =
        "from=" + Endpoint(d.from) + " to=" + FormatDottedAddress(ntohl(d.destination.s_addr));
    const auto request =
        d.truncated ? std::nullopt : ParseDiscoveryRequest(std::span(d.bytes, d.size));
    if (!request) {
        LogLine("ignored size=" + std::to_string(d.size) + " " + origin);
        return;
    }
    const char* magic = MagicName(request->magic);
    if (request->modify) {
        ApplyModify(devices_, request->change, magic, origin);
        return;
    }
    LogLine(std::string("request kind=search magic=") + magic + " " + origin +
            " field=" + request->search_field + " t=" + NowText());
    AnswerSearch(devices_, socket_.Get(), d, request->magic);
}

}  // namespace vorlisk::devsim
