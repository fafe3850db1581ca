// SPDX-License-Identifier: MIT
#include "winapp/address_field.h"

#include <commctrl.h>

namespace vorlisk::winapp {

uint32_t ReadAddress(HWND field) {
    DWORD address = 0;
    ::SendMessageW(field, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address));
    return address;
}

void WriteAddress(HWND field, uint32_t address) {
    ::SendMessageW(field, IPM_SETADDRESS, 0, static_cast<LPARAM>(address));
}

}  // namespace vorlisk::winapp
