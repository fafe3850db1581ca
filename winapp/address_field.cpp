// SPDX-License-Identifier: MIT
#include "winapp/address_field.h"

#include <commctrl.h>

namespace vorlisk::winapp {
namespace {

constexpr UINT_PTR kPartSubclass = 1;
// The subclass's data: whether the press of the mouse button gave this part the focus.
constexpr DWORD_PTR kFocusedByClick = 1;

void SelectAll(HWND part) {
    ::SendMessageW(part, EM_SETSEL, 0, -1);
}

// The focus selects the digits; a click that brought the focus selects them once the button
// is up, after the part has placed its caret where it was clicked.
LRESULT CALLBACK PartProcedure(HWND part, UINT message, WPARAM w, LPARAM l, UINT_PTR id,
                               DWORD_PTR data) {
    switch (message) {
        case WM_SETFOCUS: {
            const LRESULT result = ::DefSubclassProc(part, message, w, l);
            SelectAll(part);
            return result;
        }
        case WM_LBUTTONDOWN: {
            const bool had_focus = ::GetFocus() == part;
            const LRESULT result = ::DefSubclassProc(part, message, w, l);
            if (!had_focus)
                ::SetWindowSubclass(part, &PartProcedure, id, kFocusedByClick);
            return result;
        }
        case WM_LBUTTONUP: {
            const LRESULT result = ::DefSubclassProc(part, message, w, l);
            if (data == kFocusedByClick) {
                ::SetWindowSubclass(part, &PartProcedure, id, 0);
                SelectAll(part);
            }
            return result;
        }
        case WM_NCDESTROY:
            ::RemoveWindowSubclass(part, &PartProcedure, id);
            break;
        default:
            break;
    }
    return ::DefSubclassProc(part, message, w, l);
}

}  // namespace

uint32_t ReadAddress(HWND field) {
    DWORD address = 0;
    ::SendMessageW(field, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address));
    return address;
}

void WriteAddress(HWND field, uint32_t address) {
    ::SendMessageW(field, IPM_SETADDRESS, 0, static_cast<LPARAM>(address));
}

void SelectPartsOnFocus(HWND field) {
    for (HWND part = ::GetWindow(field, GW_CHILD); part; part = ::GetWindow(part, GW_HWNDNEXT))
        ::SetWindowSubclass(part, &PartProcedure, kPartSubclass, 0);
}

}  // namespace vorlisk::winapp
