// SPDX-License-Identifier: MIT
// Small files on this platform's file system: what is read, and what is refused before it is.
#include "core/platform/small_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace vorlisk {
namespace {

constexpr size_t kLimit = 64;

class SmallFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("vorlisk-small-file-" + std::to_string(std::random_device{}()));
        ASSERT_TRUE(std::filesystem::create_directory(folder_));
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string Path(const char* name) const { return (folder_ / name).string(); }
    std::string Write(const char* name, const std::string& bytes) const {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
        return Path(name);
    }

    std::filesystem::path folder_;
};

TEST_F(SmallFileTest, CheckAndReadAgreeOnEveryKind) {
    std::filesystem::create_directory(folder_ / "folder");
    struct Case {
        const char* what;
        std::string path;
        SmallFileStatus status;
        std::string bytes;
    };
    const Case cases[] = {
        {"a small file", Write("small", "[STRING]\r\n"), SmallFileStatus::kOk, "[STRING]\r\n"},
        {"an empty file", Write("empty", ""), SmallFileStatus::kOk, ""},
        {"a file of the limit", Write("limit", std::string(kLimit, 'x')), SmallFileStatus::kOk,
         std::string(kLimit, 'x')},
        {"one byte more", Write("over", std::string(kLimit + 1, 'x')), SmallFileStatus::kTooLarge,
         ""},
        {"a directory", Path("folder"), SmallFileStatus::kNotRegular, ""},
        {"no file", Path("none"), SmallFileStatus::kMissing, ""},
        {"no folder", Path("none/config.ini"), SmallFileStatus::kMissing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CheckSmallFile(c.path, kLimit), c.status);
        const SmallFile file = ReadSmallFile(c.path, kLimit);
        EXPECT_EQ(file.status, c.status);
        EXPECT_EQ(file.bytes, c.bytes);
    }
}

}  // namespace
}  // namespace vorlisk
