// SPDX-License-Identifier: MIT
// The window with 10,000 and with 65,536 devices (the full list), offscreen: the longest
// event-loop stall while they are listed, a sort by IP address and by Device Name, one filter
// keystroke (each with the layout and the paint it causes) and the resident memory, each
// printed against its target, and a repaint of the list alone. Replies are queued
// in-process, topped up as the window drains the queue (it holds fewer than a full list);
// nothing is sent.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "app/vorlisk_dlg.h"
#include "controls/sort_list_ctrl.h"
#include "core/discovery/device_row.h"
#include "core/discovery/tests/bench_replies.h"

using namespace vorlisk::ui;

namespace {

constexpr int kListSizes[] = {10000, 65536};
constexpr int kRounds = 5;  // each a fresh window; the median is the figure, the worst shown

double ResidentMib() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// The median and the worst of `values`, and the median against `target` when there is one.
void Report(const char* what, std::vector<double> values, const char* unit,
            std::optional<double> target) {
    std::sort(values.begin(), values.end());
    const double median = values[values.size() / 2];
    std::printf("  %-40s %6.1f %-3s (worst %6.1f)", what, median, unit, values.back());
    if (target)
        std::printf("  target <= %3.0f %-3s %s", *target, unit,
                    median <= *target ? "met" : "MISSED");
    std::printf("\n");
}

// Runs `step`, then lets the window lay out (a zero timer) and paint (a posted update) what it
// changed; milliseconds.
template <typename Step>
double TimedWithPaint(Step step) {
    QElapsedTimer timer;
    timer.start();
    step();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Plays the receiver: keeps the queue topped up and announces what it queued. Its own time
// is left out of the stall, as the receiver runs on a thread of its own.
class Feeder {
  public:
    Feeder(CVorliskDlg& dialog, int devices) : dialog_(dialog), devices_(devices) {}
    void TopUp() {
        if (dialog_.Replies().Size() > kRefillBelow)
            return;
        // While replies wait, the window's own posted call takes them; a second chain of
        // calls would list two slices per turn.
        const bool drained = dialog_.Replies().Size() == 0;
        bool fed = false;
        while (next_ < devices_ && dialog_.Replies().Size() < kCapacity) {
            dialog_.Replies().Push(vorlisk::test::BenchReply(next_++, devices_));
            fed = true;
        }
        if (fed && drained)
            QMetaObject::invokeMethod(&dialog_, &CVorliskDlg::TakeReplies, Qt::QueuedConnection);
    }

  private:
    static constexpr size_t kCapacity = vorlisk::ReplyQueue::kMaxQueuedReplies;
    static constexpr size_t kRefillBelow = kCapacity / 2;
    CVorliskDlg& dialog_;
    int devices_;
    int next_ = 0;
};

// Lists every reply the way receiver notifications do; the longest gap between two turns of
// the event loop meanwhile.
double ListAndMeasureStall(CVorliskDlg& dialog, int devices) {
    Feeder feeder(dialog, devices);
    QElapsedTimer since_last_turn;
    qint64 longest_ns = 0;
    // A loop of its own: QCoreApplication::quit() would close every window, and a closed
    // window neither lays out nor paints what the later steps change.
    QEventLoop loop;
    QTimer turn;
    QObject::connect(&turn, &QTimer::timeout, [&] {
        longest_ns = std::max(longest_ns, since_last_turn.nsecsElapsed());
        if (dialog.DeviceList()->ListedCount() == devices)
            loop.quit();
        feeder.TopUp();
        since_last_turn.restart();
    });
    feeder.TopUp();
    turn.start(0);
    since_last_turn.start();
    loop.exec();
    return static_cast<double>(longest_ns) / 1e6;
}

struct RoundFigures {
    double stall, by_ip, by_name, keystroke, repaint;
    int shown;
};

// One fresh window: lists the devices, sorts twice, takes one keystroke in the filter.
RoundFigures OneRound(int devices, bool keep_open, std::unique_ptr<CVorliskDlg>& window) {
    DialogEnvironment environment;
    environment.local_addresses = [] { return std::vector<uint32_t>{}; };
    // The window writes its size and widths on close: into a folder of the bench's own.
    static const QTemporaryDir profile_folder;
    environment.profile_path = profile_folder.filePath(QStringLiteral("vorlisk.ini"));
    auto dialog = std::make_unique<CVorliskDlg>(environment);
    dialog->show();
    QCoreApplication::processEvents();
    RoundFigures figures{};
    figures.stall = ListAndMeasureStall(*dialog, devices);
    CSortListCtrl* list = dialog->DeviceList();
    figures.by_ip = TimedWithPaint([&] { list->OnColumnClick(vorlisk::kColumnIp); });
    figures.by_name = TimedWithPaint([&] { list->OnColumnClick(vorlisk::kColumnName); });
    auto* filter = static_cast<QLineEdit*>(dialog->Control(IDC_FILTER));
    figures.keystroke = TimedWithPaint([&] { filter->insert(QStringLiteral("7")); });
    figures.shown = list->rowCount();
    figures.repaint = TimedWithPaint([&] { list->viewport()->update(); });
    if (keep_open)
        window = std::move(dialog);
    return figures;
}

// The figures of one list size; false when a window did not list every device.
bool BenchListSize(int devices) {
    std::printf("window bench: %d devices listed (offscreen), median of %d fresh windows\n",
                devices, kRounds);
    std::vector<double> stalls, by_ip, by_name, keystrokes, repaints;
    std::unique_ptr<CVorliskDlg> last;
    int shown = 0;
    for (int round = 0; round < kRounds; ++round) {
        const RoundFigures figures = OneRound(devices, round + 1 == kRounds, last);
        stalls.push_back(figures.stall);
        by_ip.push_back(figures.by_ip);
        by_name.push_back(figures.by_name);
        keystrokes.push_back(figures.keystroke);
        repaints.push_back(figures.repaint);
        shown = figures.shown;
    }
    Report("longest event-loop stall while listing", stalls, "ms", 16);
    Report("sort by IP address", by_ip, "ms", 50);
    Report("sort by Device Name", by_name, "ms", 50);
    std::printf("  (the filter \"7\" shows %d of %d rows)\n", shown, devices);
    Report("one filter keystroke", keystrokes, "ms", 30);
    Report("(a repaint of the list alone, no change)", repaints, "ms", std::nullopt);
    // With one window open, as a user has it; the earlier windows' memory is mostly reused.
    Report("resident memory, one window listing", {ResidentMib()}, "MiB", 120);
    return last->DeviceList()->ListedCount() == devices;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bool listed_all = true;
    for (int devices : kListSizes) listed_all = BenchListSize(devices) && listed_all;
    return listed_all ? 0 : 1;
}
