// SPDX-License-Identifier: MIT
#include "winapp/modal_form.h"

#include <array>

#include "winapp/logic/dialog_scale.h"
#include "winapp/operator.h"

namespace vorlisk::winapp {
namespace {

// An empty dialog template: the controls are made on WM_INITDIALOG, the size set there.
struct alignas(DWORD) EmptyTemplate {
    // The header must stay the first member: its address is handed over as the template, and the
    // system reads on past it into the three words.
    DLGTEMPLATE header;
    std::array<WORD, 3> menu_class_title;  // no menu, the dialog class, an empty title
};

// The zeroed header has a control count of 0, so the system makes no controls of its own. The
// styles passed in leave out DS_SETFONT, so no font data is expected after the title.
EmptyTemplate MakeTemplate(DWORD style) {
    EmptyTemplate made{};
    made.header.style = style;
    return made;
}

HINSTANCE InstanceOf(HWND window) {
    return reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(window, GWLP_HINSTANCE));
}

// Sizes the form's client area for its DPI, centred over its owner, then makes its controls.
void Lay(HWND dialog, const FormDesign& design) {
    HWND owner = ::GetWindow(dialog, GW_OWNER);
    const int dpi = static_cast<int>(::GetDpiForWindow(owner ? owner : dialog));
    RECT frame{0, 0, ScaleFrom96(design.width, dpi), ScaleFrom96(design.height, dpi)};
    // The styles are read back because the modal and the modeless form differ, and the frame that
    // is added round the client area depends on them.
    const auto style = static_cast<DWORD>(::GetWindowLongPtrW(dialog, GWL_STYLE));
    const auto ex_style = static_cast<DWORD>(::GetWindowLongPtrW(dialog, GWL_EXSTYLE));
    ::AdjustWindowRectExForDpi(&frame, style, FALSE, ex_style, static_cast<UINT>(dpi));
    RECT over{};
    ::GetWindowRect(owner ? owner : dialog, &over);
    // The adjusted frame can start at negative coordinates, so the size is a difference: left -8
    // and right 548 make 556. Over an owner at 100 that is 1000 wide, a 400 wide form starts at
    // 100 + (1000 - 400) / 2 = 400.
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    ::SetWindowPos(dialog, nullptr, over.left + (over.right - over.left - width) / 2,
                   over.top + (over.bottom - over.top - height) / 2, width, height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    ::SetWindowTextW(dialog, design.title.c_str());
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(owner, WM_GETFONT, 0, 0));
    // `build` has to be set, since unlike `accept` it has no default and calling an empty function
    // throws.
    design.build(FormBuilder(dialog, dpi, font));
}

INT_PTR CALLBACK FormProcedure(HWND dialog, UINT message, WPARAM w, LPARAM l) {
    // Null until WM_INITDIALOG has stored the design, and some messages arrive before that.
    auto* design = reinterpret_cast<const FormDesign*>(::GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG:
            ::SetWindowLongPtrW(dialog, DWLP_USER, l);
            Lay(dialog, *reinterpret_cast<const FormDesign*>(l));
            return TRUE;
        case WM_COMMAND:
            // The dialog manager also sends IDOK for Enter and IDCANCEL for Escape or the title
            // bar's close button.
            if (!design || (LOWORD(w) != IDOK && LOWORD(w) != IDCANCEL))
                return FALSE;
            // A refused OK counts as handled, so the form stays open with what was typed. Cancel
            // never calls `accept`.
            if (LOWORD(w) == IDOK && !design->accept(dialog))
                return TRUE;
            ::EndDialog(dialog, LOWORD(w));
            return TRUE;
        default:
            return FALSE;
    }
}

// Keeps no pointer to the design: it is used during creation only, so it may go once
// ShowModelessForm has returned.
INT_PTR CALLBACK ModelessProcedure(HWND dialog, UINT message, WPARAM, LPARAM l) {
    if (message != WM_INITDIALOG)
        return FALSE;
    Lay(dialog, *reinterpret_cast<const FormDesign*>(l));
    return TRUE;
}

}  // namespace

int FormBuilder::Scale(int pixels) const {
    return ScaleFrom96(pixels, dpi_);
}

HWND FormBuilder::Add(const wchar_t* window_class, const std::wstring& text, DWORD style, int id,
                      int x, int y, int width, int height, DWORD ex_style) const {
    // For a child window the menu argument carries the control's id.
    HWND child = ::CreateWindowExW(
        ex_style, window_class, text.c_str(), WS_CHILD | WS_VISIBLE | style, Scale(x), Scale(y),
        Scale(width), Scale(height), dialog_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
        InstanceOf(dialog_), nullptr);
    ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return child;
}

HWND FormBuilder::Label(const std::wstring& text, int x, int y, int width, int height) const {
    // SS_NOPREFIX shows an ampersand in the text as it is instead of underlining the next letter.
    return Add(L"STATIC", text, SS_LEFT | SS_NOPREFIX, -1, x, y, width, height);
}

void FormBuilder::OkAndCancel(const ui::Catalogue& texts, int right, int y) const {
    // With `right` at 348, OK spans 176 to 256 and Cancel 268 to 348, a gap of 12.
    Add(L"BUTTON", texts.Text(ui::TextId::kOk), BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, right - 172, y,
        80, 26);
    Add(L"BUTTON", texts.Text(ui::TextId::kCancel), BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL,
        right - 80, y, 80, 26);
}

bool RunModalForm(HWND owner, const FormDesign& design) {
    const EmptyTemplate shape =
        MakeTemplate(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER);
    const DialogShownTrace trace;
    // Blocks until EndDialog, which keeps `shape` and `design` alive long enough. A failure to
    // open returns a value other than IDOK and so reads as Cancel.
    return ::DialogBoxIndirectParamW(InstanceOf(owner), &shape.header, owner, &FormProcedure,
                                     reinterpret_cast<LPARAM>(&design)) == IDOK;
}

HWND ShowModelessForm(HWND owner, const FormDesign& design) {
    // WS_VISIBLE is needed here because creating a modeless dialog does not show it by itself.
    const EmptyTemplate shape = MakeTemplate(WS_POPUP | WS_CAPTION | WS_VISIBLE);
    return ::CreateDialogIndirectParamW(InstanceOf(owner), &shape.header, owner, &ModelessProcedure,
                                        reinterpret_cast<LPARAM>(&design));
}

}  // namespace vorlisk::winapp
