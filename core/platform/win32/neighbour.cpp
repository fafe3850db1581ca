// SPDX-License-Identifier: MIT
#include "core/platform/neighbour.h"

// Winsock 2 first: the IP helper header needs it.
#include "core/platform/win32/winsock.h"

#include <iphlpapi.h>

#include <atomic>
#include <thread>

#include "core/platform/socket_error.h"
#include "core/platform/wake_event.h"

namespace vorlisk {

// SendARP blocks until the resolution ends, so it runs on a thread of its own that signals a
// wake event the probe waits on with its other sockets.
struct NeighbourCheck::State {
    uint32_t address = 0;
    WakeEvent done;
    std::atomic<bool> held{false};
    std::atomic<bool> finished{false};
    std::jthread resolver;
};

namespace {

using State = NeighbourCheck::State;

bool AskArp(uint32_t address) {
    ULONG link_layer[2] = {};
    ULONG length = sizeof link_layer;
    return ::SendARP(htonl(address), 0, link_layer, &length) == NO_ERROR && length > 0;
}

}  // namespace

NeighbourCheck::NeighbourCheck(std::unique_ptr<State> state) : state_(std::move(state)) {}
NeighbourCheck::NeighbourCheck(NeighbourCheck&&) noexcept = default;
NeighbourCheck& NeighbourCheck::operator=(NeighbourCheck&&) noexcept = default;
NeighbourCheck::~NeighbourCheck() = default;

std::optional<NeighbourCheck> NeighbourCheck::Start(uint32_t address, std::string& error) {
    auto state = std::make_unique<State>();
    state->address = address;
    if (!state->done.Valid()) {
        error = "no wake-up socket: " + SocketErrorText(LastSocketError());
        return std::nullopt;
    }
    State* shared = state.get();
    state->resolver = std::jthread([shared] {
        shared->held = AskArp(shared->address);
        shared->finished = true;
        shared->done.Signal();
    });
    return NeighbourCheck(std::move(state));
}

std::array<SocketHandle, 2> NeighbourCheck::Handles() const {
    return {state_->done.Handle(), kNoSocket};
}

// A failed SendARP says nothing for certain (a host may ignore ARP), so it stays pending.
NeighbourFinding NeighbourCheck::Read() {
    state_->done.Drain();
    if (state_->finished && state_->held)
        return {NeighbourAnswer::kHeld, "ARP answered"};
    return {NeighbourAnswer::kPending, state_->finished ? "ARP unanswered" : ""};
}

}  // namespace vorlisk
