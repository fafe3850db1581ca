// SPDX-License-Identifier: MIT
#pragma once
// Registration of the window classes of the program, with icon 128.
#include <windows.h>

namespace vorlisk::winapp {

constexpr const wchar_t* kMainWindowClass = L"VorliskWindow";
constexpr int kApplicationIcon = 128;

// Registers `name` once per process with `procedure`; false when the system refused.
// `background`: a system colour index (COLOR_BTNFACE) for dialogs, -1 for a window that
// paints all of itself.
bool RegisterWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure,
                         int background = -1);

}  // namespace vorlisk::winapp
