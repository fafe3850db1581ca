// SPDX-License-Identifier: MIT
#pragma once
// The upgrade command's progress display: a bar redrawn in place on a terminal, one line per
// tenth of the package otherwise, of what the device has taken (or, where the system cannot
// tell, of what was sent), then the wait for the device's completion code.
#include <cstdio>
#include <string>

#include "core/upgrade/upload_package.h"

namespace vorlisk::cli {

class UpgradeProgress {
  public:
    UpgradeProgress(std::FILE* out, bool terminal, std::string target)
        : out_(out), terminal_(terminal), target_(std::move(target)) {}

    void Update(const UploadProgress& progress);
    // Ends the bar's line, if one was drawn.
    void Finish();

  private:
    std::FILE* out_;
    bool terminal_;
    std::string target_;
    int shown_percent_ = -1;
    bool shown_finishing_ = false;
};

}  // namespace vorlisk::cli
