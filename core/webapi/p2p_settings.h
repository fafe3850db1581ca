// SPDX-License-Identifier: MIT
#pragma once
// A device's P2P registration (user ID, password, server): reading it, checking and shaping new
// values before they are sent, and writing them.
#include <optional>
#include <string>

#include "core/webapi/device_target.h"
#include "core/webapi/http_client.h"
#include "core/webapi/query_result.h"

namespace vorlisk {

// Byte limits of the values as sent (before percent-encoding) and of the query path.
constexpr size_t kMaxP2pUserIdBytes = 31;
constexpr size_t kMaxP2pPasswordBytes = 31;
constexpr size_t kMaxP2pServerBytes = 63;
constexpr size_t kMaxP2pPathBytes = 255;

struct P2pFields {
    std::wstring user_id;
    std::wstring password;
    std::wstring server;
};

struct P2pReadResult {
    QueryStatus id_status = QueryStatus::kOk;
    QueryStatus server_status = QueryStatus::kOk;
    std::wstring user_id;
    std::optional<std::wstring> password;  // nullopt: the field keeps its previous text
    std::wstring server;
    bool cut = false;  // a value was longer than kMaxAnswerValueChars: only its start is kept
};

// Two requests, the second sent whatever the first returned.
P2pReadResult ReadP2pSettings(const CHttpClient& client, const DeviceTarget& target,
                              const std::string& encoding);

// The user ID and password fields from the text after "gethkp2pid=" (nullopt: marker absent).
void SplitP2pId(const std::optional<std::wstring>& rest, std::wstring& user_id,
                std::optional<std::wstring>& password);

enum class P2pSaveRefusal {
    kNone,
    kUserIdHasColon,  // the device splits "id:password" at the first ":"
    kUserIdTooLong,
    kPasswordTooLong,
    kServerTooLong,
    kPathTooLong,
    kNotEncodable,  // a character has no form in the device text encoding
    kNotAscii,      // under the automatic encoding, which writes ASCII only
    kNoServer,      // no server given, no default server set and none on the device
};

const char* DescribeP2pSaveRefusal(P2pSaveRefusal refusal);

struct P2pSavePlan {
    P2pSaveRefusal refusal = P2pSaveRefusal::kNone;
    std::string path;  // the request path, values percent-encoded; empty when refused
    P2pFields shown;   // what the fields show after the save started (replacements applied)
};

// True when a field's value is too short to be sent as it is (under 3 bytes).
bool IsShortP2pValue(const std::wstring& field, const std::string& encoding);

// The fields a save sends when the Server URL field is (nearly) empty and no default server is
// set: the device's current server, read first, so that nothing invented is ever sent.
struct P2pServerResolution {
    QueryStatus status = QueryStatus::kOk;  // of the read; kOk when none was needed
    P2pFields fields;
};
P2pServerResolution ResolveP2pServer(const CHttpClient& client, const DeviceTarget& target,
                                     const P2pFields& fields, const std::wstring& default_server,
                                     const std::string& encoding);

// Applies the short-value replacements (under 3 bytes: two blanks, or `default_server` for the
// server; with no default server a short server is refused), drops one final line feed of the
// server, checks the limits and builds the path.
P2pSavePlan PlanP2pSave(const P2pFields& fields, const std::wstring& default_server,
                        const std::string& encoding);

struct P2pSaveResult {
    QueryStatus status = QueryStatus::kOk;
    // A 2xx status (or no status line) and "OK" as a word of the body: no ASCII letter or digit
    // just before or after it.
    bool saved = false;
    bool request_sent = false;  // the device may have taken the settings, answer or not
};

P2pSaveResult SaveP2pSettings(const CHttpClient& client, const DeviceTarget& target,
                              const P2pSavePlan& plan, const std::string& encoding);

}  // namespace vorlisk
