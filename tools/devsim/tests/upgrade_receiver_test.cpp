// SPDX-License-Identifier: MIT
// The upload against devsim's upgrade receiver on loopback: success, the checksum it prints,
// every fault mode, and transfers that end short.
#include "tools/devsim/upgrade_receiver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/platform/connect.h"
#include "core/platform/send_queue.h"
#include "core/platform/socket.h"
#include "core/platform/socket_io.h"
#include "core/platform/wait.h"
#include "core/upgrade/tests/loopback_peer.h"
#include "core/upgrade/tests/package_file.h"
#include "core/upgrade/upload_package.h"
#include "tools/devsim/crc32.h"
#include "tools/devsim/tcp_service.h"
#include "tools/devsim/tests/logged_received.h"

namespace vorlisk::devsim {
namespace {

using vorlisk::testing::LoopbackEndpoint;
using vorlisk::testing::PackageFile;
using vorlisk::testing::RandomBytes;

SimDevice Device(const std::string& fault = "") {
    SimDevice device;
    device.ip = "127.0.0.1";
    device.http_port = 0;
    device.upgrade_fault = fault;
    return device;
}

// devsim's TCP service, one ephemeral loopback port per device.
class UpgradeService : public ::testing::Test {
  protected:
    void Start(std::vector<SimDevice> devices) {
        registry_ = std::make_unique<DeviceRegistry>(std::move(devices));
        service_ = StartTcpService(*registry_, "127.0.0.1");
        ASSERT_TRUE(service_);
    }
    // Meaningful only after Start, since the registry holds 0 until the service has opened its
    // listeners.
    int Port(size_t index) {
        return static_cast<int>(registry_->With([&](auto& all) { return all[index].http_port; }));
    }
    UploadResult Upload(size_t index, const PackageFile& file,
                        int32_t timeout_ms = kUploadTimeoutMs) {
        UploadControl control;
        control.timeout_ms = timeout_ms;
        return UploadPackage("127.0.0.1", Port(index), file.Path(), control);
    }

