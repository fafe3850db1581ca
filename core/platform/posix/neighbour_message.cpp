// SPDX-License-Identifier: MIT
#include "core/platform/neighbour_message.h"

#include <arpa/inet.h>
#include <linux/neighbour.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>

#include <cstring>

namespace vorlisk {
namespace {

// Translates between the kernel's neighbour-table messages and plain values, without any I/O of
// its own. Reading walks the netlink messages in a buffer, then the attributes inside each
// neighbour entry, and checks a length against the bytes left before using it. Entries for other
// addresses are skipped, and one report gathers what the buffer says about the address asked for.
// The builders write the same layout: a header, a payload and padding to the alignment the reader
// steps by.
constexpr uint16_t kHeldStates = NUD_REACHABLE | NUD_STALE | NUD_DELAY | NUD_PROBE | NUD_PERMANENT;

struct NamedState {
    uint16_t bit;
    const char* name;
};
constexpr NamedState kStateNames[] = {
    {NUD_INCOMPLETE, "INCOMPLETE"}, {NUD_REACHABLE, "REACHABLE"}, {NUD_STALE, "STALE"},
    {NUD_DELAY, "DELAY"},           {NUD_PROBE, "PROBE"},         {NUD_FAILED, "FAILED"},
    {NUD_NOARP, "NOARP"},           {NUD_PERMANENT, "PERMANENT"},
};

// Joins the names of the set bits with "|". NUD_REACHABLE gives REACHABLE, and 0 or a bit missing
// from the table gives NONE.
std::string StateName(uint16_t state) {
    std::string name;
    for (const NamedState& named : kStateNames)
        if (state & named.bit)
            name += (name.empty() ? "" : "|") + std::string(named.name);
    return name.empty() ? "NONE" : name;
}

// Copies the value out because the bytes may not be aligned for T. The caller must have checked
// that sizeof(T) bytes remain at offset.
template <typename T>
T ReadAt(std::span<const uint8_t> bytes, size_t offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// The attributes of one entry: its IPv4 destination and whether it has a link-layer address.
struct EntryAttributes {
    bool has_destination = false;
    uint32_t destination = 0;  // host order
    bool has_link_layer_address = false;
};

EntryAttributes ReadAttributes(std::span<const uint8_t> bytes) {
    EntryAttributes found;
    size_t offset = 0;
    // offset never exceeds the size here, so the unsigned subtraction cannot wrap.
    while (bytes.size() - offset >= sizeof(rtattr)) {
        const auto attribute = ReadAt<rtattr>(bytes, offset);
        // A length below the header size would wrap the payload size and could stall the walk; one
        // beyond the bytes left would read outside the entry.
        if (attribute.rta_len < sizeof(rtattr) || attribute.rta_len > bytes.size() - offset)
            break;
        // RTA_LENGTH(0) is the 4-byte header, so an IPv4 destination has rta_len 8 and payload 4.
        const size_t payload = attribute.rta_len - RTA_LENGTH(0);
        if (attribute.rta_type == NDA_DST && payload == sizeof(uint32_t)) {
            found.has_destination = true;
            found.destination = ntohl(ReadAt<uint32_t>(bytes, offset + RTA_LENGTH(0)));
        } else if (attribute.rta_type == NDA_LLADDR && payload > 0) {
            found.has_link_layer_address = true;
        }
        offset += RTA_ALIGN(attribute.rta_len);
        // The last attribute may lack its padding: with length 10 in the last 10 bytes, offset
        // moves by 12 and passes the end.
        if (offset > bytes.size())
            break;
    }
    return found;
}

// An entry that is too short, not IPv4 or for another address leaves the report as it was.
void ReadEntry(std::span<const uint8_t> payload, uint32_t address, NeighbourReport& report) {
    if (payload.size() < sizeof(ndmsg))
        return;
    const auto entry = ReadAt<ndmsg>(payload, 0);
    if (entry.ndm_family != AF_INET || payload.size() < NLMSG_ALIGN(sizeof(ndmsg)))
        return;
    const EntryAttributes attributes = ReadAttributes(payload.subspan(NLMSG_ALIGN(sizeof(ndmsg))));
    if (!attributes.has_destination || attributes.destination != address)
        return;
    // If the buffer has several entries for the address, the last one sets the state, while held
    // stays true once set.
    report.state = StateName(entry.ndm_state);
    // The state alone is not enough: an entry without a link-layer address is not held.
    // INCOMPLETE, FAILED and NOARP are not among the held states.
    if ((entry.ndm_state & kHeldStates) && attributes.has_link_layer_address)
        report.held = true;
}

// rta_len covers header and data, while the space reserved also covers padding: 6 bytes of data
// give length 10 and take 12 bytes. The message must already end on an aligned offset.
void AppendAttribute(std::vector<uint8_t>& message, uint16_t type, const void* data, size_t size) {
    rtattr attribute{};
    attribute.rta_type = type;
    attribute.rta_len = static_cast<uint16_t>(RTA_LENGTH(size));
    const size_t start = message.size();
    message.resize(start + RTA_SPACE(size));
    std::memcpy(message.data() + start, &attribute, sizeof attribute);
    std::memcpy(message.data() + start + RTA_LENGTH(0), data, size);
}

// nlmsg_len leaves out the final padding that the buffer includes. A 12-byte payload after the
// 16-byte header gives 28.
std::vector<uint8_t> Message(uint16_t type, uint16_t flags, uint32_t sequence,
                             const std::vector<uint8_t>& payload) {
    nlmsghdr header{};
    header.nlmsg_len = static_cast<uint32_t>(NLMSG_LENGTH(payload.size()));
    header.nlmsg_type = type;
    header.nlmsg_flags = flags;
    header.nlmsg_seq = sequence;
    std::vector<uint8_t> message(NLMSG_SPACE(payload.size()));
    std::memcpy(message.data(), &header, sizeof header);
    std::memcpy(message.data() + NLMSG_HDRLEN, payload.data(), payload.size());
    return message;
}

// The size is rounded up so that attributes appended later start where ReadEntry looks for them.
std::vector<uint8_t> EntryPayload(uint8_t family, uint16_t state) {
    ndmsg entry{};
    entry.ndm_family = family;
    entry.ndm_state = state;
    std::vector<uint8_t> payload(NLMSG_ALIGN(sizeof entry));
    std::memcpy(payload.data(), &entry, sizeof entry);
    return payload;
}

}  // namespace

// Walks a received buffer of messages for one address in host order. A malformed length ends the
// walk, and what was found before it is kept.
NeighbourReport ReadNeighbourMessages(std::span<const uint8_t> bytes, uint32_t address) {
    NeighbourReport report;
    size_t offset = 0;
    while (bytes.size() - offset >= sizeof(nlmsghdr)) {
        const auto header = ReadAt<nlmsghdr>(bytes, offset);
        if (header.nlmsg_len < NLMSG_HDRLEN || header.nlmsg_len > bytes.size() - offset)
            break;
        // An error reply ends a dump as well; without this the caller would go on waiting for a
        // done message. Other types, RTM_DELNEIGH among them, do not change the report.
        if (header.nlmsg_type == NLMSG_DONE || header.nlmsg_type == NLMSG_ERROR)
            report.dump_done = true;
        else if (header.nlmsg_type == RTM_NEWNEIGH)
            ReadEntry(bytes.subspan(offset + NLMSG_HDRLEN, header.nlmsg_len - NLMSG_HDRLEN),
                      address, report);
        offset += NLMSG_ALIGN(header.nlmsg_len);
        if (offset > bytes.size())
            break;
    }
    return report;
}

std::vector<uint8_t> BuildNeighbourDumpRequest(uint32_t sequence) {
    return Message(RTM_GETNEIGH, NLM_F_REQUEST | NLM_F_DUMP, sequence, EntryPayload(AF_INET, 0));
}

// Encodes an entry in the form ReadNeighbourMessages reads. The destination takes four bytes even
// when the entry is not IPv4; the reader drops such an entry by its family.
std::vector<uint8_t> BuildNeighbourMessage(const NeighbourEntry& entry) {
    std::vector<uint8_t> payload = EntryPayload(entry.ipv4 ? AF_INET : AF_INET6, entry.state);
    const uint32_t destination = htonl(entry.address);
    AppendAttribute(payload, NDA_DST, &destination, sizeof destination);
    if (!entry.link_layer_address.empty())
        AppendAttribute(payload, NDA_LLADDR, entry.link_layer_address.data(),
                        entry.link_layer_address.size());
    return Message(entry.deleted ? RTM_DELNEIGH : RTM_NEWNEIGH, 0, 0, payload);
}

// The payload is one zero int, the status that ends a dump.
std::vector<uint8_t> BuildDumpDone() {
    return Message(NLMSG_DONE, NLM_F_MULTI, 0, std::vector<uint8_t>(sizeof(int)));
}

}  // namespace vorlisk
