// SPDX-License-Identifier: MIT
#include "winapp/settings_dialog.h"

#include <commctrl.h>

#include <array>

#include "core/platform/text_codec.h"
#include "winapp/logic/dialog_scale.h"
#include "winapp/operator.h"
#include "winapp/win32_handles.h"
#include "winapp/window_class.h"

namespace vorlisk::winapp {
namespace {

constexpr const wchar_t* kSettingsClass = L"VorliskSettings";
constexpr const wchar_t* kTitle = L"Device web settings";
enum FieldId {
    kUser = 101,
    kPassword,
    kServer,
    kEncoding,
    kLanguage,
    kFirmwareConnections,
    kAutoRefresh
};

constexpr std::array<const wchar_t*, 6> kEncodings = {L"",    L"UTF-8", L"GB18030",
                                                      L"GBK", L"BIG5",  L"ISO-8859-1"};
struct LanguageChoice {
    const wchar_t* shown;
    const wchar_t* setting;
};
constexpr std::array<LanguageChoice, 3> kLanguages = {
    {{L"System", L""}, {L"English", L"en"}, {L"\u4E2D\u6587", L"zh_CN"}}};

struct Field {
    FieldId id;
    const wchar_t* label;
};
constexpr std::array<Field, 6> kFields = {{{kUser, L"HTTP user"},
                                           {kPassword, L"HTTP password"},
                                           {kServer, L"Default P2P server"},
                                           {kEncoding, L"Device text encoding"},
                                           {kLanguage, L"Language"},
                                           {kFirmwareConnections, L"Firmware queries at once"}}};

struct Edited {
    ui::WebSettings web;
    std::wstring language;
    CheckSetting auto_refresh;
};

struct DialogState {
    Edited* settings;
    bool done = false;
    bool accepted = false;
};

std::wstring Text(HWND dialog, int id) {
    HWND control = ::GetDlgItem(dialog, id);
    // One character more than the length leaves room for the terminator, and the second resize
    // drops it: "admin" needs 6 characters and ends as 5. The reported length may also be larger
    // than what is copied.
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(::GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring Trimmed(const std::wstring& text) {
    const size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos)
        return {};
    return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

// The number in the field when it lies in 1 … `most`; 0 otherwise.
size_t NumberIn(HWND dialog, int id, size_t most) {
    BOOL read = FALSE;
    const UINT number = ::GetDlgItemInt(dialog, id, &read, FALSE);
    return read && number >= 1 && number <= most ? number : 0;
}

bool Accept(HWND dialog, Edited& settings) {
    const std::wstring encoding = Trimmed(Text(dialog, kEncoding));
    if (!IsKnownEncoding(ToUtf8(encoding))) {
        ShowMessage(dialog, L"The text encoding \"" + encoding + L"\" is not known here.",
                    ui::Icon::kWarning);
        return false;
    }
    const size_t connections = NumberIn(dialog, kFirmwareConnections, ui::kMaxFirmwareConnections);
    if (connections == 0) {
        ShowMessage(dialog,
                    L"Firmware queries at once: give a number from 1 to " +
                        std::to_wstring(ui::kMaxFirmwareConnections) + L".",
                    ui::Icon::kWarning);
        return false;
    }
    settings.web.firmware_connections = connections;
    settings.web.user = Text(dialog, kUser);
    settings.web.password = Text(dialog, kPassword);
    settings.web.default_p2p_server = Trimmed(Text(dialog, kServer));
    settings.web.device_encoding = ToUtf8(encoding);
    const auto choice = ::SendDlgItemMessageW(dialog, kLanguage, CB_GETCURSEL, 0, 0);
    settings.language = kLanguages[choice >= 0 ? static_cast<size_t>(choice) : 0].setting;
    settings.auto_refresh.on =
        ::SendDlgItemMessageW(dialog, kAutoRefresh, BM_GETCHECK, 0, 0) == BST_CHECKED;
    return true;
}

LRESULT CALLBACK Procedure(HWND dialog, UINT message, WPARAM w, LPARAM l) {
    auto* state = reinterpret_cast<DialogState*>(::GetWindowLongPtrW(dialog, GWLP_USERDATA));
    if (message == WM_COMMAND && state && (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL)) {
        if (LOWORD(w) == IDOK && !Accept(dialog, *state->settings))
            return 0;
        state->accepted = LOWORD(w) == IDOK;
        state->done = true;
        return 0;
    }
    if (message == WM_CLOSE && state) {
        state->done = true;
        return 0;
    }
    return ::DefWindowProcW(dialog, message, w, l);
}

// Positions and sizes are pixels already scaled by the caller.
HWND Child(HWND parent, const wchar_t* window_class, const wchar_t* text, DWORD style, int id,
           int x, int y, int width, int height, HFONT font) {
    HWND child = ::CreateWindowExW(
        0, window_class, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}

void Fill(HWND dialog, const Edited& edited, int dpi, HFONT font) {
    const ui::WebSettings& settings = edited.web;
    auto s = [dpi](int pixels) { return ScaleFrom96(pixels, dpi); };
    int y = s(12);
    for (const Field& field : kFields) {
        Child(dialog, L"STATIC", field.label, SS_LEFT, -1, s(12), y + s(3), s(150), s(18), font);
        const int x = s(168), width = s(200);
        if (field.id == kEncoding || field.id == kLanguage) {
            const DWORD kind = field.id == kEncoding ? CBS_DROPDOWN : CBS_DROPDOWNLIST;
            HWND box = Child(dialog, WC_COMBOBOXW, L"", kind | WS_VSCROLL | WS_TABSTOP, field.id, x,
                             y, width, s(160), font);
            if (field.id == kEncoding) {
                for (const wchar_t* name : kEncodings)
                    ::SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
                ::SetWindowTextW(box, FromUtf8(settings.device_encoding).c_str());
            } else {
                for (size_t i = 0; i < kLanguages.size(); ++i) {
                    ::SendMessageW(box, CB_ADDSTRING, 0,
                                   reinterpret_cast<LPARAM>(kLanguages[i].shown));
                    if (edited.language == kLanguages[i].setting)
                        ::SendMessageW(box, CB_SETCURSEL, i, 0);
                }
            }
        } else if (field.id == kFirmwareConnections) {
            Child(dialog, WC_EDITW, std::to_wstring(settings.firmware_connections).c_str(),
                  WS_BORDER | ES_NUMBER | WS_TABSTOP, field.id, x, y, s(60), s(22), font);
        } else {
            const DWORD password = field.id == kPassword ? ES_PASSWORD : 0;
            const std::wstring& value = field.id == kUser       ? settings.user
                                        : field.id == kPassword ? settings.password
                                                                : settings.default_p2p_server;
            Child(dialog, WC_EDITW, value.c_str(),
                  WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP | password, field.id, x, y, width, s(22),
                  font);
        }
        y += s(30);
    }
    HWND check = Child(dialog, L"BUTTON", edited.auto_refresh.caption.c_str(),
                       BS_AUTOCHECKBOX | WS_TABSTOP, kAutoRefresh, s(168), y, s(200), s(22), font);
    ::SendMessageW(check, BM_SETCHECK, edited.auto_refresh.on ? BST_CHECKED : BST_UNCHECKED, 0);
    y += s(30);
    Child(dialog, L"BUTTON", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, s(196), y, s(80), s(26),
          font);
    Child(dialog, L"BUTTON", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, s(288), y, s(80),
          s(26), font);
}

}  // namespace

bool EditSettings(HWND owner, ui::WebSettings& settings, std::wstring& language,
                  CheckSetting& auto_refresh) {
    const auto instance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(owner, GWLP_HINSTANCE));
    RegisterWindowClass(instance, kSettingsClass, &Procedure, COLOR_BTNFACE);
    const int dpi = static_cast<int>(::GetDpiForWindow(owner));
    RECT frame{0, 0, ScaleFrom96(380, dpi), ScaleFrom96(260, dpi)};
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    ::AdjustWindowRectExForDpi(&frame, style, FALSE, WS_EX_DLGMODALFRAME, static_cast<UINT>(dpi));
    RECT over{};
    ::GetWindowRect(owner, &over);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    UniqueWindow dialog(::CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, kSettingsClass,
                                          kTitle, style,
                                          over.left + (over.right - over.left - width) / 2,
                                          over.top + (over.bottom - over.top - height) / 2, width,
                                          height, owner, nullptr, instance, nullptr));
    if (!dialog)
        return false;
    Edited edited{settings, language, auto_refresh};
    DialogState state{&edited};
    ::SetWindowLongPtrW(dialog.Get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
    Fill(dialog.Get(), edited, dpi,
         reinterpret_cast<HFONT>(::SendMessageW(owner, WM_GETFONT, 0, 0)));
    ::EnableWindow(owner, FALSE);
    ::ShowWindow(dialog.Get(), SW_SHOW);
    MSG message{};
    while (!state.done && ::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (::IsDialogMessageW(dialog.Get(), &message))
            continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    ::EnableWindow(owner, TRUE);
    ::SetActiveWindow(owner);
    if (state.accepted) {
        settings = edited.web;
        language = edited.language;
        auto_refresh = edited.auto_refresh;
    }
    return state.accepted;
}

}  // namespace vorlisk::winapp