    std::unique_ptr<DeviceRegistry> registry_;
    // Declared after registry_ and so destroyed before it: the service's threads use the registry
    // until they are joined.
    std::unique_ptr<TcpService> service_;
};

TEST(UpdateCrc32, MatchesTheCommonCheckValue) {
    EXPECT_EQ(UpdateCrc32(0, "123456789", 9), 0xCBF43926u);
    EXPECT_EQ(UpdateCrc32(0, "", 0), 0u);
    // In pieces as in one go, whatever the piece boundaries.
    const std::string data = RandomBytes(1000);
    const uint32_t whole = UpdateCrc32(0, data.data(), data.size());
    // The first call's result is the second call's starting value, and 13 + 987 covers all 1000
    // bytes.
    EXPECT_EQ(UpdateCrc32(UpdateCrc32(0, data.data(), 13), data.data() + 13, 987), whole);
}

// Bit by bit, the definition itself.
uint32_t ReferenceCrc32(const std::string& data) {
    // Starts with all ones and inverts at the end, so empty input gives ~0xFFFFFFFF = 0, as
    // UpdateCrc32 does.
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : data) {
        crc ^= byte;
        // Takes the lowest bit first, hence the right shift and the bit-reversed form of the
        // CRC-32 polynomial.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1) ? 0xEDB88320u : 0);
    }
    return ~crc;
}

TEST(UpdateCrc32, AgreesWithTheDefinitionForEveryLengthAndAlignment) {
    const std::string data = RandomBytes(300000);
    for (size_t offset : {0, 1, 7}) {
        for (size_t size = 0; size <= 300; ++size) {
            const std::string piece = data.substr(offset, size);
            ASSERT_EQ(UpdateCrc32(0, piece.data(), piece.size()), ReferenceCrc32(piece))
                << "offset " << offset << " size " << size;
        }
        // Long inputs of 300000, 299999 and 299993 bytes, next to the short ones of 0 to 300.
        const std::string large = data.substr(offset);
        EXPECT_EQ(UpdateCrc32(0, large.data(), large.size()), ReferenceCrc32(large)) << offset;
    }
}

TEST_F(UpgradeService, AWholePackageIsAccepted) {
    Start({Device()});
    PackageFile file(RandomBytes(1281));
    EXPECT_EQ(Upload(0, file), UploadResult::Device(kUploadSucceeded));
}

TEST_F(UpgradeService, EveryFaultModeGivesItsResult) {
    struct Case {
        const char* fault;
        uint32_t upgrade_code;
        UploadResult result;
    };
    // Device(n) is a code the device sent, Tool(n) one the tool came to itself. The last row keeps
    // the two apart: a device that answers with the number of kUploadCancelled must not look like
    // a cancelled upload.
    const Case cases[] = {
        {"silent", 0, UploadResult::Tool(kUploadNoFirstReply)},
        {"close", 0, UploadResult::Tool(kUploadNoCompletionCode)},
        {"no_at", 0, UploadResult::Tool(kUploadNoCompletionCode)},
        {"reject", 0, UploadResult::Device(kUploadRejected)},
        {"drop", 0, UploadResult::Tool(kUploadSendFailed)},
        {"slow", 0, UploadResult::Device(kUploadSucceeded)},
        {"", 7, UploadResult::Device(7)},
        {"", kUploadCancelled, UploadResult::Device(kUploadCancelled)},
    };
    // One device per case in the same order, so Upload(i) meets the fault of cases[i].
    std::vector<SimDevice> devices;
    for (const Case& c : cases) {
        devices.push_back(Device(c.fault));
        devices.back().upgrade_code = c.upgrade_code;
    }
    Start(devices);
    // The 4 MiB matter for "drop": a package that fits into the socket buffers could be sent whole
    // before the loss of the connection shows. The slow device gets the small file instead.
    PackageFile file(RandomBytes(4 << 20));
    PackageFile small(RandomBytes(20000));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const bool slow = std::string(cases[i].fault) == "slow";
        // A short time-out makes the silent device quick to give up on; the others answer.
        EXPECT_EQ(Upload(i, slow ? small : file, 1000), cases[i].result)
            << cases[i].fault << cases[i].upgrade_code;
    }
}

// Whether the platform counts a stream's unacknowledged bytes (Wine has no SIO_TCP_INFO).
bool CountsUnacknowledgedBytes() {
    // Asks a real loopback connection, because the answer depends on the system the test runs on
    // and not only on the one it was built for.
    vorlisk::testing::LoopbackSocket listener = vorlisk::testing::ListenOnLoopback(1);
    Socket client = OpenTcpSocket();
    StartConnect(client.Get(), ToSocketAddress(listener.Endpoint()));
    const Socket server = Accept(listener.socket.Get());
    return server.Valid() && UnacknowledgedBytes(client.Get()).has_value();
}

TEST_F(UpgradeService, ARateLimitedReceiverTakesThePackageAtItsPace) {
    // Without the count, a link slower than the time-out fails by design.
    if (!CountsUnacknowledgedBytes())
        GTEST_SKIP() << "the platform cannot count unacknowledged bytes here";
    SimDevice slow_link = Device();
    // At 200 KiB/s the 400 KiB below take about 2 s, twice the 1000 ms time-out given to Upload.
    // The lower bound of 1500 ms leaves some slack, yet an unthrottled loopback transfer would
    // finish well before it.
    slow_link.upgrade_rate_kib = 200;
    Start({slow_link});
    PackageFile file(RandomBytes(400 * 1024));
    const auto start = std::chrono::steady_clock::now();
    // Steady progress never times out, even with a limit far below the transfer's length.
    EXPECT_EQ(Upload(0, file, 1000), UploadResult::Device(kUploadSucceeded));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
}

