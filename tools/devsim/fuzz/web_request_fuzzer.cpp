// libFuzzer target for the request heads devsim's web server answers. Properties: the answer
// is one of the four statuses it knows, and its log line never carries the HTTP password.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tools/devsim/web_server.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view head(reinterpret_cast<const char*>(data), size);
    vorlisk::devsim::SimDevice device;
    device.http_password = "pw-kept-from-log";
    const auto reply = vorlisk::devsim::AnswerWebRequest(head, device);
    const int status = reply.status;
    if (status != 200 && status != 400 && status != 401 && status != 404)
        __builtin_trap();
    if (head.find(device.http_password) == std::string_view::npos &&
        reply.log_line.find(device.http_password) != std::string::npos)
        __builtin_trap();
    return 0;
}
