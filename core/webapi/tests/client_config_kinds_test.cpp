// SPDX-License-Identifier: MIT
// config.ini as something other than a small regular file: the hand-off still goes to the
// default window, and the reader neither hangs (a FIFO, a device without end) nor aborts (a
// directory). Each kind is also reached through a link.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/webapi/client_handoff.h"

namespace vorlisk {
namespace {

class ConfigKinds : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("vorlisk-config-kinds-" + std::to_string(std::random_device{}()));
        ASSERT_TRUE(std::filesystem::create_directory(folder_));
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string Path(const std::string& name) const { return (folder_ / name).string(); }
    // A link named `name` to `target`, whose path is returned.
    std::string LinkTo(const std::string& name, const std::string& target) const {
        std::filesystem::create_symlink(target, folder_ / name);
        return Path(name);
    }

    std::filesystem::path folder_;
};

TEST_F(ConfigKinds, WhatIsNotASmallRegularFileGivesTheDefaultTitle) {
    const std::string titled = "[STRING]\nclient=Wall Viewer\n";
    std::filesystem::create_directory(folder_ / "directory");
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    std::ofstream(folder_ / "large", std::ios::binary)
        << titled << std::string(1024 * 1024 - titled.size(), '\n');
    std::ofstream(folder_ / "limit", std::ios::binary)
        << titled << std::string(kMaxClientConfigBytes - titled.size(), '\n');
    struct Case {
        const char* what;
        std::string path;
        std::wstring title;
    };
    const Case cases[] = {
        {"a directory", Path("directory"), L" Tarvo"},
        {"a FIFO", Path("fifo"), L" Tarvo"},
        {"a device without end", "/dev/zero", L" Tarvo"},
        {"a 1 MiB file", Path("large"), L" Tarvo"},
        {"a link to a directory", LinkTo("to-directory", Path("directory")), L" Tarvo"},
        {"a link to a FIFO", LinkTo("to-fifo", Path("fifo")), L" Tarvo"},
        {"a link to a device", LinkTo("to-zero", "/dev/zero"), L" Tarvo"},
        {"a dangling link", LinkTo("dangling", Path("none")), L" Tarvo"},
        {"a file of 64 KiB", Path("limit"), L"Wall Viewer"},
        {"a link to it", LinkTo("to-limit", Path("limit")), L"Wall Viewer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadClientWindowTitle(c.path), c.title);
        EXPECT_EQ(MayReadClientConfig(c.path), c.title != L" Tarvo");
    }
}

}  // namespace
}  // namespace vorlisk