TEST_F(UpgradeService, ProgressOnASlowLinkShowsWhatTheDeviceTook) {
    SimDevice slow_link = Device();
    // At this rate the 160 KiB take about 4 s, long enough to compare progress with the log many
    // times.
    slow_link.upgrade_rate_kib = 40;
    Start({slow_link});
    const size_t size = 160 * 1024;
    PackageFile file(RandomBytes(size));
    // Inside this namespace `testing` means vorlisk::devsim::testing, which is why the fixture
    // spells GoogleTest's as ::testing.
    testing::LoggedReceived device;
    // Bytes the system acknowledged wait in the device's buffer, and the read being logged.
    const uint64_t most_ahead = kSlowLinkReceiveBuffer + 1280;
    const bool counted = CountsUnacknowledgedBytes();
    std::vector<UploadProgress> shown;
    uint64_t most_seen_ahead = 0;
    UploadControl control;
    control.on_progress = [&](const UploadProgress& progress) {
        // Read after the progress value was fixed, so the device's count can only be newer and the
        // lead is never overstated.
        const uint64_t logged = device.Bytes();
        shown.push_back(progress);
        // The counts are unsigned: with the device ahead, say 1000 against 1280, the difference
        // would wrap to a huge lead.
        if (progress.bytes > logged)
            most_seen_ahead = std::max(most_seen_ahead, progress.bytes - logged);
    };
    EXPECT_EQ(UploadPackage("127.0.0.1", Port(0), file.Path(), control),
              UploadResult::Device(kUploadSucceeded));
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(shown.back().Finishing());
    for (const UploadProgress& progress : shown) EXPECT_EQ(progress.as_sent, !counted);
    // Where the platform cannot count, the bar shows what was sent, and says so.
    if (counted) {
        EXPECT_LE(most_seen_ahead, most_ahead) << "the bar ran ahead of the device";
    }
}

// Announces `announced` bytes, sends `sent` of them, half-closes and returns every reply byte.
std::string ShortTransfer(int port, const std::string& announced, size_t sent) {
    Socket client = OpenTcpSocket();
    if (StartConnect(client.Get(), ToSocketAddress(LoopbackEndpoint(port))).status !=
        ConnectStatus::kConnected)
        return "no connection";
    // The size is passed as text so that malformed ones can be sent too; "5000" makes the line
    // "@5000@".
    const std::string command = "CMD:UPGRADE MCTP/1.0 CS\n@" + announced + "@\nEND\n";
    Send(client.Get(), command.data(), command.size());
    const std::string part(sent, 'p');
    Send(client.Get(), part.data(), part.size());
    // Tells the receiver that no more bytes come, while the replies can still be read. Without it
    // a receiver 2000 bytes short would go on waiting for them.
    ShutDownSending(client.Get());
    std::string replies;
    char buffer[256];
    // Ends when the peer closes, on an error or after 10 s of silence, and returns whatever had
    // arrived.
    while (WaitReadable(client.Get(), std::chrono::seconds(10)) == WaitResult::kReady) {
        const IoResult got = Receive(client.Get(), buffer, sizeof buffer);
        if (got.status != IoStatus::kDone || got.bytes == 0)
            break;
        replies.append(buffer, got.bytes);
    }
    return replies;
}

TEST_F(UpgradeService, AShortTransferIsAnsweredWithOne) {
    Start({Device()});
    // READY answers the command before the package is complete, and the code follows: 1 for 3000
    // of 5000 bytes, 0 for all of them, which is the device's default upgrade_code.
    EXPECT_EQ(ShortTransfer(Port(0), "5000", 3000), "READY\n@1@\n");
    EXPECT_EQ(ShortTransfer(Port(0), "5000", 5000), "READY\n@0@\n");
}

TEST_F(UpgradeService, AMalformedCommandGetsNoAnswer) {
    Start({Device()});
    // No digits, a trailing letter, a sign and an eleven-digit number. The empty reply means not
    // even READY came, and a failed connection cannot pass for it, as ShortTransfer then returns
    // "no connection".
    for (const char* size : {"", "12x", "-5", "99999999999"})
        EXPECT_EQ(ShortTransfer(Port(0), size, 0), "") << size;
}

}  // namespace
}  // namespace vorlisk::devsim
