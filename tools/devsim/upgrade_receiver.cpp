// SPDX-License-Identifier: MIT
// The simulated device's upgrade receiver.
// Fault modes (upgrade_fault): "silent" (never answers the command), "close" (closes instead
// of the final reply), "no_at" (a final reply without any '@'), "reject" (answers "@1@" to a
// whole package), "drop" (resets the connection after the package's first bytes), "slow" (a slow
// receiver with a small receive buffer). upgrade_rate sets the pace of a slow link, whose every
// read is logged with the count so far; upgrade_code the completion code a whole package is
// answered with (default 0).
#include "tools/devsim/upgrade_receiver.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

#include "core/platform/socket_io.h"
#include "core/platform/socket_options.h"
#include "core/platform/wait.h"
#include "tools/devsim/crc32.h"
#include "tools/devsim/event_log.h"

namespace vorlisk::devsim {
namespace {

using std::chrono::milliseconds;

// Longer than the tool's 20 s waits, so a fault is seen as the device's, not devsim's.
constexpr milliseconds kPatience(30000);
// A transfer that stalls this long is short; the tool still waits for the final reply.
constexpr milliseconds kIdleLimit(5000);
constexpr size_t kLargestCommand = 256;
constexpr std::string_view kCommandEnd = "END\n";
constexpr std::string_view kFirstReply = "READY\n";

// How a receiver takes the package: at most `read` bytes per read, at most `bytes_per_second`
// (0: as fast as it can), and a receive buffer small enough (when set) that what it
// acknowledges tracks what it has read.
struct Pace {
    size_t read = 256 * 1024;
    uint64_t bytes_per_second = 0;
    int receive_buffer = 0;  // 0: the listener's
    bool log_reads = false;
};

constexpr uint64_t kSlowBytesPerSecond = 128000;  // 1280 bytes every 10 ms
// A slow link reads about this often a second, a chunk of the tool's at the least.
constexpr uint64_t kRateReadsPerSecond = 32;
constexpr uint64_t kRateSmallestRead = 1280;
constexpr uint64_t kRateLargestRead = 16 * 1024;

Pace PaceOf(const SimDevice& device) {
    if (device.upgrade_fault == "slow")
        return {1280, kSlowBytesPerSecond, 4096};
    if (device.upgrade_rate_kib > 0) {
        const uint64_t rate = device.upgrade_rate_kib * 1024ull;
        const uint64_t read =
            std::clamp(rate / kRateReadsPerSecond, kRateSmallestRead, kRateLargestRead);
        return {static_cast<size_t>(read), rate, 0, true};
    }
    return {};
}

// Holds a rate by waiting until the time the bytes taken so far are due, measured from the
// start: a pause per read rounded to whole milliseconds would let the rate run far above it.
class RateKeeper {
  public:
    explicit RateKeeper(uint64_t bytes_per_second)
        : bytes_per_second_(bytes_per_second), start_(std::chrono::steady_clock::now()) {}
    void Took(uint64_t total_bytes) {
        if (bytes_per_second_ == 0)
            return;
        const auto due = std::chrono::microseconds(total_bytes * 1000000 / bytes_per_second_);
        std::this_thread::sleep_until(start_ + due);  // the device's own pace
    }

