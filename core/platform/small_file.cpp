// SPDX-License-Identifier: MIT
#include "core/platform/small_file.h"

namespace vorlisk {

const char* DescribeSmallFileStatus(SmallFileStatus status) {
    switch (status) {
        case SmallFileStatus::kOk:
            return "can be read";
        case SmallFileStatus::kMissing:
            return "does not exist";
        case SmallFileStatus::kNotRegular:
            return "is not a regular file (a directory, FIFO, device or socket)";
        case SmallFileStatus::kTooLarge:
            return "is larger than the size allowed";
        case SmallFileStatus::kUnreadable:
            return "cannot be read";
    }
    return "cannot be read";
}

}  // namespace vorlisk
