// SPDX-License-Identifier: MIT
#pragma once
// The 336-byte reply a simulated device sends to a search request.
#include "core/discovery/discovery_record.h"
#include "tools/devsim/sim_device.h"

namespace vorlisk::devsim {

ReplyRecord BuildDeviceReply(const SimDevice& device, Magic magic);

}  // namespace vorlisk::devsim
