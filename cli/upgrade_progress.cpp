// SPDX-License-Identifier: MIT
#include "cli/upgrade_progress.h"

namespace vorlisk::cli {
namespace {

// Turns byte counts into a progress bar or into plain lines. Update and Taken both pass through
// Show, which remembers the last stage and step it wrote and drops calls that would repeat them.
// Finish relies on that same memory to tell whether a bar is waiting for its newline, so it
// belongs after the last report.
constexpr int kBarWidth = 30;

// An empty package counts as complete, which also avoids dividing by zero.
int Percent(uint64_t part, uint64_t whole) {
    return whole == 0 ? 100 : static_cast<int>(part * 100 / whole);
}

}  // namespace

void UpgradeProgress::Update(const UploadProgress& progress) {
    Show(Stage::kSent, progress.percent, progress.bytes_sent, progress.package_size);
}

void UpgradeProgress::Taken(uint64_t taken, uint64_t package_size) {
    Show(Stage::kTaken, Percent(taken, package_size), taken, package_size);
}

void UpgradeProgress::Show(Stage stage, int percent, uint64_t bytes, uint64_t package_size) {
    // Called after every chunk: draw only when there is something new to show.
    const int step = terminal_ ? percent : percent / 10 * 10;
    // The byte count plays no part in this test, so a bar whose percentage stands still keeps its
    // older count. At 15 percent a plain display is in step 10 and stays quiet until 20.
    if (stage == shown_stage_ && step == shown_percent_)
        return;
    shown_stage_ = stage;
    shown_percent_ = step;
    // Once every byte is sent, the rest shows what the device has taken of it.
    const char* label = stage == Stage::kSent ? "bytes" : "bytes taken by the device";
    if (!terminal_) {
        std::fprintf(out_, "%s %3d%% %llu/%llu %s\n", target_.c_str(), step,
                     static_cast<unsigned long long>(bytes),
                     static_cast<unsigned long long>(package_size), label);
        // Output to a file or pipe is usually buffered in full; the flush lets a reader see each
        // step as it happens.
        std::fflush(out_);
        return;
    }
    // The percentage must lie in 0..100, or the count of blanks below would go negative. 50
    // percent fills 50 * 30 / 100 = 15 cells.
    const int filled = percent * kBarWidth / 100;
    std::fprintf(out_, "\r%s [%s%s] %3d%% %llu/%llu %s", target_.c_str(),
                 std::string(filled, '#').c_str(), std::string(kBarWidth - filled, ' ').c_str(),
                 percent, static_cast<unsigned long long>(bytes),
                 static_cast<unsigned long long>(package_size), label);
    // The bar has no newline, so a line-buffered terminal would hold it back without this flush.
    std::fflush(out_);
}

void UpgradeProgress::Finish() {
    if (terminal_ && shown_percent_ >= 0)
        std::fputc('\n', out_);
    std::fflush(out_);
}

}  // namespace vorlisk::cli
