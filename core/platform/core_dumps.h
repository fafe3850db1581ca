// SPDX-License-Identifier: MIT
#pragma once
// Keeping secrets out of core files: a process that holds a password calls this first.
namespace vorlisk {

// On Linux the process becomes non-dumpable: no core file is written, and no process of the
// same user may trace it or read its memory. Windows writes no core file unasked: nothing to
// do there. False when the system refused.
bool KeepOutOfCoreDumps();

}  // namespace vorlisk
