// SPDX-License-Identifier: MIT
#include "winapp/progress_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

#include "core/common/trace.h"
#include "core/platform/text_codec.h"
#include "winapp/logic/dialog_scale.h"
#include "winapp/operator.h"
#include "winapp/win32_handles.h"
#include "winapp/window_class.h"

namespace vorlisk::winapp {
namespace {

constexpr const wchar_t* kProgressClass = L"VorliskProgress";
constexpr UINT kWorkDone = WM_APP + 1;
constexpr UINT_PTR kShowTimer = 1;
constexpr UINT kShowDelayMs = 300;  // a quick command shows no dialog at all
constexpr UINT_PTR kRefreshTimer = 2;
constexpr UINT kRefreshMs = 100;  // the bars follow the work at this pace
constexpr int kLabelId = 1;
constexpr int kDeviceBarId = 2;
constexpr int kBatchBarId = 3;
// Steps that run at once: lane N has its label at kFirstLaneId + 2N and its bar just after.
constexpr int kFirstLaneId = 100;

int LaneLabelId(size_t lane) {
    return kFirstLaneId + 2 * static_cast<int>(lane);
}
int LaneBarId(size_t lane) {
    return LaneLabelId(lane) + 1;
}

// The dialog's side of the work: the label the worker's steps name, guarded, since the worker
// writes it.
struct ProgressState {
    ui::TaskControl* control = nullptr;
    size_t lanes = 0;
    size_t lanes_shown = 0;
    bool done = false;
    std::mutex label_mutex;
    std::wstring label;
    std::wstring shown_label;  // the dialog's thread alone
};

std::wstring LabelOf(ProgressState& state) {
    std::lock_guard lock(state.label_mutex);
    return state.label;
}

// Each running step on a row of its own; the rows no step uses are hidden.
void RefreshLanes(HWND dialog, ProgressState& state) {
    const std::vector<ui::TaskLane> running = state.control->RunningLanes();
    for (size_t lane = 0; lane < state.lanes; ++lane) {
        HWND label = ::GetDlgItem(dialog, LaneLabelId(lane));
        HWND bar = ::GetDlgItem(dialog, LaneBarId(lane));
        const bool used = lane < running.size();
        ::ShowWindow(label, used ? SW_SHOWNA : SW_HIDE);
        ::ShowWindow(bar, used ? SW_SHOWNA : SW_HIDE);
        if (!used)
            continue;
        ::SetWindowTextW(label, running[lane].label.c_str());
        ::SendMessageW(bar, PBM_SETPOS, running[lane].permille, 0);
    }
    const size_t shown = std::min(running.size(), state.lanes);
    if (shown != state.lanes_shown && state.lanes > 0)
        Trace("window shows " + std::to_string(shown) + " running steps");
    state.lanes_shown = shown;
}

void Refresh(HWND dialog, ProgressState& state) {
    const ui::TaskControl& control = *state.control;
    if (std::wstring label = LabelOf(state); label != state.shown_label) {
        ::SetDlgItemTextW(dialog, kLabelId, label.c_str());
        Trace("window progress line " + ToUtf8(label));
        state.shown_label = std::move(label);
    }
    ::SendDlgItemMessageW(dialog, kDeviceBarId, PBM_SETPOS, control.Permille(), 0);
    ::SendDlgItemMessageW(dialog, kBatchBarId, PBM_SETPOS, control.OverallPermille(), 0);
    RefreshLanes(dialog, state);
}

void ShowDialog(HWND dialog) {
    if (::IsWindowVisible(dialog))
        return;
    ::ShowWindow(dialog, SW_SHOW);
    // Painted before the line, so whoever reads it finds the dialog on the screen.
    ::RedrawWindow(dialog, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Trace("window shows progress");
}

LRESULT CALLBACK ProgressProcedure(HWND dialog, UINT message, WPARAM w, LPARAM l) {
    auto* state = reinterpret_cast<ProgressState*>(::GetWindowLongPtrW(dialog, GWLP_USERDATA));
    switch (message) {
        case kWorkDone:
            state->done = true;
            return 0;
        case WM_TIMER:
            if (w == kShowTimer) {
                ::KillTimer(dialog, kShowTimer);
                ShowDialog(dialog);
            }
            Refresh(dialog, *state);
            return 0;
        case WM_COMMAND:
            if (LOWORD(w) == IDCANCEL && state) {
                state->control->Cancel();
                ::EnableWindow(::GetDlgItem(dialog, IDCANCEL), FALSE);
            }
            return 0;
        case WM_CLOSE:  // Cancel, never an end before the work's end
            if (state)
                state->control->Cancel();
            return 0;
        default:
            return ::DefWindowProcW(dialog, message, w, l);
    }
}

HWND AddChild(HWND parent, const wchar_t* window_class, const wchar_t* text, DWORD style, int id,
              const RECT& place, HFONT font) {
    HWND child =
        ::CreateWindowExW(0, window_class, text, WS_CHILD | WS_VISIBLE | style, place.left,
                          place.top, place.right - place.left, place.bottom - place.top, parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}

// Centred over the owner; hidden until shown.
HWND CreateProgressDialog(HWND owner, const ui::BusyOptions& options, const std::wstring& cancel,
                          HFONT font) {
    const int dpi = static_cast<int>(::GetDpiForWindow(owner));
    auto s = [dpi](int pixels) { return ScaleFrom96(pixels, dpi); };
    const int width = s(360);
    int y = s(12);
    const RECT label{s(12), y, width - s(12), y + s(34)};
    y += s(40);
    const RECT device_bar{s(12), y, width - s(12), y + s(16)};
    const bool device_bar_shown = options.show_progress && options.lanes == 0;
    if (device_bar_shown)
        y += s(24);
    const int first_lane_y = y;
    y += static_cast<int>(options.lanes) * s(44);
    const RECT batch_bar{s(12), y, width - s(12), y + s(16)};
    if (options.show_steps)
        y += s(24);
    const RECT cancel_place{width - s(96), y, width - s(12), y + s(26)};
    if (options.cancellable)
        y += s(34);
    RECT frame{0, 0, width, y + s(4)};
    const DWORD style = WS_POPUP | WS_CAPTION | WS_BORDER;
    ::AdjustWindowRectExForDpi(&frame, style, FALSE, WS_EX_DLGMODALFRAME, static_cast<UINT>(dpi));
    RECT over{};
    ::GetWindowRect(owner, &over);
    const int frame_width = frame.right - frame.left;
    const int frame_height = frame.bottom - frame.top;
    HWND dialog = ::CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, kProgressClass,
                                    ApplicationName().c_str(), style,
                                    over.left + (over.right - over.left - frame_width) / 2,
                                    over.top + (over.bottom - over.top - frame_height) / 2,
                                    frame_width, frame_height, owner, nullptr, nullptr, nullptr);
    if (!dialog)
        return nullptr;
    AddChild(dialog, L"STATIC", L"", SS_LEFT | SS_NOPREFIX, kLabelId, label, font);
    if (device_bar_shown)
        AddChild(dialog, PROGRESS_CLASSW, L"", 0, kDeviceBarId, device_bar, font);
    for (size_t lane = 0; lane < options.lanes; ++lane) {
        const int top = first_lane_y + static_cast<int>(lane) * s(44);
        AddChild(dialog, L"STATIC", L"", SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, LaneLabelId(lane),
                 {s(12), top, width - s(12), top + s(16)}, font);
        AddChild(dialog, PROGRESS_CLASSW, L"", 0, LaneBarId(lane),
                 {s(12), top + s(20), width - s(12), top + s(36)}, font);
        ::SendDlgItemMessageW(dialog, LaneBarId(lane), PBM_SETRANGE32, 0, 1000);
    }
    if (options.show_steps)
        AddChild(dialog, PROGRESS_CLASSW, L"", 0, kBatchBarId, batch_bar, font);
    if (options.cancellable)
        AddChild(dialog, L"BUTTON", cancel.c_str(), BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL,
                 cancel_place, font);
    for (int bar : {kDeviceBarId, kBatchBarId})
        ::SendDlgItemMessageW(dialog, bar, PBM_SETRANGE32, 0, 1000);
    return dialog;
}

}  // namespace

void RunBusyWork(HWND owner, const std::wstring& label, const std::wstring& cancel,
                 const ui::BusyOptions& options, ui::TaskControl& control,
                 const std::function<void()>& work) {
    const auto instance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(owner, GWLP_HINSTANCE));
    RegisterWindowClass(instance, kProgressClass, &ProgressProcedure, COLOR_BTNFACE);
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(owner, WM_GETFONT, 0, 0));
    UniqueWindow dialog(CreateProgressDialog(owner, options, cancel, font));
    if (!dialog) {
        work();
        return;
    }
    ProgressState state;
    state.control = &control;
    state.lanes = options.lanes;
    state.label = label;
    control.OnStep([&state](const std::wstring& step) {
        std::lock_guard lock(state.label_mutex);
        state.label = step;
    });
    ::SetWindowLongPtrW(dialog.Get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
    Refresh(dialog.Get(), state);
    ::SetTimer(dialog.Get(), kRefreshTimer, kRefreshMs, nullptr);
    if (options.show_progress || options.show_steps)
        ShowDialog(dialog.Get());
    else
        ::SetTimer(dialog.Get(), kShowTimer, kShowDelayMs, nullptr);

    ::EnableWindow(owner, FALSE);
    HWND target = dialog.Get();
    std::thread worker([&work, target] {
        work();
        ::PostMessageW(target, kWorkDone, 0, 0);
    });
    MSG message{};
    while (!state.done && ::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (::IsDialogMessageW(target, &message))
            continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    worker.join();
    ::EnableWindow(owner, TRUE);
    ::SetActiveWindow(owner);
}

}  // namespace vorlisk::winapp
