// SPDX-License-Identifier: MIT
#pragma once
// Diagnostic trace channel: silent unless VORLISK_TRACE=1, then one line per call on stderr.
// Never pass it request or response texts, or secrets.
#include <string_view>

namespace vorlisk {

bool TraceEnabled();
void Trace(std::string_view text);

}  // namespace vorlisk
