// SPDX-License-Identifier: MIT
#pragma once
// The system's error codes of socket calls, kept as numbers for messages.
#include <string>

namespace vorlisk {

// The error of the last failed socket call on this thread.
int LastSocketError();
// The codes the core reports for a wait that ran out and a peer that closed during a send.
int TimedOutError();
int BrokenPipeError();
// The system's description of `code`.
std::string SocketErrorText(int code);

}  // namespace vorlisk
