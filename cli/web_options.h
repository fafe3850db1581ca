// SPDX-License-Identifier: MIT
#pragma once
// The web commands' options and what they share: the device target, the HTTP credentials and
// time-outs from options and the environment, and how a query's outcome becomes a message and
// an exit code.
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "cli/options.h"
#include "core/webapi/device_target.h"
#include "core/webapi/http_client.h"
#include "core/webapi/query_result.h"

namespace vorlisk::cli {

// Exit codes of the web commands, beside kExitOk, kExitFailure and kExitUsage.
constexpr int kExitUnreachable = 3;
constexpr int kExitTimedOut = 4;
constexpr int kExitCredentialsRefused = 5;
// An answer without the value, one cut off or too long, or a failed save.
constexpr int kExitNoValue = 6;

// The factory credentials of most devices.
constexpr const char* kDefaultHttpUser = "admin";
constexpr const char* kDefaultHttpPassword = "admin";

constexpr const char* kHttpPortHelp =
    "  --port N               the device's HTTP port (80 or less connects to 80), also given\n"
    "                         as HOST:PORT\n";
constexpr const char* kHttpCredentialsHelp =
    "  --http-user U          HTTP user (default: $VORLISK_HTTP_USER, else admin)\n"
    "  --http-password-stdin  read the HTTP password from the first line of standard input\n"
    "                         (default: $VORLISK_HTTP_PASSWORD, else admin)\n";
// For the commands that talk to one device.
constexpr const char* kHttpTimeoutHelp =
    "  --timeout-ms N         connect and idle time-out (default 3000); the whole command,\n"
    "                         all its requests together, ends within 5 x N\n";

// "--http-user", "--http-password-stdin", "--timeout-ms" and "--device-encoding".
constexpr OptionSpec kHttpClientOptionSpecs[] = {{"http-user", true},
                                                 {"http-password-stdin", false},
                                                 {"timeout-ms", true},
                                                 {"device-encoding", true}};

// One line of standard input without its line end; nullopt at end of input.
std::optional<std::string> ReadStdinLine();

// How many --timeout-ms a whole web command may take, all its requests together.
constexpr int kCommandLimitInTimeouts = 5;

struct WebCommandSetup {
    std::optional<DeviceTarget> target;
    std::optional<CHttpClient> client;
    std::chrono::milliseconds command_limit{0};
    std::string error;         // a usage error when either is empty
    int failure = kExitUsage;  // else without `error`: the exit code, the message printed
};

// The TARGET (an IP address, HOST:PORT or a MAC) must be the only positional; without a port
// a short search finds the one the device announces. `user_alias` and `password_stdin_alias`
// name options that mean "--http-user" and "--http-password-stdin" for this command (nullptr:
// none). Reads one line of standard input when the password comes from there.
WebCommandSetup SetUpWebCommand(const std::string& command, const ParsedOptions& options,
                                const char* user_alias, const char* password_stdin_alias);

// The exit code of a set-up that gave no target, after printing its usage error if it has one.
int SetUpFailure(const std::string& command, const WebCommandSetup& setup);

// Starts the command's time limit; call it after the last read of standard input.
void StartCommandLimit(WebCommandSetup& setup);

struct HttpClientSetup {
    std::optional<CHttpClient> client;
    std::chrono::milliseconds request_limit{0};  // 5 x --timeout-ms: each request ends by then
    std::string error;                           // a usage error when client is empty
};

// The client of kHttpClientOptionSpecs, for commands that take their devices from a search.
HttpClientSetup SetUpHttpClient(const ParsedOptions& options, const char* user_alias,
                                const char* password_stdin_alias);

// The command's own options followed by "--port", kDeviceLookupOptionSpecs and
// kHttpClientOptionSpecs.
std::vector<OptionSpec> WithHttpOptions(std::initializer_list<OptionSpec> own);
// The command's own options followed by kHttpClientOptionSpecs.
std::vector<OptionSpec> WithHttpClientOptions(std::initializer_list<OptionSpec> own);

// Says on stderr that a value the device sent was cut to kMaxAnswerValueChars characters.
void ReportCutValue(const std::string& command);

// Prints "vorlisk-cli COMMAND: REASON" on stderr and returns the exit code for `status`.
int ReportQueryFailure(const std::string& command, QueryStatus status);

}  // namespace vorlisk::cli
