// SPDX-License-Identifier: MIT
#pragma once
// The replies the window benches list: the n-th of `devices` distinct devices of every class,
// with names in another order than the addresses, so the sorts have work to do.
#include <memory>
#include <string>

#include "core/discovery/reply_queue.h"
#include "core/discovery/tests/reply_fixture.h"

namespace vorlisk::test {

inline std::unique_ptr<DeviceReply> BenchReply(int n, int devices) {
    static const char* const kTypes[] = {"IPCAMERA", "DVS", "NVR", "DECODER"};
    ReplyFields fields;
    fields.type = kTypes[n % 4];
    fields.ip = "10." + std::to_string(80 + n / 62500) + "." + std::to_string(n / 250 % 250) + "." +
                std::to_string(n % 250 + 1);
    fields.name = "Bench" + std::to_string((n * 7919) % devices);
    fields.mac[4] = static_cast<uint8_t>(n >> 8);
    fields.mac[5] = static_cast<uint8_t>(n);
    auto reply = std::make_unique<DeviceReply>();
    reply->bytes = MakeReply(fields);
    return reply;
}

}  // namespace vorlisk::test
