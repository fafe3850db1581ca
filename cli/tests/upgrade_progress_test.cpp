// SPDX-License-Identifier: MIT
#include "cli/upgrade_progress.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace vorlisk::cli {
namespace {

// What the display writes for a run of calls.
std::string Shown(bool terminal, const std::function<void(UpgradeProgress&)>& calls) {
    // The stream allocates this buffer and sets both variables; they can be relied on after a
    // flush or close, and the buffer is the caller's to free.
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = ::open_memstream(&text, &size);
    {
        // The inner scope ends the display's life before the stream it writes to is closed.
        UpgradeProgress progress(out, terminal, "10.0.0.5:80");
        calls(progress);
        progress.Finish();
    }
    std::fclose(out);
    std::string shown(text, size);
    std::free(text);
    return shown;
}

// The size must not be 0. The division rounds down, so 150 of 1000 bytes is 15 percent.
UploadProgress Sent(uint64_t bytes, uint64_t size) {
    return {bytes, size, static_cast<int>(bytes * 100 / size)};
}

// Percentages round down to tens: 10 and 50 bytes of 1000 both fall in step 0 and share a line, as
// do 100 and 150 in step 10. Taking starts again at 0 percent and gets its own line, because the
// stage is compared along with the step; 30 and 99 bytes then add nothing.
TEST(UpgradeProgress, WithoutATerminalALinePerTenthSentThenTaken) {
    const std::string shown = Shown(false, [](UpgradeProgress& progress) {
        for (uint64_t sent : {10, 50, 100, 150, 1000}) progress.Update(Sent(sent, 1000));
        for (uint64_t taken : {0, 30, 99, 100, 1000}) progress.Taken(taken, 1000);
    });
    EXPECT_EQ(shown,
              "10.0.0.5:80   0% 10/1000 bytes\n"
              "10.0.0.5:80  10% 100/1000 bytes\n"
              "10.0.0.5:80 100% 1000/1000 bytes\n"
              "10.0.0.5:80   0% 0/1000 bytes taken by the device\n"
              "10.0.0.5:80  10% 100/1000 bytes taken by the device\n"
              "10.0.0.5:80 100% 1000/1000 bytes taken by the device\n");
}

// Half of the 30 bar cells are filled at 50 percent. The closing newline comes from Finish, not
// from the last redraw.
TEST(UpgradeProgress, OnATerminalOneBarRedrawnInPlace) {
    const std::string shown = Shown(true, [](UpgradeProgress& progress) {
        progress.Update(Sent(500, 1000));
        progress.Update(Sent(500, 1000));  // nothing new: not redrawn
        progress.Taken(1000, 1000);
    });
    EXPECT_EQ(shown,
              "\r10.0.0.5:80 [###############               ]  50% 500/1000 bytes"
              "\r10.0.0.5:80 [##############################] 100% 1000/1000 bytes taken by the "
              "device\n");
}

// Finish runs here too, but with nothing drawn there is no line to end.
TEST(UpgradeProgress, NothingShownEndsWithoutALine) {
    EXPECT_EQ(Shown(true, [](UpgradeProgress&) {}), "");
}

}  // namespace
}  // namespace vorlisk::cli
