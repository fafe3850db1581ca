// SPDX-License-Identifier: MIT
#include "core/upgrade/upload_package.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <vector>

#include "core/platform/socket_io.h"
#include "core/platform/socket_options.h"
#include "core/platform/wait.h"
#include "core/upgrade/tests/fake_device.h"
#include "core/upgrade/tests/loopback_peer.h"
#include "core/upgrade/tests/package_file.h"
#include "core/upgrade/upgrade_command.h"

namespace vorlisk {
namespace {

using testing::DeviceScript;
using testing::FakeDevice;
using testing::LoopbackPeer;
using testing::PackageFile;
using testing::RandomBytes;

using std::chrono::milliseconds;

// A fake device behind a loopback listener.
struct DeviceFixture {
    // The handler captures this, so a fixture must stay where it was built. Members are destroyed
    // in reverse order: peer joins its thread first, while device still exists for a Serve call in
    // progress.
    explicit DeviceFixture(DeviceScript script = {})
        : device(std::move(script)), peer([this](SocketHandle c) { device.Serve(c); }) {}
    // Runs before the members are destroyed, so the device is told to let go before peer waits for
    // the thread that serves it.
    ~DeviceFixture() { device.Release(); }
    // Accepted connections inherit it: the system acknowledges little beyond what the device
    // has read.
    void SmallReceiveBuffer() { SetReceiveBufferRaw(peer.Listener(), kSlowDeviceBuffer); }
    static constexpr int kSlowDeviceBuffer = 8 * 1024;
    UploadResult Upload(const PackageFile& file, const UploadControl& control = {}) {
        return UploadPackage("127.0.0.1", peer.Port(), file.Path(), control);
    }
    FakeDevice device;
    LoopbackPeer peer;
};

DeviceScript SilentDevice() {
    DeviceScript script;
    script.answer_command = false;
    return script;
}

// A device on a slow link: it takes 4 KiB at a time at `kib_per_second`.
DeviceScript SlowDevice(int kib_per_second) {
    DeviceScript script;
    script.read_size = 4096;
    // The pause follows from the 4 KiB read: 4000 / 100 gives 40 ms at 100 KiB/s, and 4000 / 50
    // gives 80 ms. The rate must not be zero, and above 4000 the integer division leaves no pause.
    script.read_pause = milliseconds(4 * 1000 / kib_per_second);
    return script;
}

// True when nobody has connected to the listener.
bool Untouched(const LoopbackPeer& quiet) {
    // A client's connection completes in the listener's queue without being accepted and makes it
    // readable. This needs a peer with a null handler, because a serving thread would take the
    // connection out of the queue first.
    return WaitReadable(quiet.Listener(), std::chrono::milliseconds(100)) == WaitResult::kTimedOut;
}

TEST(UploadPackage, FileProblemsEndBeforeAnyTraffic) {
    LoopbackPeer quiet(nullptr);
    PackageFile empty("");
    struct Case {
        const char* what;
        std::string path;
        UploadResult code;
    };
    const Case cases[] = {
        {"missing file", ::testing::TempDir() + "no_such_package.PKG",
         UploadResult::Tool(kUploadCannotOpen)},
        {"a folder", ::testing::TempDir(), UploadResult::Tool(kUploadCannotOpen)},
        {"empty file", empty.Path(), UploadResult::Tool(kUploadEmptyPackage)},
    };
    // The cases share one listener, so a connection left behind by one case would also show up in
    // those after it.
    for (const Case& c : cases) {
        EXPECT_EQ(UploadPackage("127.0.0.1", quiet.Port(), c.path), c.code) << c.what;
        EXPECT_TRUE(Untouched(quiet)) << c.what;
    }
}

TEST(UploadPackage, RefusesPackagesOfTwoGibibytesBeforeAnyTraffic) {
    LoopbackPeer quiet(nullptr);
    // 1 << 31 is 2147483648, one more than a signed 32-bit integer can hold.
    PackageFile huge = PackageFile::Sparse(uintmax_t{1} << 31);
    EXPECT_EQ(UploadPackage("127.0.0.1", quiet.Port(), huge.Path()),
              UploadResult::Tool(kUploadPackageTooLarge));
    EXPECT_TRUE(Untouched(quiet));
}

TEST(UploadPackage, SendsTheCommandThenThePackageIntact) {
    DeviceFixture fixture;
    const std::string content = RandomBytes(100000);
    PackageFile file(content);
    EXPECT_EQ(fixture.Upload(file), UploadResult::Device(kUploadSucceeded));
    EXPECT_EQ(fixture.device.Command(), FormatUpgradeCommand(100000));
    // Compared inside EXPECT_TRUE so that a mismatch does not print 100,000 random bytes.
    EXPECT_TRUE(fixture.device.Package() == content);
}

TEST(UploadPackage, ReportsWhatTheDeviceTookUpToTheWholePackage) {
    for (size_t size : {size_t{1}, size_t{1280}, size_t{1281}, size_t{2560}, size_t{3} << 20}) {
        DeviceFixture fixture;
        PackageFile file(RandomBytes(size));
        std::vector<UploadProgress> shown;
        UploadControl control;
        control.on_progress = [&](const UploadProgress& p) { shown.push_back(p); };
        EXPECT_EQ(fixture.Upload(file, control), UploadResult::Device(kUploadSucceeded)) << size;
        ASSERT_FALSE(shown.empty()) << size;
        for (size_t i = 0; i < shown.size(); ++i) {
            const UploadProgress& p = shown[i];
            EXPECT_EQ(p.package_size, size);
            EXPECT_EQ(p.percent, static_cast<int>(p.bytes * 100 / size)) << size;
            EXPECT_EQ(p.as_sent, shown.front().as_sent) << size;
            // Each report a new count; only the last one has every byte with the device.
            if (i > 0) {
                EXPECT_GT(p.bytes, shown[i - 1].bytes) << size;
            }
            EXPECT_EQ(p.Finishing(), i + 1 == shown.size()) << size;
        }
        EXPECT_EQ(shown.back().bytes, size);
        EXPECT_EQ(fixture.device.Package().size(), size);
    }
}

TEST(UploadPackage, TakesTheCompletionCodeFromTheFinalReply) {
    struct Case {
        std::string final_reply;
        UploadResult code;
    };
    const Case cases[] = {
        {"@0@", UploadResult::Device(0)},
        {"@1@", UploadResult::Device(1)},
        {"upgrade done", UploadResult::Tool(kUploadNoCompletionCode)},
        {"@0", UploadResult::Tool(kUploadNoCompletionCode)},
        // A code must be a number: no digits between the signs is no code, not success.
        {"@@", UploadResult::Tool(kUploadNoCompletionCode)},
        {"@ERROR@", UploadResult::Tool(kUploadNoCompletionCode)},
        {"done @ @\n", UploadResult::Tool(kUploadNoCompletionCode)},
        {"@00@", UploadResult::Device(0)},
        {"RESULT:@17@\n", UploadResult::Device(17)},
        // The tool's own numbers stay the device's when it answers them.
        {"@206@", UploadResult::Device(kUploadCancelled)},
        {"@400@", UploadResult::Device(kUploadNoCompletionCode)},
    };
    PackageFile file(RandomBytes(3000));
    for (const Case& c : cases) {
        DeviceScript script;
        script.final_reply = c.final_reply;
        DeviceFixture fixture(script);
        EXPECT_EQ(fixture.Upload(file), c.code) << c.final_reply;
    }
}

TEST(UploadPackage, DeviceFaultsGiveTheirCodes) {
    struct Case {
        const char* what;
        DeviceScript script;
        UploadResult code;
    };
    Case cases[] = {
        {"closes instead of the final reply", {}, UploadResult::Tool(kUploadNoCompletionCode)},
        {"never answers the command", SilentDevice(), UploadResult::Tool(kUploadNoFirstReply)},
        {"resets the connection during the transfer", {}, UploadResult::Tool(kUploadSendFailed)},
    };
    // The scripts are adjusted by position, so these indexes must follow the rows if the table is
    // reordered.
    cases[0].script.close_instead_of_final_reply = true;
    cases[2].script.reset_after_first_reply = true;
    // Large enough that the system cannot buffer it all, so the reset arrives while chunks are
    // still being sent.
    PackageFile file(RandomBytes(16 << 20));
    for (const Case& c : cases) {
        DeviceFixture fixture(c.script);
        UploadControl control;
        // Keeps the case of the silent device short; the other two end through a close or a reset.
        control.timeout_ms = 500;
        EXPECT_EQ(fixture.Upload(file, control), c.code) << c.what;
    }
}

TEST(UploadPackage, AnUnansweredCommandSendsNoPackage) {
    DeviceFixture fixture(SilentDevice());
    PackageFile file(RandomBytes(5000));
    UploadControl control;
    control.timeout_ms = 300;
    EXPECT_EQ(fixture.Upload(file, control), UploadResult::Tool(kUploadNoFirstReply));
    EXPECT_EQ(fixture.device.Package(), "");
}

TEST(UploadPackage, AddressAndConnectionFailures) {
    PackageFile file("x");
    testing::UnusedPort unused;
    EXPECT_EQ(UploadPackage("127.0.0.1", unused.Port(), file.Path()),
              UploadResult::Tool(kUploadCannotConnect));
    EXPECT_EQ(UploadPackage("127.0.0.1", 0, file.Path()), UploadResult::Tool(kUploadCannotConnect));
    // A service name that does not exist fails locally, without asking a name server.
    EXPECT_EQ(UploadPackage("127.0.0.1", -1, file.Path()),
              UploadResult::Tool(kUploadCannotResolve));
    // Cut to 16 bits, 70000 would become 4464 and the upload would try a port nobody asked for.
    EXPECT_EQ(UploadPackage("127.0.0.1", 70000, file.Path()),
              UploadResult::Tool(kUploadCannotResolve));  // no wrap
}

TEST(UploadPackageDeathTest, NoSocketGives202) {
    PackageFile file("x");
    auto upload_without_spare_descriptors = [&] {
        // dup returns the lowest free descriptor, which is released again at once. If that is 3,
        // the limit becomes 4: the package file gets 3 and the socket finds no number left.
        const int lowest_free = ::dup(0);
        ::close(lowest_free);
        // Room for the package file and nothing else.
        rlimit limit{static_cast<rlim_t>(lowest_free + 1), static_cast<rlim_t>(lowest_free + 1)};
        ::setrlimit(RLIMIT_NOFILE, &limit);
        const UploadResult result = UploadPackage("127.0.0.1", 80, file.Path());
        // Passes the code out as the exit status, which holds 202 because it is below 256. A
        // device result becomes 1 so that it cannot be mistaken for the expected code.
        std::_Exit(result.FromDevice() ? 1 : result.code);
    };
    // Runs the lambda in a child process, so the lowered descriptor limit does not reach the other
    // tests.
    EXPECT_EXIT(upload_without_spare_descriptors(), ::testing::ExitedWithCode(202), "");
}

TEST(UploadPackage, CancelDuringTheTransferStopsIt) {
    DeviceFixture fixture;
    const size_t size = 8 << 20;
    PackageFile file(RandomBytes(size));
    std::atomic<bool> cancel{false};
    UploadControl control;
    control.cancelled = [&] { return cancel.load(); };
    uint64_t last_shown = 0;
    control.on_progress = [&](const UploadProgress& p) {
        last_shown = p.bytes;
        if (p.bytes >= 64 * 1280)
            cancel.store(true);
    };
    EXPECT_EQ(fixture.Upload(file, control), UploadResult::Tool(kUploadCancelled));
    EXPECT_LT(last_shown, size);
}

TEST(UploadPackage, CancelWhileWaitingForTheDevice) {
    // Set on the device's thread and read by the upload, hence atomic. It is declared before the
    // fixture so that it outlives that thread.
    std::atomic<bool> cancel{false};
    DeviceScript script = SilentDevice();
    script.on_command = [&] { cancel.store(true); };
    DeviceFixture fixture(script);
    PackageFile file(RandomBytes(5000));
    UploadControl control;
    control.cancelled = [&] {
        return cancel.load();
    };  // the 20 s time-out stays: only the cancel can end it early
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(fixture.Upload(file, control), UploadResult::Tool(kUploadCancelled));
    // Below the 20 s time-out, so an upload that ignored the cancel would miss this bound.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
}

TEST(UploadPackage, CancelledBeforeTheStartConnectsNowhere) {
    // Nothing accepts or answers here, so an upload that overlooked the cancel could not finish
    // with a success.
    LoopbackPeer quiet(nullptr);
    PackageFile file("x");
    std::atomic<bool> cancel{true};
    UploadControl control;
    control.cancelled = [&] { return cancel.load(); };
    EXPECT_EQ(UploadPackage("127.0.0.1", quiet.Port(), file.Path(), control),
              UploadResult::Tool(kUploadCancelled));
}

}  // namespace
}  // namespace vorlisk

