// SPDX-License-Identifier: MIT
#pragma once
// Numbers in texts that devices and operators supply, read the way atoi reads them.
#include <cstdint>
#include <string_view>

namespace vorlisk {

// Leading blanks, one sign, then digits up to the first other character; 0 without digits.
// A value beyond 32 bits is held at the nearest limit.
int32_t ReadLeadingInteger(std::string_view text);
int32_t ReadLeadingInteger(std::wstring_view text);

}  // namespace vorlisk
