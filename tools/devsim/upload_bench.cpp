// SPDX-License-Identifier: MIT
// vorlisk-upload-bench: firmware upload throughput to devsim's upgrade receiver on loopback,
// against a plain TCP copy of the same file in the same run. Prints the figures; asserts nothing.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "cli/options.h"
#include "core/platform/connect.h"
#include "core/platform/socket.h"
#include "core/platform/socket_io.h"
#include "core/upgrade/upgrade_messages.h"
#include "core/upgrade/upload_package.h"
#include "tools/devsim/tcp_service.h"

namespace {

using Clock = std::chrono::steady_clock;
// The same 256 KiB that devsim's unpaced receiver asks for per read, so both measurements take
// data off the socket in equally large pieces.
constexpr size_t kCopyBlock = 256 * 1024;
constexpr uint32_t kLoopback = 0x7F000001;

double Seconds(Clock::duration elapsed) {
    return std::chrono::duration<double>(elapsed).count();
}

// Creates the package in the temp directory and returns its path; main removes it. The random name
// keeps runs side by side from sharing a file, while the fixed generator seed makes the content
// the same for a given size.
std::string WritePackage(size_t size) {
    const std::string name =
        "vorlisk-upload-bench-" + std::to_string(std::random_device()()) + ".package";
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    std::mt19937_64 generator(1);
    // Rounded up to whole 8-byte words, so the write below never reads past the vector: 1 MiB
    // needs 131072 words and gets 131073, and only `size` bytes are written.
    std::vector<uint64_t> words(size / 8 + 1);
    for (auto& word : words) word = generator();
    // The stream is a temporary that closes at the end of this statement, so the data is flushed
    // before the path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(words.data()), size);
    return path;
}

// The whole file through one connection: large reads and writes, a receiver that only reads.
double PlainCopySeconds(const std::string& path) {
    vorlisk::Socket listener = vorlisk::OpenTcpSocket();
    // Port 0 lets the system pick a free port; LocalEndpoint then tells which one the sender must
    // connect to.
    vorlisk::Bind(listener.Get(), {kLoopback, 0});
    vorlisk::Listen(listener.Get(), 1);
    const vorlisk::Ipv4Endpoint address =
        vorlisk::LocalEndpoint(listener.Get()).value_or(vorlisk::Ipv4Endpoint{});

    // The time covers connecting, reading the file and draining the socket, not just the sending.
    const auto start = Clock::now();
    std::thread receiver([&] {
        vorlisk::Socket connection = vorlisk::Accept(listener.Get());
        std::vector<char> buffer(kCopyBlock);
        for (;;) {
            const vorlisk::IoResult got =
                vorlisk::Receive(connection.Get(), buffer.data(), buffer.size());
            // Zero bytes means the sender has shut down its side, which is the normal way out of
            // this loop.
            if (got.status != vorlisk::IoStatus::kDone || got.bytes == 0)
                break;
        }
    });
    vorlisk::Socket sender = vorlisk::OpenTcpSocket();
    vorlisk::StartConnect(sender.Get(), vorlisk::ToSocketAddress(address));
    std::ifstream file(path, std::ios::binary);
    std::vector<char> block(kCopyBlock);
    // A short last block makes read() fail but still leaves its bytes in gcount(), so both are
    // tested. With 1 MiB, four full blocks are read and the fifth read gets 0 bytes and ends the
    // loop.
    while (file.read(block.data(), block.size()) || file.gcount() > 0) {
        size_t done = 0;
        const auto count = static_cast<size_t>(file.gcount());
        while (done < count) {
            const vorlisk::IoResult sent =
                vorlisk::Send(sender.Get(), block.data() + done, count - done);
            if (sent.status != vorlisk::IoStatus::kDone || sent.bytes == 0)
                break;
            // Send may take only part of a block; the next call continues after what was taken.
            done += sent.bytes;
        }
    }
    // Must come before the join: the receiver leaves its loop on end of stream, and without this
    // both sides would wait for each other.
    vorlisk::ShutDownSending(sender.Get());
    // Joined before the clock is read, so the figure includes the bytes still in socket buffers
    // when the last Send returned.
    receiver.join();
    return Seconds(Clock::now() - start);
}

// Times one upload. A failed upload ends the program with 1, since its time would otherwise count
// as a result, and a quick failure would even win as the best run.
double UploadSeconds(const std::string& path, int port) {
    const auto start = Clock::now();
    const vorlisk::UploadResult result = vorlisk::UploadPackage("127.0.0.1", port, path);
    const double seconds = Seconds(Clock::now() - start);
    if (!result.Succeeded()) {
        std::fprintf(stderr, "upload failed: %s\n", vorlisk::UploadCodeReason(result).c_str());
        std::exit(1);
    }
    return seconds;
}

// Devsim's devices on loopback, one per upgrade pace (KiB/s, 0: as fast as it can).
struct Devices {
    // The registry is built first because the service is started on it. A service that could not
    // start leaves `service` null, which callers check before they ask for a port.
    explicit Devices(const std::vector<uint32_t>& rates) : registry(Describe(rates)) {
        service = vorlisk::devsim::StartTcpService(registry, "127.0.0.1");
    }
    // Describe sets every port to 0, so the usable number is looked up in the registry, and only
    // after the service has started.
    int Port(size_t index) {
        return static_cast<int>(registry.With([&](auto& all) { return all[index].http_port; }));
    }
    static std::vector<vorlisk::devsim::SimDevice> Describe(const std::vector<uint32_t>& rates) {
        std::vector<vorlisk::devsim::SimDevice> devices(rates.size());
        for (size_t i = 0; i < rates.size(); ++i) {
            devices[i].ip = "127.0.0.1";
            // The devices share one address and differ only by port, so a fixed number here would
            // make them collide.
            devices[i].http_port = 0;
            devices[i].upgrade_rate_kib = rates[i];
        }
        return devices;
    }
    // Declared before `service` so that it is destroyed after it: members go in reverse order, and
    // the service works on this registry.
    vorlisk::devsim::DeviceRegistry registry;
    std::unique_ptr<vorlisk::devsim::TcpService> service;
};

// The package to devices on slow links at once, with the upload's own 20 s limits; prints
// each outcome. A slow link must end with the device's answer, not a time-out.
int SlowLinks(const std::vector<uint32_t>& rates, const std::string& path, size_t size) {
    // Returns 1 only if the service did not start. A failed upload is printed with its code and
    // still gives 0. At 64 KiB/s a 4 MiB package takes about 64 s, well beyond a single 20 s
    // limit.
    Devices devices(rates);
    if (!devices.service)
        return 1;
    std::vector<std::thread> uploads;
    // Sized before the threads start and never resized, so each thread can write its own element
    // without a lock.
    std::vector<std::pair<vorlisk::UploadResult, double>> outcomes(rates.size());
    // `i` is captured by value because the loop changes it while the threads run; the rest is
    // captured by reference and outlives them thanks to the joins below.
    for (size_t i = 0; i < rates.size(); ++i)
        uploads.emplace_back([&, i] {
            const auto start = Clock::now();
            outcomes[i].first = vorlisk::UploadPackage("127.0.0.1", devices.Port(i), path);
            outcomes[i].second = Seconds(Clock::now() - start);
        });
    for (std::thread& upload : uploads) upload.join();
    for (size_t i = 0; i < rates.size(); ++i)
        std::printf(
            "slow_link_kib_per_s=%u package_mib=%zu code=%d%s seconds=%.1f (target: code 0)\n",
            rates[i], size >> 20, outcomes[i].first.code,
            outcomes[i].first.FromDevice() ? "" : " (the tool's own)", outcomes[i].second);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vorlisk;
    const cli::OptionSpec specs[] = {{"mib", true}, {"runs", true}, {"slow-link-kib", true}};
    auto parsed = cli::ParseOptions(std::span<char* const>(argv + 1, argc - 1), specs);
    if (!parsed.options || parsed.options->Has("help")) {
        std::printf(
            "Usage: vorlisk-upload-bench [--mib N (default 64)] [--runs N (default 5)]\n"
            "       vorlisk-upload-bench --slow-link-kib K... [--mib N (default 4)]\n"
            "The second form uploads to devices that take K KiB/s each, all at once.\n");
        // Asking for help is a success; options that cannot be parsed give 2, as do numbers out of
        // range below.
        return parsed.options ? 0 : 2;
    }
    std::vector<uint32_t> slow_rates;
    for (const std::string& text : parsed.options->Values("slow-link-kib")) {
        auto rate = cli::ParseNumber(text, 1, 1 << 20);
        if (!rate)
            return 2;
        slow_rates.push_back(static_cast<uint32_t>(*rate));
    }
    // Slow links get a smaller package because the time grows with it: at 64 KiB/s, 4 MiB takes
    // about a minute and 64 MiB about 17.
    const char* default_mib = slow_rates.empty() ? "64" : "4";
    const auto mib = cli::ParseNumber(parsed.options->Value("mib").value_or(default_mib), 1, 2047);
    const auto runs = cli::ParseNumber(parsed.options->Value("runs").value_or("5"), 1, 100);
    if (!mib || !runs)
        return 2;

    const size_t size = static_cast<size_t>(*mib) << 20;
    const std::string path = WritePackage(size);
    if (!slow_rates.empty()) {
        const int result = SlowLinks(slow_rates, path, size);
        std::remove(path.c_str());
        return result;
    }
    // A single device with rate 0, for which the receiver neither paces its reads nor shrinks its
    // buffer.
    Devices devices({0});
    if (!devices.service) {
        std::remove(path.c_str());
        return 1;
    }
    const int port = devices.Port(0);

    // Best of each, taken in alternation so that both see the same machine.
    double upload = 1e9;
    // Both start far above any real time, so the first run replaces them; main requires at least
    // one run.
    double copy = 1e9;
    for (long long run = 0; run < *runs; ++run) {
        upload = std::min(upload, UploadSeconds(path, port));
        copy = std::min(copy, PlainCopySeconds(path));
    }
    std::remove(path.c_str());
    const double size_mib = static_cast<double>(size) / (1 << 20);
    std::printf("package_mib=%lld runs=%lld\n", *mib, *runs);
    std::printf("upload_to_devsim_mib_per_s=%.0f\n", size_mib / upload);
    std::printf("plain_tcp_copy_mib_per_s=%.0f\n", size_mib / copy);
    // The size cancels out of the two rates, leaving the times swapped: a copy of 0.04 s against
    // an upload of 0.05 s gives 0.80.
    std::printf("ratio=%.2f (target >= 0.80)\n", copy / upload);
    return 0;
}
