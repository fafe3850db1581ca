// SPDX-License-Identifier: MIT
#include "winapp/window_class.h"

namespace vorlisk::winapp {

// Fills in a window class with the program's icons, an arrow cursor and an optional system colour,
// then registers it. A name registered before counts as success, so the call may be repeated, but
// the earlier class keeps its own procedure and background.
bool RegisterWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure,
                         int background) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.style = CS_DBLCLKS;
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = instance;
    window_class.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(kApplicationIcon));
    // Loaded at the system's small icon size, because LoadIconW gives only the standard large one.
    window_class.hIconSm = static_cast<HICON>(
        ::LoadImageW(instance, MAKEINTRESOURCEW(kApplicationIcon), IMAGE_ICON,
                     ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), 0));
    window_class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    window_class.lpszClassName = name;
    // A negative index leaves the brush null, so the system erases nothing. The system owns this
    // brush, and nobody deletes it.
    if (background >= 0)
        window_class.hbrBackground = ::GetSysColorBrush(background);
    return ::RegisterClassExW(&window_class) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace vorlisk::winapp