namespace vorlisk {
namespace {

// The send time-out and the wait for the final reply scaled down from 20 s to 1 s, with a
// package that takes the device several seconds to take.
constexpr int32_t kScaledTimeoutMs = 1000;
// Takes 64 reads of 4 KiB: about 5.1 s at 50 KiB/s and 2.6 s at 100 KiB/s. Both exceed the 1 s
// time-out, so a limit on the whole transfer, not on the time without progress, would fail the
// test.
constexpr size_t kSlowPackageSize = 256 * 1024;

TEST(UploadPackage, SteadySlowProgressNeverTimesOut) {
    const std::string content = RandomBytes(kSlowPackageSize);
    PackageFile file(content);
    for (int kib_per_second : {50, 100}) {
        DeviceFixture fixture(SlowDevice(kib_per_second));
        fixture.SmallReceiveBuffer();
        UploadControl control;
        control.timeout_ms = kScaledTimeoutMs;
        std::vector<uint64_t> taken;
        control.on_progress = [&](const UploadProgress& p) {
            EXPECT_EQ(p.package_size, kSlowPackageSize);
            taken.push_back(p.bytes);
        };
        EXPECT_EQ(fixture.Upload(file, control), UploadResult::Device(kUploadSucceeded))
            << kib_per_second << " KiB/s";
        EXPECT_TRUE(fixture.device.Package() == content) << kib_per_second << " KiB/s";
        // What the device took, as it took it, up to all of it.
        ASSERT_FALSE(taken.empty()) << kib_per_second << " KiB/s";
        EXPECT_TRUE(std::is_sorted(taken.begin(), taken.end())) << kib_per_second << " KiB/s";
        EXPECT_EQ(taken.back(), kSlowPackageSize) << kib_per_second << " KiB/s";
    }
}

TEST(UploadPackage, CancelWhileTheDeviceTakesTheRestStopsIt) {
    DeviceFixture fixture(SlowDevice(100));
    fixture.SmallReceiveBuffer();
    PackageFile file(RandomBytes(kSlowPackageSize));
    std::atomic<bool> cancel{false};
    UploadControl control;
    control.cancelled = [&] { return cancel.load(); };
    control.on_progress = [&](const UploadProgress& p) {
        if (p.bytes >= kSlowPackageSize / 2)
            cancel.store(true);
    };
    EXPECT_EQ(fixture.Upload(file, control), UploadResult::Tool(kUploadCancelled));
    EXPECT_LT(fixture.device.Package().size(), kSlowPackageSize);
}

TEST(UploadPackage, AResetIsASendFailureWhereverTheTransferIs) {
    // The small package fits what the system holds for the device, so the reset comes while
    // the device takes the rest; the large one does not, so it comes while sending.
    for (size_t size : {size_t{64} << 10, size_t{16} << 20}) {
        DeviceScript script = SlowDevice(100);
        // 16 KiB is below both package sizes, so the reset comes with bytes outstanding: after
        // four reads, or about 160 ms at this rate.
        script.stall_after = 16 * 1024;
        script.reset_at_stall = true;
        DeviceFixture fixture(script);
        fixture.SmallReceiveBuffer();
        PackageFile file(RandomBytes(size));
        UploadControl control;
        control.timeout_ms = kScaledTimeoutMs;
        EXPECT_EQ(fixture.Upload(file, control), UploadResult::Tool(kUploadSendFailed)) << size;
    }
}

TEST(UploadPackage, ADeviceThatStopsTakingBytesTimesOut) {
    DeviceScript script = SlowDevice(100);
    // The device takes a quarter of the 256 KiB and then stops with no reset scripted, so it is
    // the lack of progress for the scaled time-out that must end the upload. The result is a send
    // failure, not a missing completion code.
    script.stall_after = 64 * 1024;
    DeviceFixture fixture(script);
    fixture.SmallReceiveBuffer();
    PackageFile file(RandomBytes(kSlowPackageSize));
    UploadControl control;
    control.timeout_ms = kScaledTimeoutMs;
    EXPECT_EQ(fixture.Upload(file, control), UploadResult::Tool(kUploadSendFailed));
}

// A device that counts every byte that arrives after the command, also past the announced size.
// Once `change_after` bytes of the package arrived it runs `change`: the file changes under the
// upload. Its count is ready once the tool has ended the connection.
class CountingDevice {
  public:
    CountingDevice(size_t change_after, std::function<void()> change)
        : change_after_(change_after), change_(std::move(change)) {}

