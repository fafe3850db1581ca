// SPDX-License-Identifier: MIT
#include "core/platform/small_file.h"

#include <windows.h>

#include <cstdint>

#include "core/platform/text_codec.h"

namespace vorlisk {
namespace {

// Checks and reads disk files up to a byte limit set by the caller. Both entry points open the
// path, keep the handle in a FileHandle that closes it on every return, and pass that handle to
// Judge, so the verdict concerns the opened file even if the path is renamed or replaced
// meanwhile. The check asks only for attribute access and the read for the contents too, so a file
// can pass the first and still be refused by the second.
class FileHandle {
  public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (handle_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle_);
    }
    HANDLE Get() const { return handle_; }

  private:
    HANDLE handle_;
};

SmallFileStatus FromError(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
               ? SmallFileStatus::kMissing
               : SmallFileStatus::kUnreadable;
}

// Backup semantics let a directory open too, so that it is refused as one.
HANDLE Open(const std::string& path, DWORD access) {
    return ::CreateFileW(FromUtf8(path).c_str(), access,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The kind is tested before the size, because pipes and consoles have no meaningful file size to
// compare.
SmallFileStatus Judge(HANDLE file, size_t max_bytes) {
    if (::GetFileType(file) != FILE_TYPE_DISK)
        return SmallFileStatus::kNotRegular;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file, &info))
        return SmallFileStatus::kUnreadable;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return SmallFileStatus::kNotRegular;
    // The cast must come before the shift: shifting a 32-bit DWORD by 32 is undefined. High 1 and
    // low 5 give 4294967301.
    const uint64_t size = static_cast<uint64_t>(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
    return size > max_bytes ? SmallFileStatus::kTooLarge : SmallFileStatus::kOk;
}

}  // namespace

SmallFileStatus CheckSmallFile(const std::string& path, size_t max_bytes) {
    const FileHandle file(Open(path, FILE_READ_ATTRIBUTES));
    if (file.Get() == INVALID_HANDLE_VALUE)
        return FromError(::GetLastError());
    return Judge(file.Get(), max_bytes);
}

SmallFile ReadSmallFile(const std::string& path, size_t max_bytes) {
    const FileHandle file(Open(path, GENERIC_READ));
    if (file.Get() == INVALID_HANDLE_VALUE)
        return {FromError(::GetLastError()), {}};
    if (const SmallFileStatus status = Judge(file.Get(), max_bytes); status != SmallFileStatus::kOk)
        return {status, {}};
    // One byte over the limit tells a file that grew since the check.
    std::string bytes(max_bytes + 1, '\0');
    size_t taken = 0;
    // ReadFile may return less than asked, so reading goes on until end of file, a successful read
    // of 0 bytes, or a full buffer. With a limit of 10 the buffer holds 11: 10 bytes taken are
    // returned, 11 are refused.
    while (taken < bytes.size()) {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(bytes.size() - taken);
        if (!::ReadFile(file.Get(), bytes.data() + taken, want, &got, nullptr))
            return {SmallFileStatus::kUnreadable, {}};
        if (got == 0)
            break;
        taken += got;
    }
    if (taken > max_bytes)
        return {SmallFileStatus::kTooLarge, {}};
    bytes.resize(taken);
    return {SmallFileStatus::kOk, std::move(bytes)};
}

}  // namespace vorlisk
