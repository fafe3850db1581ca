// SPDX-License-Identifier: MIT
#pragma once
// A wake-up for a thread waiting on sockets: another thread signals, the waiter sees its handle
// readable among the sockets it waits on.
#include "core/platform/socket.h"

namespace vorlisk {

class WakeEvent {
  public:
    WakeEvent();
    bool Valid() const { return waitable_.Valid(); }
    // Wait on this together with the sockets; readable once signalled until drained.
    SocketHandle Handle() const { return waitable_.Get(); }
    // Safe from any thread.
    void Signal();
    // Takes back every signal so far; never blocks.
    void Drain();

  private:
    Socket waitable_;
    Socket signaller_;  // the sending end where the system needs two
};

}  // namespace vorlisk
