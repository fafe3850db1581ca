// SPDX-License-Identifier: MIT
// libFuzzer target for everything that reads discovery bytes and address texts from outside:
// the reply acceptance test, the device table's duplicate test with the row build, and the
// address parsers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/discovery/device_row.h"
#include "core/discovery/device_table.h"
#include "core/discovery/dotted_address.h"

namespace {

using namespace vorlisk;

void Require(bool condition) {
    if (!condition)
        std::abort();
}

// A reply added twice never gives two rows, and the row is found by the IP text it shows;
// bytes after the IP field (here the name) never make it a second device.
void CheckOneRowPerIpText(const ReplyRecord& reply) {
    DeviceTable table("UTF-8");
    const AddResult first = table.Add({reply, 1});
    const AddResult second = table.Add({reply, 2});
    Require(table.Size() <= 1);
    if (first.outcome != AddOutcome::kAdded) {
        Require(table.Size() == 0 && second.outcome == first.outcome);
        return;
    }
    Require(second.outcome == AddOutcome::kDuplicate && second.row == 0 && !second.new_conflict);
    const std::wstring& shown = table.Devices()[0].row.texts[kColumnIp];
    Require(shown == ReplyIpText(reply, "UTF-8") && table.AtIp(shown) != nullptr);

    ReplyRecord renamed = reply;
    for (size_t i = reply_field::kIpEnd; i < reply_field::kNameEnd; ++i) renamed[i] ^= 0x5A;
    Require(table.Add({renamed, 1}).outcome == AddOutcome::kDuplicate && table.Size() == 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReplyRecord reply{};
    std::memcpy(reply.data(), data, size < reply.size() ? size : reply.size());
    reply[reply_field::kModel] = 0;  // as the receiver leaves every accepted reply
    if (IsAcceptedReply(reply.data(), size)) {
        BuildDeviceRow(reply, size, "GB18030");
        CheckOneRowPerIpText(reply);
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ParseDottedAddress(text);
    const std::optional<uint32_t> strict = ParseStrictDottedAddress(text);
    // A strict address is named by its text as it is.
    Require(!strict || ParseNamedAddress(text) == strict);
    return 0;
}
