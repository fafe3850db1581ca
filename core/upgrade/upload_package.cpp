#include "core/upgrade/upload_package.h"

#include <fcntl.h>
#include <netdb.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>

#include "core/platform/trace.h"
#include "core/platform/unique_fd.h"
#include "core/upgrade/tcp_stream.h"
#include "core/upgrade/upgrade_command.h"

namespace vorlisk {
namespace {

constexpr int kLargestReceive = 1024;
constexpr size_t kReceiveBufferSize = 1320;
// The file is read, and handed to the system, in blocks of many chunks.
constexpr size_t kChunksPerBlock = 256;
constexpr size_t kReadBlockSize = kUploadChunkSize * kChunksPerBlock;

struct AddressListDeleter {
    void operator()(addrinfo* list) const { ::freeaddrinfo(list); }
};
using AddressList = std::unique_ptr<addrinfo, AddressListDeleter>;

AddressList Resolve(const std::string& host, int port) {
    // The resolver here would take 70000 as port 4464: a port no device can have resolves to
    // nothing.
    if (port < 0 || port > 65535)
        return nullptr;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list) != 0)
        return nullptr;
    return AddressList(list);
}

struct Package {
    UniqueFd file;
    int64_t size = 0;
};

// 0 when the package is ready to send, else the result code.
int OpenPackage(const std::string& path, Package& package) {
    package.file.Reset(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (!package.file.Valid() || ::fstat(package.file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return kUploadCannotOpen;
    package.size = info.st_size;
    if (package.size == 0)
        return kUploadEmptyPackage;
    if (package.size > kLargestPackage)
        return kUploadPackageTooLarge;
    return 0;
}

ssize_t ReadBlock(int fd, char* buffer, size_t capacity) {
    for (;;) {
        ssize_t n = ::read(fd, buffer, capacity);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

// Streams the file from its start; a read failure ends it like the end of the file. A block of
// chunks goes to the system in one call: one call per 1280 bytes would cost most of the speed.
int SendPackage(CTcpStream& stream, const Package& package, const UploadControl& control) {
    std::unique_ptr<char[]> block(new char[kReadBlockSize]);
    std::array<iovec, kChunksPerBlock> chunks;
    UploadProgress progress;
    progress.package_size = static_cast<uint64_t>(package.size);
    for (;;) {
        if (stream.Cancelled())
            return kUploadCancelled;
        const ssize_t read = ReadBlock(package.file.Get(), block.get(), kReadBlockSize);
        if (read <= 0)
            return 0;
        const auto size = static_cast<size_t>(read);
        size_t count = 0;
        for (size_t offset = 0; offset < size; offset += kUploadChunkSize)
            chunks[count++] = {block.get() + offset, std::min(kUploadChunkSize, size - offset)};
        if (!stream.SendChunks(chunks.data(), count))
            return stream.Cancelled() ? kUploadCancelled : kUploadSendFailed;
        for (size_t offset = 0; offset < size; offset += kUploadChunkSize) {
            // A cancel ends the upload at once; the abort drops what the system still holds.
            if (stream.Cancelled())
                return kUploadCancelled;
            progress.bytes_sent += std::min(kUploadChunkSize, size - offset);
            progress.percent = static_cast<int>(progress.bytes_sent * 100 / progress.package_size);
            if (control.on_progress)
                control.on_progress(progress);
        }
    }
}

int ReadCompletionCode(CTcpStream& stream) {
    std::array<char, kReceiveBufferSize> reply{};
    int count = 0;
    if (!stream.Receive(reply.data(), kLargestReceive, count) || count < 1)
        return stream.Cancelled() ? kUploadCancelled : kUploadNoCompletionCode;
    return ParseCompletionCode(std::string_view(reply.data(), static_cast<size_t>(count)))
        .value_or(kUploadNoCompletionCode);
}

// The exchange on a connected stream: command, first reply, package, final reply.
int Converse(CTcpStream& stream, const Package& package, const UploadControl& control) {
    // A failed command send shows as the missing first reply.
    const std::string command = FormatUpgradeCommand(static_cast<uint32_t>(package.size));
    stream.Send(command.data(), static_cast<int>(command.size()));
    std::array<char, kReceiveBufferSize> first_reply{};
    int count = 0;
    if (!stream.Receive(first_reply.data(), kLargestReceive, count) || count < 1)
        return stream.Cancelled() ? kUploadCancelled : kUploadNoFirstReply;
    if (int code = SendPackage(stream, package, control); code != 0)
        return code;
    // The wait for the completion code starts once the device has taken the last byte.
    const auto package_size = static_cast<uint64_t>(package.size);
    const auto report_taken = [&](uint64_t taken) {
        if (control.on_taken)
            control.on_taken(taken - std::min<uint64_t>(taken, command.size()), package_size);
    };
    if (!stream.WaitUntilTaken(report_taken))
        return stream.Cancelled() ? kUploadCancelled : kUploadSendFailed;
    return ReadCompletionCode(stream);
}

int Exchange(const std::string& host, int port, const Package& package,
             const UploadControl& control) {
    AddressList addresses = Resolve(host, port);
    if (!addresses)
        return kUploadCannotResolve;
    const addrinfo& target = *addresses;
    CTcpStream stream(control.cancelled);
    if (!stream.Create(target.ai_family, control.timeout_ms, control.timeout_ms,
                       control.timeout_ms))
        return kUploadCannotCreateSocket;
    if (!stream.Connect(target.ai_addr, target.ai_addrlen))
        return stream.Cancelled() ? kUploadCancelled : kUploadCannotConnect;
    const int code = Converse(stream, package, control);
    // A cancelled upload stops at once: bytes still queued must not drain to the device.
    if (code == kUploadCancelled)
        stream.Abort();
    return code;
}

}  // namespace

int UploadPackage(const std::string& host, int port, const std::string& package_path,
                  const UploadControl& control) {
    Package package;
    int code = OpenPackage(package_path, package);
    if (code == 0)
        code = Exchange(host, port, package, control);
    Trace("upload to " + host + ":" + std::to_string(port) + " ended with " + std::to_string(code));
    return code;
}

}  // namespace vorlisk
