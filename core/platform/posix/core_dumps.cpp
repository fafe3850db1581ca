// SPDX-License-Identifier: MIT
#include "core/platform/core_dumps.h"

#include <sys/prctl.h>

namespace vorlisk {

bool KeepOutOfCoreDumps() {
    return ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
}

}  // namespace vorlisk
