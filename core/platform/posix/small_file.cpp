// SPDX-License-Identifier: MIT
#include "core/platform/small_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace vorlisk {
namespace {

SmallFileStatus Judge(const struct stat& info, size_t max_bytes) {
    if (!S_ISREG(info.st_mode))
        return SmallFileStatus::kNotRegular;
    if (static_cast<uintmax_t>(info.st_size) > max_bytes)
        return SmallFileStatus::kTooLarge;
    return SmallFileStatus::kOk;
}

SmallFileStatus FromErrno(int error) {
    return error == ENOENT || error == ENOTDIR ? SmallFileStatus::kMissing
                                               : SmallFileStatus::kUnreadable;
}

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int Get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

SmallFileStatus CheckSmallFile(const std::string& path, size_t max_bytes) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return FromErrno(errno);
    return Judge(info, max_bytes);
}

SmallFile ReadSmallFile(const std::string& path, size_t max_bytes) {
    // The path is looked at before it is opened: opening a device can have effects of its own.
    if (const SmallFileStatus status = CheckSmallFile(path, max_bytes);
        status != SmallFileStatus::kOk)
        return {status, {}};
    // Without O_NONBLOCK, a FIFO put in the file's place meanwhile would wait for a writer.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.Get() < 0)
        return {FromErrno(errno), {}};
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0)
        return {SmallFileStatus::kUnreadable, {}};
    if (const SmallFileStatus status = Judge(info, max_bytes); status != SmallFileStatus::kOk)
        return {status, {}};
    // One byte over the limit tells a file that grew since the check.
    std::string bytes(max_bytes + 1, '\0');
    size_t taken = 0;
    while (taken < bytes.size()) {
        const ssize_t got = ::read(file.Get(), bytes.data() + taken, bytes.size() - taken);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return {SmallFileStatus::kUnreadable, {}};
        }
        taken += static_cast<size_t>(got);
    }
    if (taken > max_bytes)
        return {SmallFileStatus::kTooLarge, {}};
    bytes.resize(taken);
    return {SmallFileStatus::kOk, std::move(bytes)};
}

}  // namespace vorlisk
