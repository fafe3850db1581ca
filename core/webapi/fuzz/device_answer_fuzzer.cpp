// SPDX-License-Identifier: MIT
// libFuzzer target for everything that reads device or file bytes in the web layer: the HTTP
// answer reading, the marker and ID splitting, values of answers a time-out ended, and the
// config.ini reader.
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
