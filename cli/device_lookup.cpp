// SPDX-License-Identifier: MIT
#include "cli/device_lookup.h"

#include <algorithm>
#include <cstdio>

#include "cli/device_search.h"
#include "core/common/leading_integer.h"
#include "core/discovery/address_plan.h"
#include "core/discovery/dotted_address.h"
#include "core/discovery/timed_search.h"
#include "core/listing/safe_text.h"
#include "core/platform/text_codec.h"

namespace vorlisk::cli {
namespace {

// Long enough for a device to answer both rounds of requests, short for a command of one.
constexpr long long kLookupIdleMs = 300;
constexpr int kUnnamedPort = 80;

const ListedDevice* RowWithMac(const DeviceTable& table, uint64_t mac, bool& as_other) {
    const std::wstring text = MacText(mac);
    const ListedDevice* other = nullptr;
    for (const ListedDevice& device : table.Devices()) {
        if (device.mac == mac)
            return &device;
        if (!other && std::find(device.other_macs.begin(), device.other_macs.end(), text) !=
                          device.other_macs.end())
            other = &device;
    }
    as_other = other != nullptr;
    return nullptr;
}

std::string MacName(uint64_t mac) {
    return ToUtf8(MacText(mac));
}

}  // namespace

std::optional<NamedDevice> ParseNamedDevice(std::string_view text, std::string& error) {
    NamedDevice device{std::string(text), {}, std::nullopt, std::nullopt};
    std::string_view host = text;
    if (const auto name = ParseTargetName(text); name && name->mac) {
        device.mac = name->mac;
        return device;
    }
    if (const size_t colon = text.rfind(':'); colon != std::string_view::npos) {
        host = text.substr(0, colon);
        const auto port = ParseNumber(std::string(text.substr(colon + 1)), 1, 65535);
        if (!port) {
            error = "bad port in '" + device.given + "' (1 to 65535)";
            return std::nullopt;
        }
        device.port = static_cast<int>(*port);
    }
    if (!ParseStrictDottedAddress(host)) {
        error = "not a dotted IPv4 address or a MAC: '" + device.given + "'";
        return std::nullopt;
    }
    device.host = std::string(host);
    return device;
}

std::optional<NamedDevice> OneTargetOf(const ParsedOptions& options, std::string& error) {
    if (options.positionals.size() != 1) {
        error = options.positionals.empty()
                    ? "the device's IP address or MAC is missing"
                    : "unexpected argument '" + options.positionals[1] + "'";
        return std::nullopt;
    }
    auto device = ParseNamedDevice(options.positionals[0], error);
    const auto text = options.Value("port");
    if (!device || !text)
        return device;
    const auto port = ParseNumber(*text, 0, 65535);
    if (!port)
        error = "--port needs a number from 0 to 65535";
    else if (device->mac)
        error = "a MAC target takes the port the device announces";
    else if (device->port)
        error = "give the port once: --port or HOST:PORT";
    else
        device->port = static_cast<int>(*port);
    return error.empty() ? device : std::nullopt;
}

LookedUp LookUpDevice(const DeviceTable& table, NamedDevice& device) {
    const ListedDevice* row = nullptr;
    if (device.mac) {
        bool as_other = false;
        row = RowWithMac(table, *device.mac, as_other);
        if (!row)
            return as_other ? LookedUp::kInConflict : LookedUp::kNotFound;
        const std::string ip = ToUtf8(row->row.texts[kColumnIp]);
        if (!ParseStrictDottedAddress(ip))
            return LookedUp::kNoAddress;
        device.host = ip;
    } else {
        row = table.AtIp(FromUtf8(device.host));
        if (!row)
            return LookedUp::kNotFound;
    }
    device.port = ReadLeadingInteger(row->row.texts[kColumnHttpPort]);
    return LookedUp::kFound;
}

int LookUpPorts(const std::string& command, const ParsedOptions& options,
                std::vector<NamedDevice>& devices) {
    const auto settings = ParseSearchSettings(command, options, kLookupIdleMs);
    if (!settings)
        return kExitUsage;
    if (std::all_of(devices.begin(), devices.end(),
                    [](const NamedDevice& device) { return device.port.has_value(); }))
        return kExitOk;
    const SearchOutcome found = SearchForDevices(*settings);
    const char* name = command.c_str();
    if (!found.searched)
        std::fprintf(stderr, "vorlisk-cli %s: no usable IPv4 interface to search from\n", name);
    int exit_code = kExitOk;
    for (NamedDevice& device : devices) {
        if (device.port)
            continue;
        const LookedUp looked = LookUpDevice(found.table, device);
        const std::string given = TerminalSafe(FromUtf8(device.given));
        switch (looked) {
            case LookedUp::kFound:
                std::fprintf(stderr, "vorlisk-cli %s: %s announces HTTP port %d%s\n", name,
                             device.host.c_str(), *device.port,
                             device.mac ? (" (" + given + ")").c_str() : "");
                break;
            case LookedUp::kNotFound:
                if (device.mac) {
                    std::fprintf(stderr, "vorlisk-cli %s: no device with MAC %s answered\n", name,
                                 MacName(*device.mac).c_str());
                    exit_code = kExitFailure;
                } else {
                    device.port = kUnnamedPort;
                    std::fprintf(stderr,
                                 "vorlisk-cli %s: no device at %s answered the search; using "
                                 "port %d\n",
                                 name, device.host.c_str(), kUnnamedPort);
                }
                break;
            case LookedUp::kNoAddress:
                std::fprintf(stderr,
                             "vorlisk-cli %s: the device with MAC %s answers with an IP text "
                             "that is no IPv4 address\n",
                             name, MacName(*device.mac).c_str());
                exit_code = kExitFailure;
                break;
            case LookedUp::kInConflict:
                std::fprintf(stderr,
                             "vorlisk-cli %s: the device with MAC %s answers in an IP conflict; "
                             "name it by IP:PORT\n",
                             name, MacName(*device.mac).c_str());
                exit_code = kExitFailure;
                break;
        }
    }
    return exit_code;
}

}  // namespace vorlisk::cli
