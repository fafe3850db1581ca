// libFuzzer target for datagrams on devsim's discovery port. Properties: only a request-sized
// datagram is read, and every text taken from it fits its field and ends at its first NUL.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "tools/devsim/discovery_request.h"

namespace {

void CheckField(const std::string& text) {
    if (text.size() > vorlisk::kAddressFieldSize || text.find('\0') != std::string::npos)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto request = vorlisk::devsim::ParseDiscoveryRequest(std::span(data, size));
    if (!request)
        return 0;
    if (size != vorlisk::kRequestSize)
        __builtin_trap();
    const auto& change = request->change;
    for (const std::string* text : {&request->search_field, &change.old_ip, &change.new_ip,
                                    &change.mask, &change.gateway, &change.dns})
        CheckField(*text);
    return 0;
}
