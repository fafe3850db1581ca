// SPDX-License-Identifier: MIT
#include "cli/web_options.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>

#include "cli/device_lookup.h"
#include "cli/settings.h"
#include "core/platform/core_dumps.h"

namespace vorlisk::cli {
namespace {

std::string FromEnvironment(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value ? value : fallback;
}

}  // namespace

std::optional<std::string> ReadStdinLine() {
    std::string line;
    if (!std::getline(std::cin, line))
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

std::vector<OptionSpec> WithHttpClientOptions(std::initializer_list<OptionSpec> own) {
    std::vector<OptionSpec> specs(own);
    specs.insert(specs.end(), std::begin(kHttpClientOptionSpecs), std::end(kHttpClientOptionSpecs));
    return specs;
}

std::vector<OptionSpec> WithHttpOptions(std::initializer_list<OptionSpec> own) {
    std::vector<OptionSpec> specs = WithHttpClientOptions(own);
    specs.push_back({"port", true});
    specs.insert(specs.end(), std::begin(kDeviceLookupOptionSpecs),
                 std::end(kDeviceLookupOptionSpecs));
    return specs;
}

HttpClientSetup SetUpHttpClient(const ParsedOptions& options, const char* user_alias,
                                const char* password_stdin_alias) {
    // Before the first password is read: every command that talks HTTP holds one, `p2p set`
    // the P2P one too.
    KeepOutOfCoreDumps();
    HttpClientSetup setup;
    auto timeout = ParseNumber(options.Value("timeout-ms").value_or("3000"), 1, 600000);
    if (!timeout) {
        setup.error = "--timeout-ms needs a number of milliseconds";
        return setup;
    }
    if (setup.error = DeviceEncodingError(options); !setup.error.empty())
        return setup;
    HttpCredentials credentials;
    credentials.user = FromEnvironment("VORLISK_HTTP_USER", kDefaultHttpUser);
    std::string user_source = "VORLISK_HTTP_USER";
    if (auto user = options.Value("http-user")) {
        credentials.user = *user;
        user_source = "--http-user";
    }
    if (user_alias)
        if (auto user = options.Value(user_alias)) {
            credentials.user = *user;
            user_source = std::string("--") + user_alias;
        }
    if (!HttpUserIsSendable(credentials.user)) {
        setup.error = user_source + ": " + kHttpUserRefusal;
        return setup;
    }
    credentials.password = FromEnvironment("VORLISK_HTTP_PASSWORD", kDefaultHttpPassword);
    if (options.Has("http-password-stdin") ||
        (password_stdin_alias && options.Has(password_stdin_alias))) {
        auto line = ReadStdinLine();
        if (!line) {
            setup.error = "--http-password-stdin: standard input ended before a password";
            return setup;
        }
        credentials.password = *line;
    }
    HttpClientOptions client_options;
    client_options.connect_timeout = std::chrono::milliseconds(*timeout);
    client_options.idle_timeout = std::chrono::milliseconds(*timeout);
    client_options.total_timeout = std::chrono::milliseconds(*timeout * kCommandLimitInTimeouts);
    setup.client.emplace(std::move(credentials), client_options);
    setup.request_limit = client_options.total_timeout;
    return setup;
}

WebCommandSetup SetUpWebCommand(const std::string& command, const ParsedOptions& options,
                                const char* user_alias, const char* password_stdin_alias) {
    WebCommandSetup setup;
    std::vector<NamedDevice> devices;
    if (auto device = OneTargetOf(options, setup.error))
        devices.push_back(std::move(*device));
    else
        return setup;
    HttpClientSetup client = SetUpHttpClient(options, user_alias, password_stdin_alias);
    if (!client.client) {
        setup.error = client.error;
        return setup;
    }
    if (setup.failure = LookUpPorts(command, options, devices); setup.failure != kExitOk) {
        // A usage error of the search's options is printed already.
        return setup;
    }
    setup.target = DeviceTarget{devices[0].host, static_cast<int32_t>(*devices[0].port)};
    setup.command_limit = client.request_limit;
    setup.client = std::move(client.client);
    return setup;
}

int SetUpFailure(const std::string& command, const WebCommandSetup& setup) {
    return setup.error.empty() ? setup.failure : UsageError(command, setup.error);
}

void StartCommandLimit(WebCommandSetup& setup) {
    setup.client->SetCommandDeadline(std::chrono::steady_clock::now() + setup.command_limit);
}

void ReportCutValue(const std::string& command) {
    std::fprintf(stderr,
                 "vorlisk-cli %s: the device sent a value longer than %zu characters; only its "
                 "first %zu are shown\n",
                 command.c_str(), kMaxAnswerValueChars, kMaxAnswerValueChars);
}

int ReportQueryFailure(const std::string& command, QueryStatus status) {
    std::fprintf(stderr, "vorlisk-cli %s: %s\n", command.c_str(), DescribeQueryStatus(status));
    switch (status) {
        case QueryStatus::kOk:
            return kExitOk;
        case QueryStatus::kInvalidHost:
        case QueryStatus::kRequestTooLong:
        case QueryStatus::kInvalidUser:
            return kExitUsage;
        case QueryStatus::kUnreachable:
            return kExitUnreachable;
        case QueryStatus::kTimedOut:
            return kExitTimedOut;
        case QueryStatus::kRefusedCredentials:
            return kExitCredentialsRefused;
        case QueryStatus::kNoAnswer:
        case QueryStatus::kMarkerMissing:
        case QueryStatus::kAnswerEndedEarly:
        case QueryStatus::kAnswerTooLong:
            return kExitNoValue;
        case QueryStatus::kCancelled:
            break;
    }
    return kExitFailure;
}

}  // namespace vorlisk::cli
