#include "cli/upgrade_progress.h"

namespace vorlisk::cli {
namespace {

constexpr int kBarWidth = 30;

}  // namespace

void UpgradeProgress::Update(const UploadProgress& progress) {
    // Called after every chunk: draw only when there is something new to show.
    const int step = terminal_ ? progress.percent : progress.percent / 10 * 10;
    if (step == shown_percent_)
        return;
    shown_percent_ = step;
    if (!terminal_) {
        std::fprintf(out_, "%s %3d%% %llu/%llu bytes\n", target_.c_str(), step,
                     static_cast<unsigned long long>(progress.bytes_sent),
                     static_cast<unsigned long long>(progress.package_size));
        std::fflush(out_);
        return;
    }
    const int filled = progress.percent * kBarWidth / 100;
    std::fprintf(out_, "\r%s [%s%s] %3d%% %llu/%llu bytes", target_.c_str(),
                 std::string(filled, '#').c_str(), std::string(kBarWidth - filled, ' ').c_str(),
                 progress.percent, static_cast<unsigned long long>(progress.bytes_sent),
                 static_cast<unsigned long long>(progress.package_size));
    std::fflush(out_);
}

void UpgradeProgress::Finish() {
    if (terminal_ && shown_percent_ >= 0)
        std::fputc('\n', out_);
    std::fflush(out_);
}

}  // namespace vorlisk::cli
