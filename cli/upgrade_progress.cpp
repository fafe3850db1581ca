// SPDX-License-Identifier: MIT
#include "cli/upgrade_progress.h"

namespace vorlisk::cli {
namespace {

constexpr int kBarWidth = 30;
constexpr char kFinishing[] = "Waiting for the device to finish\u2026";

}  // namespace

void UpgradeProgress::Update(const UploadProgress& progress) {
    // Called at every count: draw only when there is something new to show.
    const int percent = progress.percent;
    const int step = terminal_ ? percent : percent / 10 * 10;
    const bool finishing = progress.Finishing();
    if (step == shown_percent_ && finishing == shown_finishing_)
        return;
    const bool new_step = step != shown_percent_;
    shown_percent_ = step;
    shown_finishing_ = finishing;
    const char* label = progress.as_sent ? "bytes (progress as sent)" : "bytes taken by the device";
    const auto bytes = static_cast<unsigned long long>(progress.bytes);
    const auto size = static_cast<unsigned long long>(progress.package_size);
    if (!terminal_) {
        if (new_step)
            std::fprintf(out_, "%s %3d%% %llu/%llu %s\n", target_.c_str(), step, bytes, size,
                         label);
        if (finishing)
            std::fprintf(out_, "%s %s\n", target_.c_str(), kFinishing);
        std::fflush(out_);
        return;
    }
    const int filled = percent * kBarWidth / 100;
    std::fprintf(out_, "\r%s [%s%s] %3d%% %llu/%llu %s%s%s", target_.c_str(),
                 std::string(filled, '#').c_str(), std::string(kBarWidth - filled, ' ').c_str(),
                 percent, bytes, size, label, finishing ? " - " : "", finishing ? kFinishing : "");
    std::fflush(out_);
}

void UpgradeProgress::Finish() {
    if (terminal_ && shown_percent_ >= 0)
        std::fputc('\n', out_);
    std::fflush(out_);
}

}  // namespace vorlisk::cli
