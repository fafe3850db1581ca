// SPDX-License-Identifier: MIT
// vorlisk-devsim: plays one or many network video devices for tests and for trying Vorlisk
// without hardware.
#include <atomic>
#include <clocale>
#include <cstdio>
#include <thread>

#include "cli/options.h"
#include "core/platform/console_start.h"
#include "core/platform/interrupts.h"
#include "tools/devsim/device_spec.h"
#include "tools/devsim/discovery_responder.h"
#include "tools/devsim/event_log.h"
#include "tools/devsim/interface_address.h"
#include "tools/devsim/tcp_service.h"
#include "vorlisk_version.h"

namespace {

// The signal that asked to stop, 0 while none did.
std::atomic<int> g_stop{0};

// Goes to stdout when asked for by --help, to stderr when main has no arguments to work with.
void PrintHelp(std::FILE* out = stdout) {
    std::fprintf(
        out,
        "Usage: vorlisk-devsim [--device SPEC]... [--devices FILE] [OPTIONS]\n"
        "Plays network video devices: answers discovery on UDP, serves their web interface\n"
        "and upgrade receiver on each device's HTTP port. Prints one line per request and\n"
        "change. Stops on SIGINT or SIGTERM.\n\n"
        "Options:\n"
        "  --device SPEC     one device, as key=value,... (repeatable)\n"
        "  --devices FILE    devices, one SPEC a line ('#' starts a comment)\n"
        "  --bind ADDR       discovery address (default 0.0.0.0: also joins 224.111.111.1)\n"
        "  --port N          discovery UDP port (default 6789, 0: any free port)\n"
        "  --http-bind ADDR  address of the HTTP listeners (default 0.0.0.0)\n"
        "  --no-http         no web server or upgrade receiver\n"
        "  --own-addresses   after an IP change, move the device's address on the interface\n"
        "                    the request came in on (root; Linux's ip command)\n"
        "  --version         print \"vorlisk-devsim VERSION\" and exit\n\n"
        "SPEC keys:\n%s",
        vorlisk::devsim::DeviceSpecKeysHelp());
}

// The flag tells whether the option takes a value.
constexpr vorlisk::cli::OptionSpec kOptions[] = {
    {"device", true},    {"devices", true},  {"bind", true},           {"port", true},
    {"http-bind", true}, {"no-http", false}, {"own-addresses", false}, {"version", false},
};

// Returns the exit status, so main can print the message and leave in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "vorlisk-devsim: %s\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vorlisk;
    // A C program starts in the "C" locale; this switches to the one the user's environment names.
    std::setlocale(LC_ALL, "");
    if (argc < 2) {
        // Started by a double-click: what to give it, instead of a console that closes at once.
        PrintHelp(stderr);
        KeepConsoleOpenIfAlone(argc - 1, stderr);
        return Fail("no devices given (use --device or --devices)");
    }
    // Skips the program name. argc is at least 2 here, so there is something to parse.
    auto parsed = cli::ParseOptions(std::span<char* const>(argv + 1, argc - 1), kOptions);
    if (!parsed.options)
        return Fail(parsed.error + " (see --help)");
    const cli::ParsedOptions& options = *parsed.options;
    // Help and version are handled before the remaining checks, so they work even beside a stray
    // argument or without any device.
    if (options.Has("help")) {
        PrintHelp();
        return 0;
    }
    if (options.Has("version")) {
        std::printf("vorlisk-devsim %s\n", vorlisk::kVersion);
        return 0;
    }
    if (!options.positionals.empty())
        return Fail("unexpected argument " + options.positionals[0]);

    std::vector<devsim::SimDevice> devices;
    // Files are read before the --device options, whatever their order on the command line, so
    // their devices come first in the registry. The first bad file or description ends the program
    // before any socket is opened.
    for (const auto& path : options.Values("devices")) {
        auto file = devsim::ReadDeviceFile(path);
        if (!file.devices)
            return Fail(file.error);
        devices.insert(devices.end(), file.devices->begin(), file.devices->end());
    }
    for (const auto& description : options.Values("device")) {
        auto device = devsim::ParseDeviceSpec(description);
        if (!device.device)
            return Fail("--device " + description + ": " + device.error);
        devices.push_back(std::move(*device.device));
    }
    // Still possible with arguments present: only --port was given, say, or a device file holds
    // nothing but comments.
    if (devices.empty())
        return Fail("no devices given (use --device or --devices)");

    devsim::ResponderOptions responder_options;
    responder_options.bind_address = options.Value("bind").value_or("0.0.0.0");
    if (auto port = options.Value("port")) {
        // The range makes the cast to uint16_t below lossless; 0 is allowed and asks for any free
        // port.
        auto number = cli::ParseNumber(*port, 0, 65535);
        if (!number)
            return Fail("--port must be 0 to 65535");
        responder_options.port = static_cast<uint16_t>(*number);
    }

    responder_options.own_addresses = options.Has("own-addresses");
    // Refused at startup, rather than at the first IP change, when it would be too late to tell
    // the user.
    if (responder_options.own_addresses && !devsim::CanChangeInterfaceAddresses())
        return Fail("--own-addresses is not available on this system");

    // Set up before the sockets open, so a signal that arrives during startup is kept in g_stop
    // and Run returns at once.
    vorlisk::InterruptCatcher stop_on_interrupt(g_stop);
    // On POSIX systems, writing to a connection the client has closed would otherwise raise
    // SIGPIPE and end the process.
    vorlisk::IgnoreBrokenPipes();
    // Declared before the responder and the TCP service, and so destroyed after them: the
    // responder keeps a reference to it.
    devsim::DeviceRegistry registry(std::move(devices));
    std::string error;
    auto responder = devsim::DiscoveryResponder::Open(registry, responder_options, error);
    if (!responder)
        return Fail(error);
    std::unique_ptr<devsim::TcpService> tcp;
    if (!options.Has("no-http")) {
        // A failure here exits with 1, unlike the 2 that Fail returns.
        tcp = devsim::StartTcpService(registry, options.Value("http-bind").value_or("0.0.0.0"));
        if (!tcp)
            return 1;
    }
    // Counted through the registry because `devices` was moved into it above.
    const size_t count = registry.With([](auto& all) { return all.size(); });
    // Logged only after the discovery socket is bound and the TCP service, if wanted, has started,
    // so a test can wait for this line before sending. With --port 0 it also tells which port was
    // chosen.
    devsim::LogLine("ready udp=" + std::to_string(responder->Port()) +
                    " devices=" + std::to_string(count));
    // Blocks the main thread until a signal sets g_stop; a requested stop counts as success and
    // exits with 0.
    responder->Run(g_stop);
    devsim::LogLine("stopped");
    return 0;
}
