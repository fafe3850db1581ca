// SPDX-License-Identifier: MIT
#include "core/webapi/p2p_settings.h"

#include "core/common/trace.h"
#include "core/platform/text_codec.h"
#include "core/webapi/http_response.h"
#include "core/webapi/percent_encoding.h"

namespace vorlisk {
namespace {

// Reads and writes a device's P2P user ID, password and server through its web pages. Reading
// makes two requests and splits the ID answer at its colon. Saving goes in steps: ResolveP2pServer
// may fetch the server the device already has, PlanP2pSave validates the fields and builds the
// path without any traffic, and SaveP2pSettings sends that path. The text encoding passed to these
// steps should be the same, since lengths are judged on encoded bytes.
constexpr const char* kIdPath = "/vb.htm?gethkp2pid";
constexpr const char* kServerPath = "/vb.htm?gethkp2pserverurl";
// Values of 0 to 2 encoded bytes count as short and are replaced before sending.
constexpr size_t kShortValueBytes = 3;
constexpr const char* kShortValueStandIn = "  ";
constexpr const char* kRequestTrace = "OnBnClickedButton4 GET vmsid end ------------ \n";

DeviceAnswer Ask(const CHttpClient& client, const DeviceTarget& target, const std::string& path,
                 const std::string& encoding) {
    return ReadDeviceAnswer(client.SendHttpRequest(target.host, target.port, path), encoding);
}

// One field's value as sent; `replacement` stands in for a short value and is what the field
// shows then (empty for the user ID and password).
struct ShapedValue {
    std::optional<std::string> bytes;  // nullopt: not encodable
    std::wstring shown;
};

// Length is measured after encoding, so a single character that takes three bytes is not short. A
// field that can't be encoded keeps its text in `shown` and has no bytes, which the caller must
// test before use.
ShapedValue Shape(const std::wstring& field, const std::string& stand_in,
                  const std::wstring& shown_for_short, const std::string& encoding) {
    ShapedValue value{EncodeFromWide(field, encoding), field};
    if (value.bytes && value.bytes->size() < kShortValueBytes) {
        value.bytes = stand_in;
        value.shown = shown_for_short;
    }
    return value;
}

bool IsAsciiLetterOrDigit(wchar_t c) {
    return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

// "OK" as a word of its own: a "BROKEN" or "LOOKUP" page holds its letters but is no success.
bool HoldsOkWord(std::wstring_view text) {
    for (size_t at = text.find(L"OK"); at != std::wstring_view::npos;
         at = text.find(L"OK", at + 1)) {
        const bool starts = at == 0 || !IsAsciiLetterOrDigit(text[at - 1]);
        const bool ends = at + 2 == text.size() || !IsAsciiLetterOrDigit(text[at + 2]);
        if (starts && ends)
            return true;
    }
    return false;
}

// A 2xx status, or none at all: some devices answer the bare text.
bool IsSuccessStatus(const std::optional<int>& status) {
    return !status || (*status >= 200 && *status < 300);
}

}  // namespace

// Three outcomes stay distinguishable: no answer gives an empty password, an answer without a
// colon gives no password at all, and "ab:c:d" gives user "ab" and password "c:d", because only
// the first colon separates.
void SplitP2pId(const std::optional<std::wstring>& rest, std::wstring& user_id,
                std::optional<std::wstring>& password) {
    user_id.clear();
    if (!rest) {
        password = std::wstring();
        return;
    }
    const size_t colon = rest->find(L':');
    if (colon == std::wstring::npos) {
        password.reset();
        return;
    }
    user_id = rest->substr(0, colon);
    password = rest->substr(colon + 1);
}

P2pReadResult ReadP2pSettings(const CHttpClient& client, const DeviceTarget& target,
                              const std::string& encoding) {
    P2pReadResult result;
    AnswerValue id = FindAnswerValue(Ask(client, target, kIdPath, encoding), L"gethkp2pid=");
    Trace(kRequestTrace);
    result.id_status = id.status;
    // Only the value is moved out; id.cut is still read below. A failed ID query does not stop the
    // server query, so each part has its own status.
    SplitP2pId(id.status == QueryStatus::kOk ? std::optional(std::move(id.value)) : std::nullopt,
               result.user_id, result.password);

    AnswerValue server =
        FindAnswerValue(Ask(client, target, kServerPath, encoding), L"gethkp2pserverurl=");
    result.server_status = server.status;
    result.server = std::move(server.value);
    result.cut = id.cut || server.cut;
    return result;
}

// The byte limits are written out in these texts, so changing a kMaxP2p constant means changing
// its sentence too.
const char* DescribeP2pSaveRefusal(P2pSaveRefusal refusal) {
    switch (refusal) {
        case P2pSaveRefusal::kNone:
            return "";
        case P2pSaveRefusal::kUserIdHasColon:
            return "The P2P user ID must not contain \":\".";
        case P2pSaveRefusal::kUserIdTooLong:
            return "The P2P user ID is longer than 31 bytes.";
        case P2pSaveRefusal::kPasswordTooLong:
            return "The P2P password is longer than 31 bytes.";
        case P2pSaveRefusal::kServerTooLong:
            return "The P2P server address is longer than 63 bytes.";
        case P2pSaveRefusal::kPathTooLong:
            return "The P2P settings are too long for one request.";
        case P2pSaveRefusal::kNotEncodable:
            return "A P2P value holds a character the device text encoding cannot carry.";
        case P2pSaveRefusal::kNotAscii:
            return "A P2P value holds a character other than ASCII and the device text encoding "
                   "is Automatic: choose the device's encoding to write it.";
        case P2pSaveRefusal::kNoServer:
            return "No P2P server was given, no default server is set and the device reports "
                   "none.";
    }
    return "";
}

// A value that can't be encoded is not short. It is therefore not replaced by a default or by the
// device's server, and PlanP2pSave refuses it.
bool IsShortP2pValue(const std::wstring& field, const std::string& encoding) {
    const auto bytes = EncodeFromWide(field, encoding);
    return bytes && bytes->size() < kShortValueBytes;
}

P2pServerResolution ResolveP2pServer(const CHttpClient& client, const DeviceTarget& target,
                                     const P2pFields& fields, const std::wstring& default_server,
                                     const std::string& encoding) {
    P2pServerResolution resolution{QueryStatus::kOk, fields};
    // The device is asked only when the field is short and no default could stand in; otherwise
    // the fields come back unchanged with kOk and no request is made.
    if (!default_server.empty() || !IsShortP2pValue(fields.server, encoding))
        return resolution;
    AnswerValue server =
        FindAnswerValue(Ask(client, target, kServerPath, encoding), L"gethkp2pserverurl=");
    resolution.status = server.status;
    // On failure the typed server stays, and PlanP2pSave would then answer kNoServer for it.
    if (server.status == QueryStatus::kOk)
        resolution.fields.server = std::move(server.value);
    return resolution;
}

P2pSavePlan PlanP2pSave(const P2pFields& fields, const std::wstring& default_server,
                        const std::string& encoding) {
    P2pSavePlan plan;
    const bool no_server = default_server.empty() && IsShortP2pValue(fields.server, encoding);
    ShapedValue user = Shape(fields.user_id, kShortValueStandIn, L"", encoding);
    ShapedValue password = Shape(fields.password, kShortValueStandIn, L"", encoding);
    ShapedValue server = Shape(fields.server, EncodeFromWide(default_server, encoding).value_or(""),
                               no_server ? fields.server : default_server, encoding);
    // Filled before any refusal, so the caller can show the resulting fields even when nothing may
    // be sent.
    plan.shown = {user.shown, password.shown, server.shown};
    // Must precede the checks below, which dereference all three values.
    if (!user.bytes || !password.bytes || !server.bytes) {
        plan.refusal = IsAutomaticEncoding(encoding) ? P2pSaveRefusal::kNotAscii
                                                     : P2pSaveRefusal::kNotEncodable;
        return plan;
    }
    // One trailing line feed is dropped before the length checks, so it neither counts nor gets
    // sent; `shown` keeps it.
    if (server.bytes->ends_with('\n'))
        server.bytes->pop_back();

    // Used only for the length limit, which counts unescaped bytes: a byte that escapes to three
    // characters counts as one.
    const std::string raw_path = "/vb.htm?hkp2pid=" + *user.bytes + ":" + *password.bytes +
                                 "&hkp2pserverurl=" + *server.bytes;
    // The first failing check wins. A colon in the user ID would shift the split on reading: user
    // "a:b" with password "c" would come back as "a" and "b:c". The password may hold colons.
    if (user.bytes->find(':') != std::string::npos)
        plan.refusal = P2pSaveRefusal::kUserIdHasColon;
    else if (user.bytes->size() > kMaxP2pUserIdBytes)
        plan.refusal = P2pSaveRefusal::kUserIdTooLong;
    else if (password.bytes->size() > kMaxP2pPasswordBytes)
        plan.refusal = P2pSaveRefusal::kPasswordTooLong;
    else if (no_server)
        plan.refusal = P2pSaveRefusal::kNoServer;
    else if (server.bytes->size() > kMaxP2pServerBytes)
        plan.refusal = P2pSaveRefusal::kServerTooLong;
    else if (raw_path.size() > kMaxP2pPathBytes)
        plan.refusal = P2pSaveRefusal::kPathTooLong;
    if (plan.refusal != P2pSaveRefusal::kNone)
        return plan;

    // The colon and the parameter name are added outside the encoding, so they remain separators
    // whatever the values contain.
    plan.path = "/vb.htm?hkp2pid=" + PercentEncodeValue(*user.bytes) + ":" +
                PercentEncodeValue(*password.bytes) +
                "&hkp2pserverurl=" + PercentEncodeValue(*server.bytes);
    return plan;
}

P2pSaveResult SaveP2pSettings(const CHttpClient& client, const DeviceTarget& target,
                              const P2pSavePlan& plan, const std::string& encoding) {
    const HttpResponse response = client.SendHttpRequest(target.host, target.port, plan.path);
    Trace(kRequestTrace);
    const DeviceAnswer answer = ReadDeviceAnswer(response, encoding);
    P2pSaveResult result{answer.status, false, response.request_sent};
    result.saved = answer.status == QueryStatus::kOk &&
                   IsSuccessStatus(HttpStatusCode(response.bytes)) && HoldsOkWord(answer.text);
    if (answer.status == QueryStatus::kOk && !result.saved)
        result.status = MissingValueStatus(answer);
    return result;
}

}  // namespace vorlisk