  private:
    uint64_t bytes_per_second_;
    std::chrono::steady_clock::time_point start_;
};

// "CMD:UPGRADE MCTP/1.0 CS\n@<size>@\nEND\n": only the size between the '@' is needed.
std::optional<uint64_t> ParseSize(std::string_view command) {
    const size_t first = command.find('@');
    const size_t second = command.find('@', first + 1);
    if (first == std::string_view::npos || second == std::string_view::npos)
        return std::nullopt;
    const std::string_view digits = command.substr(first + 1, second - first - 1);
    if (digits.empty() || digits.size() > 10)
        return std::nullopt;
    uint64_t size = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        size = size * 10 + static_cast<uint64_t>(c - '0');
    }
    return size;
}

bool ReadMore(SocketHandle connection, std::string& into, milliseconds patience) {
    if (WaitReadable(connection, patience) != WaitResult::kReady)
        return false;
    char buffer[1024];
    const IoResult got = Receive(connection, buffer, sizeof buffer);
    if (got.status != IoStatus::kDone || got.bytes == 0)
        return false;
    into.append(buffer, got.bytes);
    return true;
}

std::optional<UpgradeCommand> ReadCommand(SocketHandle connection, std::string received) {
    while (received.find(kCommandEnd) == std::string::npos) {
        if (received.size() > kLargestCommand || !ReadMore(connection, received, kIdleLimit))
            return std::nullopt;
    }
    return ParseUpgradeCommand(received);
}

void SendText(SocketHandle connection, std::string_view text) {
    Send(connection, text.data(), text.size());
}

// Reads and drops whatever comes until the tool closes the connection.
void HoldUntilClosed(SocketHandle connection) {
    std::string ignored;
    while (ReadMore(connection, ignored, kPatience)) ignored.clear();
}

struct Transfer {
    uint64_t received = 0;
    uint32_t crc = 0;
};

// Takes the package's bytes until `limit` arrived, the tool closes or the transfer stalls.
// `origin` starts the line of each logged read.
Transfer ReceivePackage(SocketHandle connection, const UpgradeCommand& command, uint64_t limit,
                        const Pace& pace, const std::string& origin) {
    Transfer transfer;
    auto take = [&](const char* data, size_t size) {
        size = static_cast<size_t>(std::min<uint64_t>(size, limit - transfer.received));
        transfer.crc = UpdateCrc32(transfer.crc, data, size);
        transfer.received += size;
    };
    take(command.early_package_bytes.data(), command.early_package_bytes.size());
    if (pace.receive_buffer > 0)
        SetReceiveBufferRaw(connection, pace.receive_buffer);
    std::unique_ptr<char[]> buffer(new char[pace.read]);
    RateKeeper rate(pace.bytes_per_second);
    while (transfer.received < limit) {
        if (WaitReadable(connection, kIdleLimit) != WaitResult::kReady)
            break;
        const IoResult got = Receive(connection, buffer.get(), pace.read);
        if (got.status != IoStatus::kDone || got.bytes == 0)
            break;
        take(buffer.get(), got.bytes);
        if (pace.log_reads)
            LogLine(origin + " receiving=" + std::to_string(transfer.received));
        rate.Took(transfer.received);
    }
    return transfer;
}

std::string Hex(uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

}  // namespace

std::optional<UpgradeCommand> ParseUpgradeCommand(std::string_view received) {
    size_t end = received.find(kCommandEnd);
    if (end == std::string_view::npos)
        return std::nullopt;
    end += kCommandEnd.size();
    auto size = ParseSize(received.substr(0, end));
    if (!size)
        return std::nullopt;
    return UpgradeCommand{*size, std::string(received.substr(end))};
}

void ServeUpgrade(SocketHandle connection, std::string first_bytes, const SimDevice& device) {
    const std::string& fault = device.upgrade_fault;
    const std::string origin = "upgrade ip=" + device.ip;
    auto command = ReadCommand(connection, std::move(first_bytes));
    if (!command) {
        LogLine(origin + " refused=malformed-command");
        return;
    }
    const std::string size_text = " size=" + std::to_string(command->size);
    if (fault == "silent") {
        LogLine(origin + size_text + " fault=silent");
        HoldUntilClosed(connection);
        return;
    }
    SendText(connection, kFirstReply);

    // "drop" breaks the connection after the first bytes, while the tool is still sending.
    const uint64_t limit = fault == "drop" ? std::min<uint64_t>(command->size, 1) : command->size;
    const Transfer transfer = ReceivePackage(connection, *command, limit, PaceOf(device), origin);
    const bool complete = transfer.received == command->size;
    std::string line = origin + size_text + " received=" + std::to_string(transfer.received) +
                       " crc32=" + Hex(transfer.crc);
    if (fault == "drop") {
        SetResetOnClose(connection);
        LogLine(line + " fault=drop");
        return;
    }
    if (fault == "close") {
        LogLine(line + " fault=close");
        return;
    }
    if (fault == "no_at") {
        LogLine(line + " fault=no_at");
        SendText(connection, "upgrade finished\n");
        return;
    }
    // "reject" plays a device that finds the package broken; upgrade_code one that answers a
    // code of its own to a whole package.
    const bool accepted = complete && fault != "reject";
    const std::string code = accepted ? std::to_string(device.upgrade_code) : "1";
    LogLine(line + (fault.empty() ? "" : " fault=" + fault) + " result=" + code);
    SendText(connection, "@" + code + "@\n");
}

}  // namespace vorlisk::devsim
