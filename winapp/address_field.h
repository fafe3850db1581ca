// SPDX-License-Identifier: MIT
#pragma once
// The system's four-part IPv4 address control, read and written as host-order values (first
// octet in the most significant byte), the form the IP change sends.
#include <windows.h>

#include <cstdint>

namespace vorlisk::winapp {

uint32_t ReadAddress(HWND field);
void WriteAddress(HWND field, uint32_t address);

// Each part of `field` selects its digits when it gets the focus (a click, Tab, Shift+Tab or
// the control moving on by itself), so what is typed replaces them. Once, after creation.
void SelectPartsOnFocus(HWND field);

}  // namespace vorlisk::winapp
