// SPDX-License-Identifier: MIT
#include "winapp/settings_form.h"

#include <commctrl.h>

#include <vector>

#include "core/common/trace.h"
#include "core/platform/text_codec.h"
#include "ui/settings_form.h"
#include "ui/text_format.h"
#include "winapp/logic/dialog_scale.h"
#include "winapp/operator.h"
#include "winapp/win32_handles.h"
#include "winapp/window_class.h"

namespace vorlisk::winapp {
namespace {

constexpr const wchar_t* kSettingsClass = L"VorliskSettings";
constexpr int kAutoRefreshId = 100;
constexpr int kFirstFieldId = 101;  // field N of the shared order has id kFirstFieldId + N

using ui::SettingsField;

int IdOf(SettingsField field) {
    return kFirstFieldId + static_cast<int>(field);
}

struct DialogState {
    ui::StoredSettings* settings;
    const ui::Catalogue* texts;
    std::vector<ui::SettingsChoice> encodings;
    std::vector<ui::SettingsChoice> languages;
    bool done = false;
    bool accepted = false;
};

std::wstring Text(HWND dialog, int id) {
    HWND control = ::GetDlgItem(dialog, id);
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(::GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The number in the field; 0 when it holds none.
size_t NumberIn(HWND dialog, SettingsField field) {
    BOOL read = FALSE;
    const UINT number = ::GetDlgItemInt(dialog, IdOf(field), &read, FALSE);
    return read ? number : 0;
}

bool Accept(HWND dialog, DialogState& state) {
    ui::WebSettings web = state.settings->web;
    web.user = Text(dialog, IdOf(SettingsField::kUser));
    web.password = Text(dialog, IdOf(SettingsField::kPassword));
    web.default_p2p_server = ui::Trimmed(Text(dialog, IdOf(SettingsField::kServer)));
    web.device_encoding =
        ui::ChosenEncoding(state.encodings, Text(dialog, IdOf(SettingsField::kEncoding)));
    web.uploads_at_once = NumberIn(dialog, SettingsField::kUploadsAtOnce);
    web.firmware_connections = NumberIn(dialog, SettingsField::kFirmwareConnections);
    if (const auto refusal = ui::SettingsRefusal(*state.texts, web)) {
        ShowMessage(dialog, *refusal, ui::Icon::kWarning);
        return false;
    }
    state.settings->web = web;
    const auto choice =
        ::SendDlgItemMessageW(dialog, IdOf(SettingsField::kLanguage), CB_GETCURSEL, 0, 0);
    state.settings->language = state.languages[choice >= 0 ? static_cast<size_t>(choice) : 0].value;
    state.settings->auto_refresh =
        ::SendDlgItemMessageW(dialog, kAutoRefreshId, BM_GETCHECK, 0, 0) == BST_CHECKED;
    return true;
}

LRESULT CALLBACK Procedure(HWND dialog, UINT message, WPARAM w, LPARAM l) {
    auto* state = reinterpret_cast<DialogState*>(::GetWindowLongPtrW(dialog, GWLP_USERDATA));
    if (message == WM_COMMAND && state && (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL)) {
        if (LOWORD(w) == IDOK && !Accept(dialog, *state))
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

HWND Child(HWND parent, const wchar_t* window_class, const wchar_t* text, DWORD style, int id,
           int x, int y, int width, int height, HFONT font) {
    HWND child = ::CreateWindowExW(
        0, window_class, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}

HWND ChoiceBox(HWND dialog, SettingsField field, DWORD kind,
               const std::vector<ui::SettingsChoice>& choices, int x, int y, int width, int height,
               HFONT font) {
    HWND box = Child(dialog, WC_COMBOBOXW, L"", kind | WS_VSCROLL | WS_TABSTOP, IdOf(field), x, y,
                     width, height, font);
    for (const ui::SettingsChoice& choice : choices)
        ::SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice.shown.c_str()));
    return box;
}

// The control of one field, its left edge at `x`, top at `y` (pixels at the dialog's DPI).
void AddField(HWND dialog, const DialogState& state, SettingsField field, int x, int y, int dpi,
              HFONT font) {
    const ui::StoredSettings& edited = *state.settings;
    const ui::WebSettings& settings = edited.web;
    auto s = [dpi](int pixels) { return ScaleFrom96(pixels, dpi); };
    switch (field) {
        case SettingsField::kEncoding: {
            HWND box =
                ChoiceBox(dialog, field, CBS_DROPDOWN, state.encodings, x, y, s(200), s(160), font);
            if (const auto entry = ui::EncodingEntry(state.encodings, settings.device_encoding))
                ::SendMessageW(box, CB_SETCURSEL, *entry, 0);
            else
                ::SetWindowTextW(box, FromUtf8(settings.device_encoding).c_str());
            return;
        }
        case SettingsField::kLanguage: {
            HWND box = ChoiceBox(dialog, field, CBS_DROPDOWNLIST, state.languages, x, y, s(200),
                                 s(160), font);
            for (size_t i = 0; i < state.languages.size(); ++i)
                if (edited.language == state.languages[i].value)
                    ::SendMessageW(box, CB_SETCURSEL, i, 0);
            return;
        }
        case SettingsField::kUploadsAtOnce:
        case SettingsField::kFirmwareConnections: {
            const size_t value = field == SettingsField::kUploadsAtOnce
                                     ? settings.uploads_at_once
                                     : settings.firmware_connections;
            Child(dialog, WC_EDITW, std::to_wstring(value).c_str(),
                  WS_BORDER | ES_NUMBER | WS_TABSTOP, IdOf(field), x, y, s(60), s(22), font);
            return;
        }
        case SettingsField::kUser:
        case SettingsField::kPassword:
        case SettingsField::kServer: {
            const DWORD password = field == SettingsField::kPassword ? ES_PASSWORD : 0;
            const std::wstring& value = field == SettingsField::kUser ? settings.user
                                        : field == SettingsField::kPassword
                                            ? settings.password
                                            : settings.default_p2p_server;
            Child(dialog, WC_EDITW, value.c_str(),
                  WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP | password, IdOf(field), x, y, s(200),
                  s(22), font);
            return;
        }
    }
}

// A line per field with its caption, then the check box and the buttons.
void Fill(HWND dialog, const DialogState& state, int dpi, HFONT font) {
    const ui::StoredSettings& edited = *state.settings;
    auto s = [dpi](int pixels) { return ScaleFrom96(pixels, dpi); };
    int y = s(12);
    for (const ui::SettingsFieldRow& row : ui::kSettingsFields) {
        Child(dialog, L"STATIC", state.texts->Text(row.caption).c_str(), SS_LEFT, -1, s(12),
              y + s(3), s(150), s(18), font);
        AddField(dialog, state, row.field, s(168), y, dpi, font);
        y += s(30);
    }
    HWND check =
        Child(dialog, L"BUTTON", state.texts->Text(ui::TextId::kMenuAutoRefresh).c_str(),
              BS_AUTOCHECKBOX | WS_TABSTOP, kAutoRefreshId, s(168), y, s(200), s(22), font);
    ::SendMessageW(check, BM_SETCHECK, edited.auto_refresh ? BST_CHECKED : BST_UNCHECKED, 0);
    y += s(30);
    Child(dialog, L"BUTTON", state.texts->Text(ui::TextId::kOk).c_str(),
          BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, s(196), y, s(80), s(26), font);
    Child(dialog, L"BUTTON", state.texts->Text(ui::TextId::kCancel).c_str(),
          BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, s(288), y, s(80), s(26), font);
}

}  // namespace

bool EditSettings(HWND owner, const ui::Catalogue& texts, ui::StoredSettings& settings) {
    const auto instance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(owner, GWLP_HINSTANCE));
    RegisterWindowClass(instance, kSettingsClass, &Procedure, COLOR_BTNFACE);
    const int dpi = static_cast<int>(::GetDpiForWindow(owner));
    // The fields, the check box and the buttons, 30 pixels a line.
    const int lines = static_cast<int>(ui::kSettingsFields.size()) + 2;
    RECT frame{0, 0, ScaleFrom96(380, dpi), ScaleFrom96(20 + 30 * lines, dpi)};
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    ::AdjustWindowRectExForDpi(&frame, style, FALSE, WS_EX_DLGMODALFRAME, static_cast<UINT>(dpi));
    RECT over{};
    ::GetWindowRect(owner, &over);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    UniqueWindow dialog(::CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, kSettingsClass,
                                          texts.Text(ui::TextId::kSettingsTitle).c_str(), style,
                                          over.left + (over.right - over.left - width) / 2,
                                          over.top + (over.bottom - over.top - height) / 2, width,
                                          height, owner, nullptr, instance, nullptr));
    if (!dialog)
        return false;
    ui::StoredSettings edited = settings;
    DialogState state{&edited, &texts, ui::EncodingChoices(texts), ui::LanguageChoices(texts)};
    ::SetWindowLongPtrW(dialog.Get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
    Fill(dialog.Get(), state, dpi,
         reinterpret_cast<HFONT>(::SendMessageW(owner, WM_GETFONT, 0, 0)));
    ::EnableWindow(owner, FALSE);
    ::ShowWindow(dialog.Get(), SW_SHOW);
    Trace("window shows the settings");
    MSG message{};
    while (!state.done && ::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (::IsDialogMessageW(dialog.Get(), &message))
            continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    ::EnableWindow(owner, TRUE);
    ::SetActiveWindow(owner);
    Trace("window settings closed");
    if (state.accepted)
        settings = edited;
    return state.accepted;
}

}  // namespace vorlisk::winapp
