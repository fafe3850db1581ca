// SPDX-License-Identifier: MIT
#pragma once
// Message boxes titled with the application name (the program file's name without its
// extension), and the trace that tells a reader when a dialog is up.
#include <windows.h>

#include <string>

#include "ui/operator.h"

namespace vorlisk::winapp {

const std::wstring& ApplicationName();

// A message box over `owner`: MB_OK or MB_OKCANCEL; the button pressed.
int ShowMessage(HWND owner, const std::wstring& text, ui::Icon icon, UINT buttons = MB_OK);

// While it lives, traces "window shows a dialog" when a dialog of this thread (a message box,
// a file dialog) comes up and "window dialog closed" at its end, so a test that reads the
// dialog waits for a line instead of looking.
class DialogShownTrace {
  public:
    DialogShownTrace();
    DialogShownTrace(const DialogShownTrace&) = delete;
    DialogShownTrace& operator=(const DialogShownTrace&) = delete;
    ~DialogShownTrace();

  private:
    HHOOK hook_;
};

}  // namespace vorlisk::winapp
