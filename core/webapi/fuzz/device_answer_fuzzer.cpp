// SPDX-License-Identifier: MIT
// libFuzzer target for everything that reads device or file bytes in the web layer: the HTTP
// answer reading, the marker and ID splitting, values of answers a time-out ended, and the
// config.ini reader.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/webapi/client_handoff.h"
#include "core/webapi/http_response.h"
#include "core/webapi/p2p_settings.h"
#include "core/webapi/query_result.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vorlisk;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    HttpResponse response;
    response.bytes = std::string(bytes);
    HttpStatusCode(bytes);
    HttpResponseComplete(bytes);
    HttpDeclaredLengthUnmet(bytes);
    // Checked as it arrives in reads of a size the input picks, the answer is complete where
    // the one-shot check says so, and never earlier than it would.
    const size_t read = size == 0 ? 1 : 1 + data[0] % 16;
    HttpCompletion completion;
    size_t taken = 0;
    bool complete = false;
    while (!complete && taken < bytes.size()) {
        taken = std::min(bytes.size(), taken + read);
        complete = completion.Complete(bytes.substr(0, taken));
    }
    if (complete != HttpResponseComplete(bytes.substr(0, taken)) ||
        (taken > read && HttpResponseComplete(bytes.substr(0, taken - read))))
        __builtin_trap();
    DeviceAnswer answer = ReadDeviceAnswer(response, "UTF-8");
    std::wstring user;
    std::optional<std::wstring> password;
    SplitP2pId(ValueAfterMarker(answer.text, L"gethkp2pid="), user, password);
    // The same bytes as an answer that each kind of time-out ended.
    for (HttpCutOff cut_off : {HttpCutOff::kIdleWait, HttpCutOff::kWholeExchange}) {
        response.cut_off = cut_off;
        FindAnswerValue(ReadDeviceAnswer(response, "UTF-8"), L"firmwareversion=");
    }
    ClientTitleFromIni(bytes);
    return 0;
}
