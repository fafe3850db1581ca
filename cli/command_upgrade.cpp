#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <vector>

#include "cli/commands.h"
#include "cli/options.h"
#include "cli/safe_text.h"
#include "cli/upgrade_progress.h"
#include "core/platform/text_codec.h"
#include "core/upgrade/upgrade_messages.h"
#include "core/upgrade/upload_package.h"

namespace vorlisk::cli {
namespace {

constexpr OptionSpec kOptions[] = {{"package", true}};
constexpr int kDefaultPort = 80;

std::atomic<bool> g_cancel{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void OnInterrupt(int) {
    g_cancel.store(true);
}

// Ctrl-C cancels the running upload (and the ones after it) instead of killing the process.
class InterruptCancels {
  public:
    InterruptCancels() {
        struct sigaction action {};
        action.sa_handler = OnInterrupt;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &previous_int_);
        sigaction(SIGTERM, &action, &previous_term_);
    }
    ~InterruptCancels() {
        sigaction(SIGINT, &previous_int_, nullptr);
        sigaction(SIGTERM, &previous_term_, nullptr);
    }

  private:
    struct sigaction previous_int_ {};
    struct sigaction previous_term_ {};
};

void PrintHelp() {
    std::printf(
        "Usage: vorlisk-cli upgrade --package FILE HOST[:PORT]...\n"
        "Uploads the firmware package FILE to each device in turn, on its HTTP port (default\n"
        "80), and prints each device's outcome. Ctrl-C cancels.\n"
        "Progress shows as a bar on a terminal, else as a line per tenth of the package, on\n"
        "stderr; the outcomes go to stdout, one line per device.\n\n"
        "  --package FILE  the package (*.package, *.PKG); smaller than 2 GiB\n\n"
        "Exit codes: 0 every device reported success, 1 any other outcome, 2 usage.\n");
}

struct Target {
    std::string host;
    int port = kDefaultPort;
};

bool ParseTarget(const std::string& text, Target& target, std::string& error) {
    const size_t colon = text.rfind(':');
    target.host = text.substr(0, colon);
    if (colon != std::string::npos) {
        auto port = ParseNumber(text.substr(colon + 1), 1, 65535);
        if (!port) {
            error = "bad port in '" + text + "' (1 to 65535)";
            return false;
        }
        target.port = static_cast<int>(*port);
    }
    if (target.host.empty()) {
        error = "no host in '" + text + "'";
        return false;
    }
    return true;
}

int UploadTo(const Target& target, const std::string& package) {
    const std::string name = target.host + ":" + std::to_string(target.port);
    std::printf("%s %s\n", ToUtf8(kStartLoadMessage).c_str(), name.c_str());
    std::fflush(stdout);
    UpgradeProgress progress(stderr, ::isatty(STDERR_FILENO) == 1, name);
    UploadControl control;
    control.cancel = &g_cancel;
    control.on_progress = [&](const UploadProgress& p) { progress.Update(p); };
    const int code = UploadPackage(target.host, target.port, package, control);
    progress.Finish();
    return code;
}

}  // namespace

int RunUpgrade(CommandArgs args) {
    auto parsed = ParseOptions(args, kOptions);
    if (!parsed.options)
        return UsageError("upgrade", parsed.error);
    const ParsedOptions& options = *parsed.options;
    if (options.Has("help")) {
        PrintHelp();
        return kExitOk;
    }
    auto package = options.Value("package");
    if (!package || package->empty())
        return UsageError("upgrade", "--package FILE is required");
    if (options.positionals.empty())
        return UsageError("upgrade", "give at least one HOST[:PORT]");
    std::vector<Target> targets(options.positionals.size());
    std::string error;
    for (size_t i = 0; i < targets.size(); ++i)
        if (!ParseTarget(options.positionals[i], targets[i], error))
            return UsageError("upgrade", error);

    InterruptCancels interrupt_cancels;
    std::vector<DeviceUpgradeOutcome> outcomes;
    bool all_succeeded = true;
    for (const Target& target : targets) {
        DeviceUpgradeOutcome outcome{target.host, target.port, std::nullopt};
        if (!g_cancel.load())
            outcome.code = UploadTo(target, *package);
        all_succeeded = all_succeeded && outcome.code == kUploadSucceeded;
        outcomes.push_back(outcome);
    }
    for (const DeviceUpgradeOutcome& outcome : outcomes)
        std::printf("%s\n", TerminalSafe(UpgradeSummary({&outcome, 1})).c_str());
    return all_succeeded ? kExitOk : kExitFailure;
}

}  // namespace vorlisk::cli
