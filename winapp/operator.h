// SPDX-License-Identifier: MIT
#pragma once
// What the window tells and asks the operator: message boxes titled with the application name
// (the program file's name without its extension).
#include <windows.h>

#include <string>

namespace vorlisk::winapp {

enum class Tone { kInformation, kWarning, kQuestion };

const std::wstring& ApplicationName();

// While it lives, traces "window shows a dialog" when a dialog of this thread (a message box,
// a file dialog) comes up, so a test that reads it waits for a line instead of looking.
class DialogShownTrace {
  public:
    DialogShownTrace();
    DialogShownTrace(const DialogShownTrace&) = delete;
    DialogShownTrace& operator=(const DialogShownTrace&) = delete;
    ~DialogShownTrace();

  private:
    HHOOK hook_;
};
void Tell(HWND owner, const std::wstring& text, Tone tone = Tone::kInformation);
// OK and Cancel; true for OK.
bool Confirm(HWND owner, const std::wstring& text, Tone tone = Tone::kWarning);

}  // namespace vorlisk::winapp
