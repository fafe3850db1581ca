// SPDX-License-Identifier: MIT
#pragma once
// The IPv4 adapter list of the IP helper, read by the local address and gateway look-ups.
// Winsock 2 first: the IP helper header needs it.
#include "core/platform/win32/winsock.h"

#include <iphlpapi.h>

#include <vector>

namespace vorlisk::win32 {

// The adapters as GetAdaptersAddresses gives them for IPv4 with `flags`; empty on failure.
class AdapterList {
  public:
    explicit AdapterList(ULONG flags);
    // The first adapter, or null when the list is empty.
    const IP_ADAPTER_ADDRESSES* First() const;

  private:
    std::vector<unsigned char> buffer_;
};

// An up adapter other than loopback: the ones whose addresses count as local.
bool IsLocalAdapter(const IP_ADAPTER_ADDRESSES& adapter);

// The IPv4 address of `address` in host order, 0 when it holds another family.
uint32_t HostOrderIpv4(const SOCKET_ADDRESS& address);

}  // namespace vorlisk::win32
