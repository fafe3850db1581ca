// SPDX-License-Identifier: MIT
#pragma once
// The system's four-part IPv4 address control, read and written as host-order values (first
// octet in the most significant byte), the form the IP change sends.
#include <windows.h>

#include <cstdint>

namespace vorlisk::winapp {

uint32_t ReadAddress(HWND field);
void WriteAddress(HWND field, uint32_t address);

}  // namespace vorlisk::winapp
