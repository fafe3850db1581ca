// vorlisk-upload-bench: firmware upload throughput to devsim's upgrade receiver on loopback,
// against a plain TCP copy of the same file in the same run. Prints the figures; asserts nothing.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cli/options.h"
#include "core/platform/unique_fd.h"
#include "core/upgrade/upload_package.h"
#include "tools/devsim/tcp_service.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr size_t kCopyBlock = 256 * 1024;

double Seconds(Clock::duration elapsed) {
    return std::chrono::duration<double>(elapsed).count();
}

std::string WritePackage(size_t size) {
    std::string path = "/tmp/vorlisk-upload-bench-" + std::to_string(::getpid()) + ".package";
    std::mt19937_64 generator(1);
    std::vector<uint64_t> words(size / 8 + 1);
    for (auto& word : words) word = generator();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(words.data()), size);
    return path;
}

// The whole file through one connection: large reads and writes, a receiver that only reads.
double PlainCopySeconds(const std::string& path) {
    vorlisk::UniqueFd listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(listener.Get(), reinterpret_cast<sockaddr*>(&address), size);
    ::listen(listener.Get(), 1);
    ::getsockname(listener.Get(), reinterpret_cast<sockaddr*>(&address), &size);

    const auto start = Clock::now();
    std::thread receiver([&] {
        vorlisk::UniqueFd connection(::accept(listener.Get(), nullptr, nullptr));
        std::vector<char> buffer(kCopyBlock);
        while (::recv(connection.Get(), buffer.data(), buffer.size(), 0) > 0) {
        }
    });
    vorlisk::UniqueFd sender(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    ::connect(sender.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address);
    std::ifstream file(path, std::ios::binary);
    std::vector<char> block(kCopyBlock);
    while (file.read(block.data(), block.size()) || file.gcount() > 0) {
        size_t done = 0;
        const auto count = static_cast<size_t>(file.gcount());
        while (done < count) {
            ssize_t n = ::send(sender.Get(), block.data() + done, count - done, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
    }
    ::shutdown(sender.Get(), SHUT_WR);
    receiver.join();
    return Seconds(Clock::now() - start);
}

double UploadSeconds(const std::string& path, int port) {
    const auto start = Clock::now();
    const int code = vorlisk::UploadPackage("127.0.0.1", port, path);
    const double seconds = Seconds(Clock::now() - start);
    if (code != vorlisk::kUploadSucceeded) {
        std::fprintf(stderr, "upload failed with %d\n", code);
        std::exit(1);
    }
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vorlisk;
    const cli::OptionSpec specs[] = {{"mib", true}, {"runs", true}};
    auto parsed = cli::ParseOptions(std::span<char* const>(argv + 1, argc - 1), specs);
    if (!parsed.options || parsed.options->Has("help")) {
        std::printf("Usage: vorlisk-upload-bench [--mib N (default 64)] [--runs N (default 5)]\n");
        return parsed.options ? 0 : 2;
    }
    const auto mib = cli::ParseNumber(parsed.options->Value("mib").value_or("64"), 1, 2047);
    const auto runs = cli::ParseNumber(parsed.options->Value("runs").value_or("5"), 1, 100);
    if (!mib || !runs)
        return 2;

    const size_t size = static_cast<size_t>(*mib) << 20;
    const std::string path = WritePackage(size);
    devsim::SimDevice device;
    device.ip = "127.0.0.1";
    device.http_port = 0;
    devsim::DeviceRegistry registry({device});
    auto service = devsim::StartTcpService(registry, "127.0.0.1");
    if (!service)
        return 1;
    const int port = static_cast<int>(registry.With([](auto& all) { return all[0].http_port; }));

    // Best of each, taken in alternation so that both see the same machine.
    double upload = 1e9;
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
    std::printf("ratio=%.2f (target >= 0.80)\n", copy / upload);
    return 0;
}