    void Serve(SocketHandle connection) {
        std::string received;
        size_t end = std::string::npos;
        while ((end = received.find("END\n")) == std::string::npos)
            if (!ReadMore(connection, received))
                return counted_.set_value(0);
        const auto announced = static_cast<uint64_t>(
            ParseCompletionCode(std::string_view(received).substr(0, end)).value_or(0));
        uint64_t count = received.size() - end - 4;
        Answer(connection, "READY\n");
        received.clear();
        for (bool changed = false;; received.clear()) {
            if (!changed && count >= change_after_ && change_) {
                change_();
                changed = true;
            }
            if (!ReadMore(connection, received))
                break;
            const bool was_short = count < announced;
            count += received.size();
            if (was_short && count >= announced)
                Answer(connection, "@0@");
        }
        counted_.set_value(count);
    }

    // The bytes that arrived after the command, once the connection has ended.
    std::optional<uint64_t> Counted() {
        auto future = counted_.get_future();
        if (future.wait_for(std::chrono::seconds(60)) != std::future_status::ready)
            return std::nullopt;
        return future.get();
    }

  private:
    static bool ReadMore(SocketHandle connection, std::string& into) {
        if (WaitReadable(connection, std::chrono::seconds(10)) != WaitResult::kReady)
            return false;
        char buffer[65536];
        const IoResult got = Receive(connection, buffer, sizeof buffer);
        if (got.status != IoStatus::kDone || got.bytes == 0)
            return false;
        into.append(buffer, got.bytes);
        return true;
    }
    static void Answer(SocketHandle connection, std::string_view text) {
        Send(connection, text.data(), text.size());
    }

