// SPDX-License-Identifier: MIT
// libFuzzer target for datagrams on devsim's discovery port. Properties: only a request-sized
// datagram is read, every text taken from it fits its field and ends at its first NUL, and the
// requests the tool builds read back with the addresses they were built from.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/discovery/dotted_address.h"
#include "tools/devsim/discovery_request.h"

namespace {

using namespace vorlisk;

// Uses each input twice. First it is parsed as a raw datagram, and whatever is accepted must have
// the request size and well-formed texts. Then CheckToolRequests turns the same bytes into
// settings, builds a modify and a search request from them and requires the parser to return the
// same values, which reaches the accepting paths that random bytes rarely hit. A broken property
// traps, which libFuzzer reports as a crash.
void CheckField(const std::string& text) {
    if (text.size() > kAddressFieldSize || text.find('\0') != std::string::npos)
        __builtin_trap();
}

// Reads big-endian and moves the caller's span forward, so successive calls take successive
// addresses. Short input is accepted: the bytes 1, 2 alone give 258, and an empty span gives 0.
uint32_t Take32(std::span<const uint8_t>& bytes) {
    uint32_t value = 0;
    for (int i = 0; i < 4 && !bytes.empty(); ++i, bytes = bytes.subspan(1))
        value = value << 8 | bytes[0];
    return value;
}

void CheckToolRequests(std::span<const uint8_t> bytes) {
    // The low three bits of the first byte choose the variant: 5 means magic B, DHCP off and no
    // static fields. Empty input means magic A, DHCP off and static fields written.
    const Magic magic = !bytes.empty() && bytes[0] & 1 ? Magic::kB : Magic::kA;
    ModifySettings settings;
    settings.dhcp = !bytes.empty() && bytes[0] & 2;
    settings.write_static = bytes.empty() || !(bytes[0] & 4);
    if (!bytes.empty())
        bytes = bytes.subspan(1);
    for (uint32_t* address :
         {&settings.old_ip, &settings.new_ip, &settings.mask, &settings.gateway, &settings.dns})
        *address = Take32(bytes);
    const auto modify = devsim::ParseDiscoveryRequest(BuildModifyRequest(magic, settings));
    // Without write_static the new address, mask, gateway and DNS must read back empty; the old
    // address is expected either way.
    const auto text = [&](uint32_t address) {
        return settings.write_static ? FormatDottedAddress(address) : std::string();
    };
    if (!modify || !modify->modify || modify->magic != magic ||
        modify->change.old_ip != FormatDottedAddress(settings.old_ip) ||
        modify->change.new_ip != text(settings.new_ip) ||
        modify->change.mask != text(settings.mask) ||
        modify->change.gateway != text(settings.gateway) ||
        modify->change.dns != text(settings.dns) || modify->change.dhcp != settings.dhcp)
        __builtin_trap();
    const auto search = devsim::ParseDiscoveryRequest(BuildSearchRequest(magic, settings.old_ip));
    if (!search || search->modify || search->search_field != FormatDottedAddress(settings.old_ip))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (const auto request = devsim::ParseDiscoveryRequest(std::span(data, size))) {
        if (size != kRequestSize)
            __builtin_trap();
        const auto& change = request->change;
        // Fields the request kind does not use are empty and pass.
        for (const std::string* text : {&request->search_field, &change.old_ip, &change.new_ip,
                                        &change.mask, &change.gateway, &change.dns})
            CheckField(*text);
    }
    CheckToolRequests(std::span(data, size));
    return 0;
}
