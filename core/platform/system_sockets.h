// SPDX-License-Identifier: MIT
#pragma once
// The system's socket headers and the few differences between systems that code written once
// for both must know, in one place.
#include <string>

#ifdef _WIN32
#include "core/platform/win32/winsock.h"
#else
#include <netdb.h>

#include "core/platform/posix/sockaddr.h"
#endif

namespace vorlisk::system {

// Whether the resolver may be asked about `host`. Windows' takes an empty name as this machine,
// where POSIX refuses it, and answers only once Winsock has started.
inline bool ResolverReady([[maybe_unused]] const std::string& host) {
#ifdef _WIN32
    return !host.empty() && win32::StartWinsock();
#else
    return true;
#endif
}

}  // namespace vorlisk::system
