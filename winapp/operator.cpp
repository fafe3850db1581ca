// SPDX-License-Identifier: MIT
// The window as the shared commands' operator: message boxes, the status line and busy work
// behind the progress dialog.
#include "winapp/operator.h"

#include "core/common/trace.h"
#include "core/platform/text_codec.h"
#include "winapp/busy_work.h"
#include "winapp/main_window.h"

namespace vorlisk::winapp {
namespace {

// Puts the commands' messages and questions to the user in blocking message boxes that share one
// title, taken once from the program's file name. Tell and Confirm both go through ShowMessage,
// which holds a DialogShownTrace while the box is up. That object hooks window activation on the
// calling thread, so the trace gets a line when a dialog is activated and another after it has
// ended. Status texts are traced too, before they are shown.
UINT IconStyle(ui::Icon icon) {
    switch (icon) {
        case ui::Icon::kWarning:
            return MB_ICONWARNING;
        case ui::Icon::kQuestion:
            return MB_ICONQUESTION;
        case ui::Icon::kInformation:
            break;
    }
    return MB_ICONINFORMATION;
}

std::wstring ProgramFileStem() {
    std::wstring path(MAX_PATH, L'\0');
    // The returned length leaves out the terminator, so this cuts the buffer to the path itself.
    path.resize(::GetModuleFileNameW(nullptr, path.data(), MAX_PATH));
    const size_t slash = path.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    // Only the last dot counts: "tool.v2.exe" gives "tool.v2".
    const size_t dot = name.rfind(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

LRESULT CALLBACK DialogHook(int code, WPARAM w, LPARAM l) {
    if (code == HCBT_ACTIVATE) {
        wchar_t name[16] = {};
        ::GetClassNameW(reinterpret_cast<HWND>(w), name, 16);
        // "#32770" is the class name of the system's dialogs, message boxes included.
        if (std::wstring(name) == L"#32770")
            Trace("window shows a dialog");
    }
    // Passing the result on matters, as a nonzero one would prevent the activation.
    return ::CallNextHookEx(nullptr, code, w, l);
}

}  // namespace

DialogShownTrace::DialogShownTrace()
    : hook_(::SetWindowsHookExW(WH_CBT, &DialogHook, nullptr, ::GetCurrentThreadId())) {}

DialogShownTrace::~DialogShownTrace() {
    // Without a hook only the "shows a dialog" line is lost; the closing line is still traced.
    if (hook_)
        ::UnhookWindowsHookEx(hook_);
    Trace("window dialog closed");
}

const std::wstring& ApplicationName() {
    static const std::wstring name = ProgramFileStem();
    return name;
}

int ShowMessage(HWND owner, const std::wstring& text, ui::Icon icon, UINT buttons) {
    const DialogShownTrace trace;
    return ::MessageBoxW(owner, text.c_str(), ApplicationName().c_str(), buttons | IconStyle(icon));
}

void MainWindow::Tell(const std::wstring& text, ui::Icon icon) {
    ShowMessage(window_, text, icon);
}

bool MainWindow::Confirm(const std::wstring& text, ui::Icon icon) {
    return ShowMessage(window_, text, icon, MB_OKCANCEL) == IDOK;
}

void MainWindow::SetStatus(const std::wstring& text) {
    Trace("window status: " + ToUtf8(text));
    ::SetWindowTextW(Control(ui::IDC_STATUS), text.c_str());
    ::InvalidateRect(Control(ui::IDC_STATUS), nullptr, TRUE);
}

void MainWindow::RunBusy(const std::wstring& label, const ui::BusyOptions& options,
                         ui::TaskControl& control, const std::function<void()>& work) {
    RunBusyWork(window_, label, texts_.Text(ui::TextId::kCancel), options, control, work);
}

}  // namespace vorlisk::winapp
