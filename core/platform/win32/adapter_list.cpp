// SPDX-License-Identifier: MIT
#include "core/platform/win32/adapter_list.h"

namespace vorlisk::win32 {

// Grown until it fits: adapters may appear between the calls.
AdapterList::AdapterList(ULONG flags) {
    // In and out: on overflow the call stores the size it needs here, and the next round's resize
    // uses that.
    ULONG size = 16 * 1024;
    for (int attempt = 0; attempt < 4; ++attempt) {
        buffer_.resize(size);
        const ULONG rc =
            ::GetAdaptersAddresses(AF_INET, flags, nullptr,
                                   reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer_.data()), &size);
        if (rc == NO_ERROR)
            return;
        // Only a short buffer is worth another try; other codes, such as no adapters found, end
        // the loop.
        if (rc != ERROR_BUFFER_OVERFLOW)
            break;
    }
    // Reached on an error or after four short buffers; emptying the buffer is what makes First
    // return null.
    buffer_.clear();
}

// The list's nodes and their addresses lie inside buffer_, so they must not be used after this
// object ends.
const IP_ADAPTER_ADDRESSES* AdapterList::First() const {
    return buffer_.empty() ? nullptr
                           : reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(buffer_.data());
}

bool IsLocalAdapter(const IP_ADAPTER_ADDRESSES& adapter) {
    return adapter.OperStatus == IfOperStatusUp && adapter.IfType != IF_TYPE_SOFTWARE_LOOPBACK;
}

uint32_t HostOrderIpv4(const SOCKET_ADDRESS& address) {
    const sockaddr* raw = address.lpSockaddr;
    if (raw == nullptr || raw->sa_family != AF_INET)
        return 0;
    return ntohl(reinterpret_cast<const sockaddr_in*>(raw)->sin_addr.s_addr);
}

}  // namespace vorlisk::win32
