// SPDX-License-Identifier: MIT
#include "winapp/operator.h"

#include <string>

#include "core/platform/trace.h"

namespace vorlisk::winapp {
namespace {

UINT Icon(Tone tone) {
    switch (tone) {
        case Tone::kWarning:
            return MB_ICONWARNING;
        case Tone::kQuestion:
            return MB_ICONQUESTION;
        case Tone::kInformation:
            break;
    }
    return MB_ICONINFORMATION;
}

std::wstring ProgramFileStem() {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(::GetModuleFileNameW(nullptr, path.data(), MAX_PATH));
    const size_t slash = path.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

LRESULT CALLBACK DialogHook(int code, WPARAM w, LPARAM l) {
    if (code == HCBT_ACTIVATE) {
        wchar_t name[16] = {};
        ::GetClassNameW(reinterpret_cast<HWND>(w), name, 16);
        if (std::wstring(name) == L"#32770")
            Trace("window shows a dialog");
    }
    return ::CallNextHookEx(nullptr, code, w, l);
}

int ShowBox(HWND owner, const std::wstring& text, UINT buttons, Tone tone) {
    const DialogShownTrace trace;
    return ::MessageBoxW(owner, text.c_str(), ApplicationName().c_str(), buttons | Icon(tone));
}

}  // namespace

DialogShownTrace::DialogShownTrace()
    : hook_(::SetWindowsHookExW(WH_CBT, &DialogHook, nullptr, ::GetCurrentThreadId())) {}

DialogShownTrace::~DialogShownTrace() {
    if (hook_)
        ::UnhookWindowsHookEx(hook_);
    Trace("window dialog closed");
}

const std::wstring& ApplicationName() {
    static const std::wstring name = ProgramFileStem();
    return name;
}

void Tell(HWND owner, const std::wstring& text, Tone tone) {
    ShowBox(owner, text, MB_OK, tone);
}

bool Confirm(HWND owner, const std::wstring& text, Tone tone) {
    return ShowBox(owner, text, MB_OKCANCEL, tone) == IDOK;
}

}  // namespace vorlisk::winapp
