// SPDX-License-Identifier: MIT
#pragma once
// Percent-encoding of values placed in a request line, so that no byte of a value can end the
// line, split the query, or reach the device as something other than data.
#include <string>
#include <string_view>

namespace vorlisk {

// Encodes controls, blank, DEL, bytes from 0x80 and "#%&+<>\^`{|}; everything else stays as is
// (":" and "/" included, which devices read in these values). "+" goes encoded since a device
// that decodes form-style would read it as a blank.
std::string PercentEncodeValue(std::string_view bytes);

}  // namespace vorlisk
