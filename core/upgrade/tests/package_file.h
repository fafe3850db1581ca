// SPDX-License-Identifier: MIT
#pragma once
// Package files for upload tests: in the test's temporary folder, removed afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace vorlisk::testing {

class PackageFile {
  public:
    explicit PackageFile(const std::string& content) : path_(NewPath()) {
        std::ofstream(path_, std::ios::binary) << content;
    }
    // A sparse file: the size without the disk space.
    static PackageFile Sparse(uintmax_t size) {
        PackageFile file("");
        std::error_code error;
        std::filesystem::resize_file(file.path_, size, error);
        if (error)
            ADD_FAILURE() << "resize_file: " << error.message();
        return file;
    }
    PackageFile(PackageFile&& other) noexcept : path_(std::move(other.path_)) {
        other.path_.clear();
    }
    ~PackageFile() {
        if (!path_.empty())
            std::remove(path_.c_str());
    }
    const std::string& Path() const { return path_; }

  private:
    static std::string NewPath() {
        // Test processes run side by side: a random part per process keeps their names apart.
        static const unsigned process_part = std::random_device()();
        static int counter = 0;
        return ::testing::TempDir() + "upload_test_" + std::to_string(process_part) + "_" +
               std::to_string(++counter) + ".package";
    }
    std::string path_;
};

inline std::string RandomBytes(size_t size) {
    std::mt19937 generator(static_cast<unsigned>(size));
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(generator());
    return bytes;
}

}  // namespace vorlisk::testing
