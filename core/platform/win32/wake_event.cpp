// SPDX-License-Identifier: MIT
#include "core/platform/wake_event.h"

#include "core/platform/socket_io.h"
#include "core/platform/socket_options.h"
#include "core/platform/system_sockets.h"
#include "core/platform/win32/winsock.h"

namespace vorlisk {
namespace {

constexpr uint32_t kLoopback = 0x7F000001;

}  // namespace

// Winsock waits only on sockets: the event is a loopback datagram socket that the signaller
// sends one byte to.
WakeEvent::WakeEvent() {
    Socket waitable = OpenUdpSocket();
    Socket signaller = OpenUdpSocket();
    if (!waitable.Valid() || !signaller.Valid() || !Bind(waitable.Get(), {kLoopback, 0}) ||
        !SetNonBlocking(waitable.Get(), true))
        return;
    // Binding to port 0 lets the system pick a free port, which has to be read back before the
    // signaller can connect to it.
    const std::optional<Ipv4Endpoint> target = LocalEndpoint(waitable.Get());
    const sockaddr_in address = system::ToSockaddr(target.value_or(Ipv4Endpoint{}));
    if (!target || ::connect(win32::Native(signaller.Get()),
                             reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return;
    waitable_ = std::move(waitable);
    signaller_ = std::move(signaller);
}

void WakeEvent::Signal() {
    const char one = 1;
    ::send(win32::Native(signaller_.Get()), &one, 1, 0);
}

void WakeEvent::Drain() {
    // A read takes one datagram, so the loop runs until the non-blocking socket has none left and
    // recv returns -1.
    char ignored[16];
    while (::recv(win32::Native(waitable_.Get()), ignored, sizeof ignored, 0) >= 0) {
    }
}

}  // namespace vorlisk