    size_t change_after_;
    std::function<void()> change_;
    std::promise<uint64_t> counted_;
};

TEST(UploadPackage, AFileThatChangesDuringTheUploadIsNeverSentPastItsAnnouncedSize) {
    // Large against what the system holds for the device (its buffer kept small), so the tool
    // has read only the first part when the file changes.
    constexpr size_t kSize = size_t{16} << 20;
    constexpr size_t kChangeAfter = size_t{1} << 20;
    constexpr size_t kShrunk = size_t{12} << 20;
    const std::string content = RandomBytes(kSize);
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> change;
        UploadResult result;
    };
    const Case cases[] = {
        {"unchanged", {}, UploadResult::Device(kUploadSucceeded)},
        {"grows",
         [](const std::string& path) {
             std::ofstream(path, std::ios::binary | std::ios::app) << std::string(4096, 'g');
         },
         UploadResult::Tool(kUploadPackageChanged)},
        {"shrinks", [](const std::string& path) { std::filesystem::resize_file(path, kShrunk); },
         UploadResult::Tool(kUploadPackageChanged)},
    };
    for (const Case& c : cases) {
        PackageFile file(content);
        std::function<void()> change;
        if (c.change)
            change = [&] { c.change(file.Path()); };
        CountingDevice device(kChangeAfter, change);
        LoopbackPeer peer([&](SocketHandle connection) { device.Serve(connection); });
        SetReceiveBufferRaw(peer.Listener(), 64 * 1024);
        EXPECT_EQ(UploadPackage("127.0.0.1", peer.Port(), file.Path()), c.result) << c.what;
        const std::optional<uint64_t> counted = device.Counted();
        ASSERT_TRUE(counted) << c.what;
        // The whole announced package, or less and the tool's own outcome: never more.
        if (c.result.Succeeded())
            EXPECT_EQ(*counted, kSize) << c.what;
        else
            EXPECT_LT(*counted, kSize) << c.what;
    }
}

}  // namespace
}  // namespace vorlisk
