// SPDX-License-Identifier: MIT
#pragma once
// The upgrade command's progress display: a bar redrawn in place on a terminal, one line per
// tenth of the package otherwise; first what was sent, then what the device has taken of it.
#include <cstdio>
#include <string>

#include "core/upgrade/upload_package.h"

namespace vorlisk::cli {

class UpgradeProgress {
  public:
    UpgradeProgress(std::FILE* out, bool terminal, std::string target)
        : out_(out), terminal_(terminal), target_(std::move(target)) {}

    void Update(const UploadProgress& progress);
    // Once every byte is sent: how much of the package the device has taken.
    void Taken(uint64_t taken, uint64_t package_size);
    // Ends the bar's line, if one was drawn.
    void Finish();

  private:
    enum class Stage { kSent, kTaken };
    void Show(Stage stage, int percent, uint64_t bytes, uint64_t package_size);

    std::FILE* out_;
    bool terminal_;
    std::string target_;
    Stage shown_stage_ = Stage::kSent;
    int shown_percent_ = -1;
};

}  // namespace vorlisk::cli
