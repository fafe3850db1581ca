// SPDX-License-Identifier: MIT
#include "tools/devsim/discovery_responder.h"

#include <cstdio>

#include "core/discovery/discovery_record.h"
#include "core/discovery/dotted_address.h"
#include "core/platform/local_addresses.h"
#include "core/platform/socket_error.h"
#include "core/platform/socket_io.h"
#include "core/platform/socket_options.h"
#include "core/platform/wait.h"
#include "core/platform/wall_clock.h"
#include "tools/devsim/address_following.h"
#include "tools/devsim/device_reply.h"
#include "tools/devsim/discovery_request.h"
#include "tools/devsim/event_log.h"

namespace vorlisk::devsim {
namespace {

// Serves one UDP socket on the thread that calls Run. Open prepares the socket; Run then waits and
// has ReceiveOne take one datagram at a time, parse it and either answer a search or apply a
// modify. Both work on the device list inside the registry's With, so a change made by a modify
// shows in the replies to later searches. A datagram is kept together with its arrival data,
// because the sender, destination and interface are needed for the reply, the log and an address
// move. The buffer holds one byte more than a request so that a longer datagram can be told from
// an exact one.
struct Datagram {
    uint8_t bytes[kRequestSize + 1];
    DatagramArrival arrival;
};

std::string Endpoint(Ipv4Endpoint endpoint) {
    return FormatDottedAddress(endpoint.address) + ":" + std::to_string(endpoint.port);
}

std::string NowText() {
    const WallTime now = WallClockNow();
    char buffer[32];
    // Nanoseconds are padded to nine digits so the text reads as a decimal fraction: 5 s and 42 ns
    // give 5.000000042.
    std::snprintf(buffer, sizeof buffer, "%lld.%09ld", static_cast<long long>(now.seconds),
                  static_cast<long>(now.nanoseconds));
    return buffer;
}

// A failed join is only logged, so one unsuitable interface does not stop discovery on the others.
void JoinGroupOnEveryInterface(SocketHandle socket) {
    for (uint32_t address : LocalIpv4Addresses())
        if (JoinMulticastGroup(socket, kMulticastGroup, address) == Membership::kFailed)
            LogLine("warning: cannot join the multicast group on " + FormatDottedAddress(address));
}

// Sends through the interface the request came in on, so a broadcast answer needs no route.
bool SendReply(SocketHandle socket, const ReplyRecord& reply, Ipv4Endpoint to,
               int interface_index) {
    const IoResult sent = SendDatagramVia(socket, reply.data(), reply.size(), to, interface_index);
    return sent.status == IoStatus::kDone && sent.bytes == reply.size();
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
    Socket socket = OpenUdpSocket();
    // The chain stops at the first call that fails, so LastSocketError below still describes that
    // call. Broadcast permission is needed for devices that answer by broadcast, arrival info for
    // the interface and destination of each request.
    if (!socket.Valid() || !SetReuseAddress(socket.Get(), true) ||
        !SetBroadcast(socket.Get(), true) || !SetArrivalInfo(socket.Get(), true)) {
        error = "cannot create the discovery socket: " + SocketErrorText(LastSocketError());
        return nullptr;
    }
    if (!Bind(socket.Get(), {*bind_address, options.port})) {
        error = "cannot bind " + options.bind_address + ":" + std::to_string(options.port) + ": " +
                SocketErrorText(LastSocketError());
        return nullptr;
    }
    // With port 0 the system picks the port, so the real one must be read back after the bind.
    const uint16_t port = LocalEndpoint(socket.Get()).value_or(Ipv4Endpoint{}).port;
    if (*bind_address == 0)
        JoinGroupOnEveryInterface(socket.Get());
    // The constructor is private, which std::make_unique could not call.
    return std::unique_ptr<DiscoveryResponder>(
        new DiscoveryResponder(devices, std::move(socket), port, options.own_addresses));
}

void DiscoveryResponder::Run(const std::atomic<int>& stop) {
    while (stop.load() == 0) {
        // Takes at most one datagram per wait, so `stop` is looked at between requests even under
        // steady traffic.
        if (WaitReadable(socket_.Get(), std::chrono::milliseconds(100)) == WaitResult::kReady)
            ReceiveOne();
    }
}

namespace {

Datagram Receive(SocketHandle socket) {
    Datagram d;
    const IoResult got = ReceiveDatagram(socket, d.bytes, sizeof d.bytes, d.arrival);
    // Any size above kRequestSize counts as truncated, whatever the receive call reported, and
    // ReceiveOne then ignores the datagram.
    if (got.status == IoStatus::kDone && d.arrival.size > kRequestSize)
        d.arrival.truncated = true;
    return d;
}

const char* MagicName(Magic magic) {
    return magic == Magic::kA ? "A" : "B";
}

// Every device answers every search; the search field does not filter them. Each reply uses the
// request's magic and is sent answers_per_request times, so two devices set to 3 give sent +
// failed = 6, and a device set to 0 stays silent.
void AnswerSearch(DeviceRegistry& registry, SocketHandle socket, const Datagram& d, Magic magic) {
    // A broadcast answer still goes to the port the searcher sent from, not to the discovery port.
    const Ipv4Endpoint broadcast{kLimitedBroadcast, d.arrival.from.port};
    size_t sent = 0, failed = 0;
    registry.With([&](std::vector<SimDevice>& devices) {
        for (const SimDevice& device : devices) {
            const ReplyRecord reply = BuildDeviceReply(device, magic);
            const bool to_broadcast = device.answer == AnswerMode::kBroadcast;
            for (int i = 0; i < device.answers_per_request; ++i) {
                bool ok = SendReply(socket, reply, to_broadcast ? broadcast : d.arrival.from,
                                    to_broadcast ? d.arrival.interface_index : 0);
                ++(ok ? sent : failed);
            }
        }
    });
    LogLine("answered replies=" + std::to_string(sent) + " failed=" + std::to_string(failed) +
            " last_sent=" + NowText());
}

bool HeldByAny(const std::vector<SimDevice>& devices, const std::string& ip) {
    for (const SimDevice& device : devices)
        if (device.ip == ip)
            return true;
    return false;
}

// Applies the change to every device at the old address; returns how it moves an address when
// one moved.
std::optional<AddressMove> ApplyModify(DeviceRegistry& registry, const ModifyRequest& change,
                                       const char* magic, const std::string& origin) {
    const std::string &old_ip = change.old_ip, &new_ip = change.new_ip, &mask = change.mask,
                      &gateway = change.gateway, &dns = change.dns;
    const bool dhcp = change.dhcp;
    LogLine(std::string("request kind=modify magic=") + magic + " " + origin + " old=" + old_ip +
            " new=" + new_ip + " mask=" + mask + " gateway=" + gateway + " dns=" + dns +
            " dhcp=" + (dhcp ? "1" : "0"));
    return registry.With([&](std::vector<SimDevice>& devices) {
        std::optional<AddressMove> move;
        // Must be read before the loop, which may itself give devices the new address and so make
        // this true.
        const bool new_held_before = HeldByAny(devices, new_ip);
        for (SimDevice& device : devices) {
            if (device.ip != old_ip)
                continue;
            device.dhcp = dhcp;
            // With DHCP on, or with no new address given, only the DHCP flag changes and the
            // stored addresses stay.
            if (!dhcp && !new_ip.empty()) {
                // Both ends are worked out before device.ip is overwritten. Only the first usable
                // pair is kept as the move; if either address cannot be converted the device still
                // changes, but no move comes from it. The interface index 0 is filled in by
                // ReceiveOne.
                auto from = AddressWithPrefix(device.ip, device.mask);
                auto to = AddressWithPrefix(new_ip, mask);
                if (!move && from && to)
                    move = AddressMove{0, *from, *to, new_held_before, false};
                device.ip = new_ip;
                device.mask = mask;
                device.gateway = gateway;
                device.dns = dns;
            }
            LogLine("change old=" + old_ip + " ip=" + device.ip + " mask=" + device.mask +
                    " gateway=" + device.gateway + " dns=" + device.dns +
                    " dhcp=" + (device.dhcp ? "1" : "0"));
        }
        // Read after the loop, when every match has taken the new address, so this is true only if
        // the old and new texts are equal.
        if (move)
            move->old_still_held = HeldByAny(devices, old_ip);
        return move;
    });
}

}  // namespace

void DiscoveryResponder::ReceiveOne() {
    Datagram d = Receive(socket_.Get());
    const std::string origin =
        "from=" + Endpoint(d.arrival.from) + " to=" + FormatDottedAddress(d.arrival.destination);
    // Truncated datagrams are never parsed; they end in the same "ignored" log line as a wrong
    // size, magic or kind, and get no answer.
    const auto request = d.arrival.truncated
                             ? std::nullopt
                             : ParseDiscoveryRequest(std::span(d.bytes, d.arrival.size));
    if (!request) {
        LogLine("ignored size=" + std::to_string(d.arrival.size) + " " + origin);
        return;
    }
    const char* magic = MagicName(request->magic);
    if (request->modify) {
        auto move = ApplyModify(devices_, request->change, magic, origin);
        if (move && own_addresses_) {
            // The interface is known only from the arrival data, so it must be set before the move
            // is followed. A modify request gets no reply datagram.
            move->interface_index = d.arrival.interface_index;
            FollowAddressMove(*move);
        }
        return;
    }
    // Logged before answering, so this line precedes the "answered" line and t= is taken before
    // the first reply leaves.
    LogLine(std::string("request kind=search magic=") + magic + " " + origin +
            " field=" + request->search_field + " t=" + NowText());
    AnswerSearch(devices_, socket_.Get(), d, request->magic);
}

}  // namespace vorlisk::devsim
