// SPDX-License-Identifier: MIT
#pragma once
// Dialogs of the system's dialog class whose controls are made in code at the owner's DPI, in
// the owner's font: the forms of the commands that ask more than a question. Modal ones return
// the operator's OK or Cancel; a modeless one shows beside the window while a command runs.
#include <windows.h>

#include <functional>
#include <string>

#include "ui/texts.h"

namespace vorlisk::winapp {

// Makes a form's controls; lengths are given at 96 DPI.
class FormBuilder {
  public:
    FormBuilder(HWND dialog, int dpi, HFONT font) : dialog_(dialog), dpi_(dpi), font_(font) {}
    HWND Dialog() const { return dialog_; }
    int Scale(int pixels) const;
    HWND Add(const wchar_t* window_class, const std::wstring& text, DWORD style, int id, int x,
             int y, int width, int height, DWORD ex_style = 0) const;
    // A label, and OK and Cancel side by side ending at `right`.
    HWND Label(const std::wstring& text, int x, int y, int width, int height = 18) const;
    void OkAndCancel(const ui::Catalogue& texts, int right, int y) const;

  private:
    HWND dialog_;
    int dpi_;
    HFONT font_;
};

struct FormDesign {
    std::wstring title;
    int width = 360;  // the client area at 96 DPI
    int height = 240;
    std::function<void(const FormBuilder&)> build;
    // On OK: reads the fields; false keeps the form open (it has said why).
    std::function<bool(HWND form)> accept = [](HWND) { return true; };
};

// True when the operator chose OK and `accept` took the fields.
bool RunModalForm(HWND owner, const FormDesign& design);

// A form without OK or Cancel shown over `owner` until it is destroyed; nullptr on failure.
HWND ShowModelessForm(HWND owner, const FormDesign& design);

}  // namespace vorlisk::winapp
