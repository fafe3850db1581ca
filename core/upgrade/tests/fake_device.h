// SPDX-License-Identifier: MIT
#pragma once
// The device end of an upload for tests: reads the upgrade command and the package and answers
// as its script says, recording what arrived.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "core/platform/socket_io.h"
#include "core/platform/socket_options.h"
#include "core/platform/wait.h"
#include "core/upgrade/upgrade_command.h"

namespace vorlisk::testing {

struct DeviceScript {
    bool answer_command = true;
    std::string first_reply = "READY\n";
    std::string final_reply = "@0@";
    bool close_instead_of_final_reply = false;
    bool reset_after_first_reply = false;  // closes with a reset, mid-transfer
    std::function<void()> on_command;      // runs once the command has arrived
    // A slow device takes at most `read_size` bytes per read and pauses `read_pause` after
    // each; give its listener a small receive buffer, so that what the system acknowledges
    // tracks what the device has taken.
    size_t read_size = 65536;
    std::chrono::milliseconds read_pause{0};
    // A stalled device stops reading once this many package bytes arrived, and holds the
    // connection until the tool closes it.
    std::optional<size_t> stall_after;
    bool reset_at_stall = false;  // closes with a reset there instead
};

class FakeDevice {
  public:
    explicit FakeDevice(DeviceScript script) : script_(std::move(script)) {}

    void Serve(SocketHandle connection) {
        std::string received;
        const size_t end = ReadUntil(connection, received, "END\n");
        if (end == std::string::npos)
            return;
        Record([&] { command_ = received.substr(0, end); });
        if (script_.on_command)
            script_.on_command();
        if (!script_.answer_command) {
            DrainUntilClosed(connection);
            return;
        }
        SendText(connection, script_.first_reply);
        if (script_.reset_after_first_reply) {
            Reset(connection);
            return;
        }
        std::string package = received.substr(end);
        const size_t size = AnnouncedSize();
        const size_t stop_at = std::min(size, script_.stall_after.value_or(size));
        while (package.size() < stop_at && ReadSome(connection, package, script_.read_size)) {
            if (script_.read_pause.count() > 0)
                std::this_thread::sleep_for(script_.read_pause);  // the device's own pace
        }
        Record([&] { package_ = package; });
        if (package.size() < size && script_.reset_at_stall) {
            Reset(connection);
            return;
        }
        if (package.size() < size) {
            WaitForRelease();
            return;
        }
        if (script_.close_instead_of_final_reply)
            return;
        SendText(connection, script_.final_reply);
    }

    std::string Command() {
        std::lock_guard lock(mutex_);
        return command_;
    }
    std::string Package() {
        std::lock_guard lock(mutex_);
        return package_;
    }
    // Ends the hold of a stalled device.
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        release_.notify_all();
    }

  private:
    static constexpr auto kPatience = std::chrono::seconds(10);

    template <typename Change>
    void Record(Change change) {
        std::lock_guard lock(mutex_);
        change();
    }

    void WaitForRelease() {
        std::unique_lock lock(mutex_);
        release_.wait_for(lock, kPatience, [this] { return released_; });
    }

    size_t AnnouncedSize() {
        std::lock_guard lock(mutex_);
        return static_cast<size_t>(ParseCompletionCode(command_).value_or(0));
    }

    static bool ReadSome(SocketHandle connection, std::string& into, size_t most = 65536) {
        if (WaitReadable(connection, kPatience) != WaitResult::kReady)
            return false;
        char buffer[65536];
        const IoResult got = Receive(connection, buffer, std::min(most, sizeof buffer));
        if (got.status != IoStatus::kDone || got.bytes == 0)
            return false;
        into.append(buffer, got.bytes);
        return true;
    }

    // Index just past `marker`, or npos when the peer stops first.
    static size_t ReadUntil(SocketHandle connection, std::string& into, const std::string& marker) {
        for (;;) {
            size_t at = into.find(marker);
            if (at != std::string::npos)
                return at + marker.size();
            if (!ReadSome(connection, into))
                return std::string::npos;
        }
    }

    // The close that follows is a reset.
    static void Reset(SocketHandle connection) { SetResetOnClose(connection); }

    static void DrainUntilClosed(SocketHandle connection) {
        std::string ignored;
        while (ReadSome(connection, ignored)) ignored.clear();
    }

    static void SendText(SocketHandle connection, const std::string& text) {
        Send(connection, text.data(), text.size());
    }

    DeviceScript script_;
    std::mutex mutex_;
    std::string command_;
    std::string package_;
    bool released_ = false;
    std::condition_variable release_;
};

}  // namespace vorlisk::testing
