// SPDX-License-Identifier: MIT
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cli/commands.h"
#include "cli/device_lookup.h"
#include "cli/settings.h"
#include "cli/web_options.h"
#include "core/listing/safe_text.h"
#include "core/platform/text_codec.h"
#include "core/webapi/p2p_settings.h"

namespace vorlisk::cli {
namespace {

// Reads or writes a device's P2P registration over HTTP. RunP2p takes the action word off the
// arguments and calls RunGet or RunSet with the rest. RunGet makes one read and prints what came.
// RunSet gathers the values, has PlanP2pSave check them and only then contacts the device, reading
// its current server first if no other is known. The same option names serve both actions, but
// --user and --password-stdin mean the HTTP login in get and the P2P values in set.
constexpr const char* kSaveOk = "P2P save ok";
constexpr const char* kSaveFail = "P2P save fail";

void PrintHelp() {
    std::printf(
        "Usage: vorlisk-cli p2p get TARGET [--port N] [--show-password] [OPTIONS]\n"
        "       vorlisk-cli p2p set TARGET [--port N] --user ID [--server S] [--password-stdin]\n"
        "                           [OPTIONS]\n"
        "Reads or writes the P2P registration of the device TARGET (its IP address, IP:PORT\n"
        "or its MAC).\n\n"
        "get prints user_id=, password= (hidden unless --show-password) and server= lines;\n"
        "a value longer than 4096 characters is cut there, and stderr says so.\n"
        "  --user U               (get) same as --http-user\n"
        "  --password-stdin       (get) same as --http-password-stdin\n\n"
        "set writes all three values and prints \"%s\" or \"%s\"; ok only\n"
        "when the device answers with a 2xx status (or bare text) holding \"OK\" as a word.\n"
        "  --user ID              the P2P user ID (no \":\", at most 31 bytes)\n"
        "  --server S             the P2P server (at most 63 bytes; default: the default server)\n"
        "  --password-stdin       read the P2P password from standard input (after the HTTP\n"
        "                         password when both come from there), else\n"
        "                         $VORLISK_P2P_PASSWORD; one of the two is required. An\n"
        "                         empty line or an empty variable is an empty password\n"
        "  --default-server S     default P2P server (else $VORLISK_P2P_DEFAULT_SERVER)\n"
        "  Values shorter than 3 bytes go out as two blanks. Without --server the default\n"
        "  server is sent; without one, the device's current server is read and sent back\n"
        "  (nothing is sent when that read fails or gives no server).\n\n"
        "%s%s%s%s%s\n"
        "Exit codes: 0 ok, 1 no device with that MAC, 2 usage or refused values,\n"
        "3 unreachable, 4 timed out, 5 credentials refused, 6 no value, an answer cut off or\n"
        "too long, or save failed.\n",
        kSaveOk, kSaveFail, kHttpPortHelp, kDeviceLookupHelp, kHttpCredentialsHelp,
        kHttpTimeoutHelp, kDeviceEncodingHelp);
}

// Empty when the operator set none.
std::wstring DefaultServer(const ParsedOptions& options) {
    // An option that is present wins even when its value is empty; the environment is consulted
    // only when the option is absent.
    if (auto value = options.Value("default-server"))
        return FromUtf8(*value);
    const char* env = std::getenv("VORLISK_P2P_DEFAULT_SERVER");
    return env ? FromUtf8(env) : std::wstring();
}

// The P2P password given on standard input or in the environment; nullopt when neither gives
// one, so that a forgotten password never wipes the device's.
struct GivenPassword {
    std::optional<std::string> password;
    std::string error;  // standard input ended before the line
};

GivenPassword P2pPassword(const ParsedOptions& options) {
    // Standard input takes precedence. If it ends before a line was read, that is an error, and
    // the environment variable is not tried in its place.
    if (options.Has("password-stdin")) {
        auto line = ReadStdinLine();
        if (!line)
            return {std::nullopt, "--password-stdin: standard input ended"};
        return {std::move(line), {}};
    }
    // A variable that is set but empty counts as given and yields an empty password; only an unset
    // one leaves the password missing.
    if (const char* env = std::getenv("VORLISK_P2P_PASSWORD"))
        return {std::string(env), {}};
    return {};
}

int RunGet(const ParsedOptions& options) {
    WebCommandSetup setup = SetUpWebCommand("p2p", options, "user", "password-stdin");
    if (!setup.target)
        return SetUpFailure("p2p", setup);
    StartCommandLimit(setup);
    P2pReadResult result = ReadP2pSettings(*setup.client, *setup.target, DeviceEncoding(options));
    const QueryStatus failure =
        result.id_status != QueryStatus::kOk ? result.id_status : result.server_status;
    const bool answered =
        result.id_status == QueryStatus::kOk || result.id_status == QueryStatus::kMarkerMissing;
    if (answered) {
        std::printf("user_id=%s\n", TerminalSafe(result.user_id).c_str());
        if (result.password)
            std::printf("password=%s\n", options.Has("show-password")
                                             ? TerminalSafe(*result.password).c_str()
                                             : "<hidden>");
        std::printf("server=%s\n", TerminalSafe(result.server).c_str());
        if (result.cut)
            ReportCutValue("p2p");
    }
    return failure == QueryStatus::kOk ? kExitOk : ReportQueryFailure("p2p", failure);
}

int RunSet(const ParsedOptions& options) {
    auto user_id = options.Value("user");
    if (!user_id)
        return UsageError("p2p", "set needs --user ID");
    // The user option names the P2P ID here, so only the explicit HTTP options apply.
    WebCommandSetup setup = SetUpWebCommand("p2p", options, nullptr, nullptr);
    if (!setup.target)
        return SetUpFailure("p2p", setup);
    const GivenPassword given = P2pPassword(options);
    if (!given.error.empty())
        return UsageError("p2p", given.error);
    const P2pFields fields{FromUtf8(*user_id), FromUtf8(given.password.value_or("")),
                           FromUtf8(options.Value("server").value_or(""))};
    const std::string encoding = DeviceEncoding(options);
    const std::wstring default_server = DefaultServer(options);
    P2pSavePlan plan = PlanP2pSave(fields, default_server, encoding);
    if (plan.refusal != P2pSaveRefusal::kNone && plan.refusal != P2pSaveRefusal::kNoServer)
        return UsageError("p2p", DescribeP2pSaveRefusal(plan.refusal));
    if (!given.password)
        return UsageError("p2p",
                          "set needs the P2P password: --password-stdin or VORLISK_P2P_PASSWORD");
    StartCommandLimit(setup);
    if (plan.refusal == P2pSaveRefusal::kNoServer) {
        const P2pServerResolution current =
            ResolveP2pServer(*setup.client, *setup.target, fields, default_server, encoding);
        if (current.status != QueryStatus::kOk)
            return ReportQueryFailure("p2p", current.status);
        plan = PlanP2pSave(current.fields, default_server, encoding);
        if (plan.refusal != P2pSaveRefusal::kNone)
            return UsageError("p2p", DescribeP2pSaveRefusal(plan.refusal));
    }
    if (plan.shown.server != fields.server)
        std::fprintf(stderr, "server: %s\n", TerminalSafe(plan.shown.server).c_str());

    P2pSaveResult result = SaveP2pSettings(*setup.client, *setup.target, plan, encoding);
    if (result.saved) {
        std::printf("%s\n", kSaveOk);
        return kExitOk;
    }
    std::printf("%s\n", kSaveFail);
    return ReportQueryFailure("p2p", result.status);
}

}  // namespace

int RunP2p(CommandArgs args) {
    // Both actions share one option list, as the action is known only after parsing.
    const auto specs = WithHttpOptions({{"user", true},
                                        {"password-stdin", false},
                                        {"server", true},
                                        {"default-server", true},
                                        {"show-password", false}});
    int exit_code = kExitOk;
    auto parsed = ParseCommandLine("p2p", args, specs, PrintHelp, exit_code);
    if (!parsed)
        return exit_code;
    ParsedOptions options = *parsed;
    if (options.positionals.empty())
        return UsageError("p2p", "get or set is missing");
    // Held as its own string, since erasing the first element would invalidate a reference to it.
    const std::string action = options.positionals.front();
    options.positionals.erase(options.positionals.begin());
    if (action == "get")
        return RunGet(options);
    if (action == "set")
        return RunSet(options);
    return UsageError("p2p", "unknown action '" + action + "' (get or set)");
}

}  // namespace vorlisk::cli
