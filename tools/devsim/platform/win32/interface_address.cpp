// SPDX-License-Identifier: MIT
#include "tools/devsim/interface_address.h"

namespace vorlisk::devsim {

// Declares address changes unavailable and answers a call made anyway with a fixed error text.
bool CanChangeInterfaceAddresses() {
    return false;
}

std::string ChangeInterfaceAddress(AddressChange, int, const std::string&) {
    return "not available on Windows";
}

}  // namespace vorlisk::devsim
