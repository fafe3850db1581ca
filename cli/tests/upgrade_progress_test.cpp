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

UploadProgress Taken(uint64_t bytes, uint64_t size, bool as_sent = false) {
    return {bytes, size, static_cast<int>(bytes * 100 / size), as_sent};
}

TEST(UpgradeProgress, WithoutATerminalALinePerTenthThenTheWait) {
    struct Case {
        bool as_sent;
        const char* label;
    };
    for (const Case& c :
         {Case{false, "bytes taken by the device"}, Case{true, "bytes (progress as sent)"}}) {
        const std::string shown = Shown(false, [&](UpgradeProgress& progress) {
            for (uint64_t taken : {0, 10, 99, 100, 150, 999, 1000})
                progress.Update(Taken(taken, 1000, c.as_sent));
        });
        const std::string label = c.label;
        EXPECT_EQ(shown, "10.0.0.5:80   0% 0/1000 " + label + "\n" + "10.0.0.5:80  10% 100/1000 " +
                             label + "\n" + "10.0.0.5:80  90% 999/1000 " + label + "\n" +
                             "10.0.0.5:80 100% 1000/1000 " + label + "\n" +
                             "10.0.0.5:80 Waiting for the device to finish\u2026\n");
    }
}

TEST(UpgradeProgress, OnATerminalOneBarRedrawnInPlace) {
    const std::string shown = Shown(true, [](UpgradeProgress& progress) {
        progress.Update(Taken(500, 1000));
        progress.Update(Taken(500, 1000));  // nothing new: not redrawn
        progress.Update(Taken(1000, 1000));
    });
    EXPECT_EQ(shown,
              "\r10.0.0.5:80 [###############               ]  50% 500/1000 bytes taken by the "
              "device"
              "\r10.0.0.5:80 [##############################] 100% 1000/1000 bytes taken by the "
              "device - Waiting for the device to finish\u2026\n");
}

// Finish runs here too, but with nothing drawn there is no line to end.
TEST(UpgradeProgress, NothingShownEndsWithoutALine) {
    EXPECT_EQ(Shown(true, [](UpgradeProgress&) {}), "");
}

}  // namespace
}  // namespace vorlisk::cli
