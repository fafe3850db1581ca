// SPDX-License-Identifier: MIT
#include "core/platform/console_start.h"

namespace vorlisk {

// A terminal outlives the programs started in it: there is nothing to keep open.
std::optional<unsigned long> ConsoleProcessCount() {
    return std::nullopt;
}

}  // namespace vorlisk
