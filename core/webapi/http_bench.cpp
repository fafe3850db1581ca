// SPDX-License-Identifier: MIT
// Not a test: prints the CPU time the HTTP client takes to read a whole 1 MiB answer on
// loopback, once with a plain body and once in 1-byte chunks, and the ratio of the two.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "core/webapi/http_client.h"
#include "core/webapi/http_response.h"
#include "core/webapi/tests/scripted_server.h"

namespace vorlisk {
namespace {

constexpr size_t kCap = 1 << 20;
constexpr int kRuns = 5;

// A whole answer of nearly kCap bytes with its Content-Length.
std::string PlainAnswer() {
    const std::string head_start = "HTTP/1.1 200 OK\r\nContent-Length: ";
    const size_t body = kCap - head_start.size() - 7 - 4;  // 7 digits, two line ends
    return head_start + std::to_string(body) + "\r\n\r\n" + std::string(body, 'v');
}

// A whole answer of nearly kCap bytes in chunks of one line feed each: every read ends in what
// looks like the end of a chunked body, so a check that walks all the chunks after each read
// shows.
std::string OneByteChunks() {
    std::string answer = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    const std::string chunk = "1\r\n\n\r\n";
    const std::string last = "0\r\n\r\n";
    while (answer.size() + chunk.size() + last.size() <= kCap) answer += chunk;
    return answer + last;
}

struct Figure {
    double cpu_ms = 0;
    bool whole = false;
};

Figure ReadOnce(const std::string& answer) {
    testing::ScriptedServer server({{answer}});
    HttpClientOptions options;
    options.connect_port_override = server.Port();
    const CHttpClient client({}, options);
    const std::clock_t start = std::clock();
    const HttpResponse response = client.SendHttpRequest("127.0.0.1", 80, "/");
    const std::string body = HttpBody(response.bytes);
    const double cpu_ms = 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    return {cpu_ms, response.Ok() && response.shortfall == HttpShortfall::kNone &&
                        response.bytes.size() == answer.size() && !body.empty()};
}

// The median CPU time of kRuns reads; negative when an answer did not arrive whole.
double MedianCpuMs(const std::string& answer) {
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        const Figure figure = ReadOnce(answer);
        if (!figure.whole)
            return -1;
        times.push_back(figure.cpu_ms);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace
}  // namespace vorlisk

int main() {
    using namespace vorlisk;
    const std::string plain = PlainAnswer();
    const std::string chunked = OneByteChunks();
    const double plain_ms = MedianCpuMs(plain);
    const double chunked_ms = MedianCpuMs(chunked);
    if (plain_ms < 0 || chunked_ms < 0) {
        std::fprintf(stderr, "vorlisk-http-bench: an answer did not arrive whole\n");
        return 1;
    }
    std::printf("http answer of %zu bytes, CPU time of the client, median of %d runs:\n",
                plain.size(), kRuns);
    std::printf("  plain body                      %8.1f ms\n", plain_ms);
    std::printf("  in 1-byte chunks                %8.1f ms\n", chunked_ms);
    std::printf("  chunked / plain                 %8.1f x\n",
                chunked_ms / std::max(plain_ms, 0.1));
    return 0;
}
