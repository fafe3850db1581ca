// SPDX-License-Identifier: MIT
#include "core/upgrade/upload_package.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "core/common/trace.h"
#include "core/platform/name_lookup.h"
#include "core/upgrade/tcp_stream.h"
#include "core/upgrade/upgrade_command.h"

namespace vorlisk {
namespace {

constexpr int kLargestReceive = 1024;
constexpr size_t kReceiveBufferSize = 1320;
// The file is read, and handed to the system, in blocks of many chunks.
constexpr size_t kChunksPerBlock = 256;
constexpr size_t kReadBlockSize = kUploadChunkSize * kChunksPerBlock;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

struct Package {
    std::unique_ptr<std::FILE, FileCloser> file;
    int64_t size = 0;
};

// 0 when the package is ready to send, else the result code.
int OpenPackage(const std::string& path, Package& package) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return kUploadCannotOpen;
    package.file.reset(std::fopen(path.c_str(), "rb"));
    const auto size = std::filesystem::file_size(path, error);
    if (!package.file || error)
        return kUploadCannotOpen;
    package.size = static_cast<int64_t>(size);
    if (package.size == 0)
        return kUploadEmptyPackage;
    if (package.size > kLargestPackage)
        return kUploadPackageTooLarge;
    return 0;
}

// Streams the announced size from the file's start. A block of chunks goes to the system in
// one call: one call per 1280 bytes would cost most of the speed. A file that ends early, fails
// to read or goes on past the size ends the upload: the device must not complete a package
// that is not the one announced.
int SendPackage(CTcpStream& stream, const Package& package) {
    std::unique_ptr<char[]> block(new char[kReadBlockSize]);
    std::array<SendBuffer, kChunksPerBlock> chunks;
    std::FILE* file = package.file.get();
    for (auto left = static_cast<uint64_t>(package.size); left > 0;) {
        if (stream.Cancelled())
            return kUploadCancelled;
        const auto size = static_cast<size_t>(std::min<uint64_t>(kReadBlockSize, left));
        if (std::fread(block.get(), 1, size, file) != size)
            return kUploadPackageChanged;
        left -= size;
        if (left == 0 && (std::fgetc(file) != EOF || std::ferror(file)))
            return kUploadPackageChanged;
        size_t count = 0;
        for (size_t offset = 0; offset < size; offset += kUploadChunkSize)
            chunks[count++] = {block.get() + offset, std::min(kUploadChunkSize, size - offset)};
        if (!stream.SendChunks(chunks.data(), count))
            return stream.Cancelled() ? kUploadCancelled : kUploadSendFailed;
    }
    // A cancel ends the upload at once; the abort drops what the system still holds.
    return stream.Cancelled() ? kUploadCancelled : 0;
}

// Tells `control` each new count of package bytes the device took: the stream's count without
// the command's bytes, which go first.
void FollowProgress(CTcpStream& stream, size_t command_size, uint64_t package_size,
                    const UploadControl& control) {
    if (!control.on_progress)
        return;
    stream.OnProgress([&control, command_size, package_size, shown = std::optional<uint64_t>()](
                          uint64_t taken, bool as_sent) mutable {
        const uint64_t bytes =
            std::min(taken - std::min<uint64_t>(taken, command_size), package_size);
        if (shown == bytes)
            return;
        shown = bytes;
        control.on_progress({.bytes = bytes,
                             .package_size = package_size,
                             .percent = static_cast<int>(bytes * 100 / package_size),
                             .as_sent = as_sent});
    });
}

// The tool's own outcome for a wait that failed: the operator's cancel, or `otherwise`.
UploadResult Failed(const CTcpStream& stream, int otherwise) {
    return UploadResult::Tool(stream.Cancelled() ? kUploadCancelled : otherwise);
}

UploadResult ReadCompletionCode(CTcpStream& stream) {
    std::array<char, kReceiveBufferSize> reply{};
    int count = 0;
    if (!stream.Receive(reply.data(), kLargestReceive, count) || count < 1)
        return Failed(stream, kUploadNoCompletionCode);
    const auto code =
        ParseCompletionCode(std::string_view(reply.data(), static_cast<size_t>(count)));
    return code ? UploadResult::Device(*code) : UploadResult::Tool(kUploadNoCompletionCode);
}

// The exchange on a connected stream: command, first reply, package, final reply.
UploadResult Converse(CTcpStream& stream, const Package& package, const UploadControl& control) {
    const std::string command = FormatUpgradeCommand(static_cast<uint32_t>(package.size));
    FollowProgress(stream, command.size(), static_cast<uint64_t>(package.size), control);
    // A failed command send shows as the missing first reply.
    stream.Send(command.data(), static_cast<int>(command.size()));
    std::array<char, kReceiveBufferSize> first_reply{};
    int count = 0;
    if (!stream.Receive(first_reply.data(), kLargestReceive, count) || count < 1)
        return Failed(stream, kUploadNoFirstReply);
    if (int code = SendPackage(stream, package); code != 0)
        return UploadResult::Tool(code);
    // The wait for the completion code starts once the device has taken the last byte.
    if (!stream.WaitUntilTaken())
        return Failed(stream, kUploadSendFailed);
    return ReadCompletionCode(stream);
}

UploadResult Exchange(const std::string& host, int port, const Package& package,
                      const UploadControl& control) {
    const std::optional<SocketAddress> target = ResolveStreamAddress(host, port);
    if (!target)
        return UploadResult::Tool(kUploadCannotResolve);
    CTcpStream stream(control.cancelled);
    if (!stream.Create(target->family, control.timeout_ms, control.timeout_ms, control.timeout_ms))
        return UploadResult::Tool(kUploadCannotCreateSocket);
    if (!stream.Connect(*target))
        return Failed(stream, kUploadCannotConnect);
    const UploadResult result = Converse(stream, package, control);
    // A cancelled upload stops at once, and one of a changed file never completes: bytes still
    // queued must not drain to the device.
    if (result.Cancelled() || result == UploadResult::Tool(kUploadPackageChanged))
        stream.Abort();
    return result;
}

}  // namespace

UploadResult UploadPackage(const std::string& host, int port, const std::string& package_path,
                           const UploadControl& control) {
    Package package;
    const int open_failure = OpenPackage(package_path, package);
    const UploadResult result = open_failure != 0 ? UploadResult::Tool(open_failure)
                                                  : Exchange(host, port, package, control);
    Trace("upload to " + host + ":" + std::to_string(port) + " ended with " +
          (result.FromDevice() ? "device code " : "") + std::to_string(result.code));
    return result;
}

int PackageProblem(const std::string& package_path) {
    Package package;
    return OpenPackage(package_path, package);
}

}  // namespace vorlisk
