// SPDX-License-Identifier: MIT
#pragma once
// A small file read whole, such as the client's config.ini: only a regular file (or a link to
// one) of a bounded size is read, so a directory, FIFO or device can neither hang nor abort
// its reader.
#include <cstddef>
#include <string>

namespace vorlisk {

enum class SmallFileStatus { kOk, kMissing, kNotRegular, kTooLarge, kUnreadable };

struct SmallFile {
    SmallFileStatus status = SmallFileStatus::kMissing;
    std::string bytes;  // the whole file when kOk
};

// Whether the file at `path` (UTF-8) may be read, for readers that open it themselves.
SmallFileStatus CheckSmallFile(const std::string& path, size_t max_bytes);

// The file at `path` when it is a regular file of at most `max_bytes`; the kind and size are
// checked again on the opened file, so a file swapped in between is not read either.
SmallFile ReadSmallFile(const std::string& path, size_t max_bytes);

// "is not a regular file …", "is larger than the size allowed", … for a trace line.
const char* DescribeSmallFileStatus(SmallFileStatus status);

}  // namespace vorlisk
