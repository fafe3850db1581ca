// SPDX-License-Identifier: MIT
// The Windows window with 10,000 devices: the longest message-loop stall while they are
// listed (a probe message that re-posts itself measures each turn of the loop), a sort by IP
// address and by Device Name, one filter keystroke, each with the repaint it causes, and the
// peak working set. Replies are queued in-process; nothing is sent. With --hold the last window
// stays open until a line or the end of standard input, for a screenshot.
#include <windows.h>

#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/discovery/device_row.h"
#include "core/discovery/tests/bench_replies.h"
#include "winapp/main_window.h"

namespace {

using vorlisk::winapp::MainWindow;
using Clock = std::chrono::steady_clock;

constexpr int kDevices = 10000;
constexpr int kRounds = 5;  // each a fresh window; the median is the figure, the worst shown
constexpr UINT kProbe = WM_APP + 77;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void Pump(MSG& message) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
}

// Lists every queued reply the way receiver notifications do; the longest gap between two
// turns of the message loop meanwhile.
double ListAndMeasureStall(MainWindow& window) {
    for (int n = 0; n < kDevices; ++n)
        window.Replies().Push(vorlisk::test::BenchReply(n, kDevices));
    const DWORD thread = ::GetCurrentThreadId();
    ::PostThreadMessageW(thread, kProbe, 0, 0);
    window.ListQueuedReplies();
    auto last_turn = Clock::now();
    Clock::duration longest{};
    MSG message{};
    while (window.ListedCount() < kDevices && ::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.hwnd == nullptr && message.message == kProbe) {
            const auto now = Clock::now();
            longest = std::max(longest, now - last_turn);
            last_turn = now;
            ::PostThreadMessageW(thread, kProbe, 0, 0);
            continue;
        }
        Pump(message);
    }
    return Milliseconds(longest);
}

// `step`, then the repaint it asked for; milliseconds. What an earlier step left to paint is
// painted first, outside the time.
template <typename Step>
double TimedWithPaint(MainWindow& window, Step step) {
    ::UpdateWindow(window.Control(vorlisk::ui::IDC_DEVICE_LIST));
    ::UpdateWindow(window.Handle());
    const auto start = Clock::now();
    step();
    ::UpdateWindow(window.Control(vorlisk::ui::IDC_DEVICE_LIST));
    ::UpdateWindow(window.Handle());
    return Milliseconds(Clock::now() - start);
}

double PeakWorkingSetMib() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!::K32GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters))
        return -1;
    return static_cast<double>(counters.PeakWorkingSetSize) / (1024.0 * 1024.0);
}

void Report(const char* what, std::vector<double> values, const char* unit) {
    std::sort(values.begin(), values.end());
    std::printf("  %-40s %6.1f %-3s (worst %6.1f)\n", what, values[values.size() / 2], unit,
                values.back());
}

struct RoundFigures {
    double stall, by_ip, by_name, keystroke, repaint;
    size_t shown;
};

vorlisk::winapp::WindowOptions BenchOptions() {
    vorlisk::winapp::WindowOptions options;
    options.local_addresses = [] { return std::vector<uint32_t>{}; };
    wchar_t folder[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, folder);
    options.profile_path = std::wstring(folder) + L"vorlisk-winapp-bench.ini";
    return options;
}

RoundFigures OneRound(MainWindow& window) {
    RoundFigures figures{};
    figures.stall = ListAndMeasureStall(window);
    figures.by_ip = TimedWithPaint(window, [&] { window.OnColumnClick(vorlisk::kColumnIp); });
    figures.by_name = TimedWithPaint(window, [&] { window.OnColumnClick(vorlisk::kColumnName); });
    figures.keystroke = TimedWithPaint(
        window, [&] { ::SetWindowTextW(window.Control(vorlisk::ui::IDC_FILTER), L"7"); });
    figures.shown = window.ShownCount();
    figures.repaint = TimedWithPaint(window, [&] {
        ::InvalidateRect(window.Control(vorlisk::ui::IDC_DEVICE_LIST), nullptr, FALSE);
    });
    return figures;
}

// Until a line or the end of standard input, with the window serving its messages.
void Hold() {
    std::printf("holding\n");
    std::fflush(stdout);
    const DWORD thread = ::GetCurrentThreadId();
    std::thread reader([thread] {
        for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar()) {
        }
        ::PostThreadMessageW(thread, WM_QUIT, 0, 0);
    });
    MSG message{};
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) Pump(message);
    reader.join();
}

}  // namespace

int main(int argc, char** argv) {
    const bool hold = argc > 1 && std::strcmp(argv[1], "--hold") == 0;
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX),
                                       ICC_WIN95_CLASSES | ICC_INTERNET_CLASSES};
    ::InitCommonControlsEx(&classes);
    std::printf("winapp window bench: %d devices listed (Wine), median of %d fresh windows\n",
                kDevices, kRounds);
    std::vector<double> stalls, by_ip, by_name, keystrokes, repaints;
    size_t shown = 0;
    size_t listed = 0;
    for (int round = 0; round < kRounds; ++round) {
        MainWindow window(BenchOptions());
        if (!window.Create(::GetModuleHandleW(nullptr)))
            return 1;
        const RoundFigures figures = OneRound(window);
        stalls.push_back(figures.stall);
        by_ip.push_back(figures.by_ip);
        by_name.push_back(figures.by_name);
        keystrokes.push_back(figures.keystroke);
        repaints.push_back(figures.repaint);
        shown = figures.shown;
        listed = window.ListedCount();
        if (round + 1 == kRounds && hold) {
            ::SetWindowTextW(window.Control(vorlisk::ui::IDC_FILTER), L"");
            Hold();
        }
    }
    Report("longest message-loop stall while listing", stalls, "ms");
    Report("sort by IP address", by_ip, "ms");
    Report("sort by Device Name", by_name, "ms");
    std::printf("  (the filter \"7\" shows %zu of %d rows)\n", shown, kDevices);
    Report("one filter keystroke", keystrokes, "ms");
    Report("(a repaint of the list alone, no change)", repaints, "ms");
    Report("peak working set, one window at a time", {PeakWorkingSetMib()}, "MiB");
    return listed == static_cast<size_t>(kDevices) ? 0 : 1;
}
