// SPDX-License-Identifier: MIT
// tarvo-window.exe [TITLE]: stands in for the client program; a window titled TITLE (" Tarvo"
// without one) that prints "ready", then "message 1224 wparam=W lparam=L" (hexadecimal) for
// each hand-off it receives.
#include <windows.h>

#include <cstdio>

namespace {

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_USER + 200) {
        std::printf("message 1224 wparam=%08llx lparam=%08llx\n",
                    static_cast<unsigned long long>(w & 0xFFFFFFFF),
                    static_cast<unsigned long long>(l & 0xFFFFFFFF));
        std::fflush(stdout);
        return 0;
    }
    if (message == WM_DESTROY)
        ::PostQuitMessage(0);
    return ::DefWindowProcW(window, message, w, l);
}

}  // namespace

int main(int argc, char** argv) {
    wchar_t title[256] = L" Tarvo";
    if (argc > 1 && ::MultiByteToWideChar(CP_ACP, 0, argv[1], -1, title, 256) == 0)
        return 1;
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = Procedure;
    window_class.hInstance = ::GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"TarvoTestWindow";
    ::RegisterClassW(&window_class);
    HWND window = ::CreateWindowExW(0, window_class.lpszClassName, title, WS_OVERLAPPEDWINDOW, 0, 0,
                                    200, 100, nullptr, nullptr, window_class.hInstance, nullptr);
    if (!window)
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    MSG message{};
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) ::DispatchMessageW(&message);
    return 0;
}
