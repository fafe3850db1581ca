// SPDX-License-Identifier: MIT
#include "core/platform/socket_error.h"

#include <string>

#include "core/platform/text_codec.h"
#include "core/platform/win32/winsock.h"

namespace vorlisk {

// The code is kept per thread, so call this on the thread whose socket call failed, before it
// makes another.
int LastSocketError() {
    return ::WSAGetLastError();
}

int TimedOutError() {
    return WSAETIMEDOUT;
}

// Windows has no broken-pipe signal; a send to a closed connection fails with a reset.
int BrokenPipeError() {
    return WSAECONNRESET;
}

std::string SocketErrorText(int code) {
    wchar_t* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER Windows allocates the text and stores its address in
    // `text`, hence the cast and the LocalFree. Ignoring inserts leaves marks like %1 as they are,
    // since no arguments are passed.
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0 || text == nullptr)
        return "error " + std::to_string(code);
    std::wstring message(text, length);
    ::LocalFree(text);
    // System messages end in a full stop and line break, which would split a longer message:
    // "Access is denied.\r\n" becomes "Access is denied".
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                message.back() == L'.' || message.back() == L' '))
        message.pop_back();
    return ToUtf8(message);
}

}  // namespace vorlisk
