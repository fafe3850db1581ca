// SPDX-License-Identifier: MIT
// vorlisk.exe: the device window on Windows.
#include <windows.h>

#include <commctrl.h>

#include "winapp/logic/command_line.h"
#include "winapp/main_window.h"

// Registers the common controls, creates the window and runs its message loop; the exit code is 1
// if creation fails, else the loop's.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR tail, int) {
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX),
                                       ICC_WIN95_CLASSES | ICC_INTERNET_CLASSES};
    ::InitCommonControlsEx(&classes);
    vorlisk::winapp::WindowOptions options;
    // A null tail is read as an empty one, which leaves soft mode off.
    options.soft_mode = vorlisk::winapp::IsSoftModeTail(tail ? tail : L"");
    vorlisk::winapp::MainWindow window(std::move(options));
    if (!window.Create(instance))
        return 1;
    return window.Run();
}
