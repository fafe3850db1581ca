// SPDX-License-Identifier: MIT
// libFuzzer target for the request heads devsim's web server answers. Properties: the answer
// is one of the four statuses it knows, its log line never carries the HTTP password, and a
// P2P save the tool plans from any field texts stores exactly those texts in the device.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/platform/text_codec.h"
#include "core/webapi/http_request.h"
#include "core/webapi/p2p_settings.h"
#include "tools/devsim/web_server.h"

namespace {

using namespace vorlisk;

std::string_view NextPart(std::string_view& rest) {
    const size_t cut = rest.find('\x01');
    const std::string_view part = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    return part;
}

void CheckAnswer(std::string_view head) {
    devsim::SimDevice device;
    device.http_password = "pw-kept-from-log";
    const auto reply = devsim::AnswerWebRequest(head, device);
    const int status = reply.status;
    if (status != 200 && status != 400 && status != 401 && status != 404)
        __builtin_trap();
    if (head.find(device.http_password) == std::string_view::npos &&
        reply.log_line.find(device.http_password) != std::string::npos)
        __builtin_trap();
}

// Values of three or more bytes go out as they are (shorter ones are replaced by design).
void CheckP2pSaveArrives(std::string_view input) {
    const P2pFields fields{FromUtf8(NextPart(input)), FromUtf8(NextPart(input)),
                           FromUtf8(NextPart(input))};
    const auto user = EncodeFromWide(fields.user_id, "UTF-8");
    const auto password = EncodeFromWide(fields.password, "UTF-8");
    const auto server = EncodeFromWide(fields.server, "UTF-8");
    if (!user || !password || !server || user->size() < 3 || password->size() < 3 ||
        server->size() < 3 || server->ends_with('\n'))
        return;
    const P2pSavePlan plan = PlanP2pSave(fields, L"p2p.default.test", "UTF-8");
    if (plan.refusal != P2pSaveRefusal::kNone)
        return;
    devsim::SimDevice device;
    const auto head =
        FormatHttpRequest(device.ip, 80, plan.path, {device.http_user, device.http_password});
    if (!head)
        return;
    const auto reply = devsim::AnswerWebRequest(*head, device);
    if (reply.status != 200 || reply.body != "OK" || device.p2p_id != *user ||
        device.p2p_password != *password || device.p2p_server != *server)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CheckAnswer(input);
    CheckP2pSaveArrives(input);
    return 0;
}
