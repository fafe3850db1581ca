// SPDX-License-Identifier: MIT
#pragma once
// Adding and removing an IPv4 address of one of this machine's interfaces (for --own-addresses).
#include <string>

namespace vorlisk::devsim {

// False where devsim cannot change interface addresses (Windows).
bool CanChangeInterfaceAddresses();

enum class AddressChange { kAdd, kRemove };

// `address` is "A.B.C.D/PREFIX". Empty when done, else why not.
std::string ChangeInterfaceAddress(AddressChange change, int interface_index,
                                   const std::string& address);

}  // namespace vorlisk::devsim
