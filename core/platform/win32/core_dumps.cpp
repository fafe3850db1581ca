// SPDX-License-Identifier: MIT
#include "core/platform/core_dumps.h"

namespace vorlisk {

bool KeepOutOfCoreDumps() {
    return true;
}

}  // namespace vorlisk
