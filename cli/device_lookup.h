// SPDX-License-Identifier: MIT
#pragma once
// The device a one-device command names, by its IP address (with :PORT or not) or its MAC, and
// the short search that finds the HTTP port it announces when none is given.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "core/discovery/device_table.h"

namespace vorlisk::cli {

// "--wait-ms" and "--until-idle" of the search that finds a port.
constexpr OptionSpec kDeviceLookupOptionSpecs[] = {{"wait-ms", true}, {"until-idle", true}};

constexpr const char* kDeviceLookupHelp =
    "  Without --port (or HOST:PORT) a short search finds the device and uses the HTTP port\n"
    "  it announces (stderr says which); when no device answers, port 80 is used. A MAC\n"
    "  target always takes the announced port.\n"
    "  --wait-ms N            how long that search waits at most (default 2000)\n"
    "  --until-idle MS        it ends MS after the last new device (default 300)\n";

struct NamedDevice {
    std::string given;  // as the command line gave it
    std::string host;   // the dotted address; for a MAC once found
    std::optional<uint64_t> mac;
    std::optional<int> port;  // given, or found by LookUpPorts
};

// "A.B.C.D", "A.B.C.D:PORT" (1 to 65535) or a MAC (six hex pairs split by ':' or '-');
// nullopt with `error` set otherwise.
std::optional<NamedDevice> ParseNamedDevice(std::string_view text, std::string& error);

// The one TARGET among the positionals with its --port (0 to 65535) if given; nullopt with
// `error` set otherwise.
std::optional<NamedDevice> OneTargetOf(const ParsedOptions& options, std::string& error);

// What a search says of one named device.
enum class LookedUp {
    kFound,       // at `host`, port as announced
    kNotFound,    // no row answers (by address: port 80 then)
    kNoAddress,   // its row's IP text is no dotted address a request could name
    kInConflict,  // its MAC answers only as another device at a row's address
};
LookedUp LookUpDevice(const DeviceTable& table, NamedDevice& device);

// Gives every device without a port the one its search row announces, with one search for
// all of them (none when each has a port), saying on stderr what was found. kExitOk, else the
// exit code after the message: a usage error, or a MAC target that cannot be reached.
int LookUpPorts(const std::string& command, const ParsedOptions& options,
                std::vector<NamedDevice>& devices);

}  // namespace vorlisk::cli
