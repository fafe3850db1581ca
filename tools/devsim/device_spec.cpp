// SPDX-License-Identifier: MIT
#include "tools/devsim/device_spec.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>

namespace vorlisk::devsim {
namespace {

// Reads simulated devices from text, one description of comma-separated key=value items per
// device. ParseDeviceSpec splits the items, decodes each value and passes it to the setter that
// the key table holds for its key. ReadDeviceFile does this for each line of a file that isn't
// blank or a comment. Both stop at the first error and return its message in place of a result.
std::optional<std::string> PercentDecode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        unsigned value = 0;
        // Two characters must follow the percent sign: "%41" passes and gives "A", "%4" is
        // refused.
        if (i + 2 >= text.size())
            return std::nullopt;
        auto [ptr, ec] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
        // from_chars stops quietly at the first character that isn't a hex digit, so "%4g" is
        // caught only by the end pointer.
        if (ec != std::errc() || ptr != text.data() + i + 3)
            return std::nullopt;
        out += static_cast<char>(value);
        i += 2;
    }
    return out;
}

template <typename T>
bool ReadUnsigned(const std::string& text, T& out, unsigned long long max) {
    unsigned long long value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end pointer rejects "80x", and the limit is tested before the cast, which would turn 256
    // into 0 for a byte field. On failure `out` keeps its value.
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || value > max)
        return false;
    out = static_cast<T>(value);
    return true;
}

bool ReadMac(const std::string& text, std::array<uint8_t, 6>& mac) {
    unsigned b[6];
    char tail;
    // `tail` catches text after the sixth group: it makes the count 7, while a missing group makes
    // it less than 6. `mac` is written only after a full match.
    if (std::sscanf(text.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x%c", &b[0], &b[1], &b[2], &b[3], &b[4],
                    &b[5], &tail) != 6)
        return false;
    for (int i = 0; i < 6; ++i) mac[i] = static_cast<uint8_t>(b[i]);
    return true;
}

using Setter = std::function<bool(SimDevice&, const std::string&)>;

Setter Text(std::string SimDevice::*field) {
    return [field](SimDevice& d, const std::string& v) {
        d.*field = v;
        return true;
    };
}

// `max` must fit in T, because ReadUnsigned casts without a further check.
template <typename T>
Setter Number(T SimDevice::*field, unsigned long long max) {
    return
        [field, max](SimDevice& d, const std::string& v) { return ReadUnsigned(v, d.*field, max); };
}

// The table is built on the first call and then shared. A new key also needs a line in
// DeviceSpecKeysHelp, whose text isn't made from this table.
const std::map<std::string, Setter>& Setters() {
    static const std::map<std::string, Setter> setters = {
        {"type", Text(&SimDevice::type)},
        {"name", Text(&SimDevice::name)},
        {"ip", Text(&SimDevice::ip)},
        {"model", Text(&SimDevice::model)},
        {"http", Number(&SimDevice::http_port, 0xFFFFFFFFull)},
        {"rtsp", Number(&SimDevice::rtsp_port, 0xFFFFFFFFull)},
        {"channels", Number(&SimDevice::channels, 255)},
        {"flag", Number(&SimDevice::flag, 255)},
        {"ch166", Number(&SimDevice::dvs_channels, 255)},
        {"answers", Number(&SimDevice::answers_per_request, 16)},
        {"mac", [](SimDevice& d, const std::string& v) { return ReadMac(v, d.mac); }},
        {"answer",
         [](SimDevice& d, const std::string& v) {
             if (v != "unicast" && v != "broadcast")
                 return false;
             d.answer = v == "unicast" ? AnswerMode::kUnicast : AnswerMode::kBroadcast;
             return true;
         }},
        {"mask", Text(&SimDevice::mask)},
        {"gateway", Text(&SimDevice::gateway)},
        {"dns", Text(&SimDevice::dns)},
        {"firmware", Text(&SimDevice::firmware)},
        {"user", Text(&SimDevice::http_user)},
        {"password", Text(&SimDevice::http_password)},
        {"p2p_id", Text(&SimDevice::p2p_id)},
        {"p2p_password", Text(&SimDevice::p2p_password)},
        {"p2p_server", Text(&SimDevice::p2p_server)},
        {"web_fault", Text(&SimDevice::web_fault)},
        {"upgrade_fault", Text(&SimDevice::upgrade_fault)},
        {"upgrade_rate", Number(&SimDevice::upgrade_rate_kib, 1u << 20)},
        {"upgrade_code", Number(&SimDevice::upgrade_code, 0x7FFFFFFFull)},
    };
    return setters;
}

}  // namespace

SpecOutcome ParseDeviceSpec(std::string_view description) {
    SimDevice device;
    while (!description.empty()) {
        size_t comma = description.find(',');
        std::string_view item = description.substr(0, comma);
        // The last item has no comma after it; the empty view then ends the loop.
        description =
            comma == std::string_view::npos ? std::string_view() : description.substr(comma + 1);
        // Doubled or trailing commas are harmless, and an empty description gives a device with
        // its defaults.
        if (item.empty())
            continue;
        // Only the first '=' splits, so "user=a=b" sets the user to "a=b".
        size_t eq = item.find('=');
        if (eq == std::string_view::npos)
            return {std::nullopt, "'" + std::string(item) + "' has no '='"};
        std::string key(item.substr(0, eq));
        // Decoding comes after the split, so a value can hold a comma written as %2C.
        auto value = PercentDecode(item.substr(eq + 1));
        if (!value)
            return {std::nullopt, "bad percent escape in " + key};
        auto setter = Setters().find(key);
        if (setter == Setters().end())
            return {std::nullopt, "unknown key '" + key + "'"};
        // Items apply in order, so a repeated key keeps its last value.
        if (!setter->second(device, *value))
            return {std::nullopt, "bad value for " + key + ": '" + *value + "'"};
    }
    return {device, {}};
}

FileOutcome ReadDeviceFile(const std::string& path) {
    std::ifstream file(path);
    if (!file)
        return {std::nullopt, "cannot read " + path};
    std::vector<SimDevice> devices;
    std::string line;
    // Skipped lines count too, so the number in an error matches the line in the file.
    for (int number = 1; std::getline(file, line); ++number) {
        // Removes the CR of a CRLF ending before the blank test, which would otherwise miss a line
        // holding only a CR.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        auto parsed = ParseDeviceSpec(line);
        // One bad line fails the whole file; devices already read are dropped.
        if (!parsed.device)
            return {std::nullopt, path + ":" + std::to_string(number) + ": " + parsed.error};
        devices.push_back(std::move(*parsed.device));
    }
    return {std::move(devices), {}};
}

const char* DeviceSpecKeysHelp() {
    return "  type, name, ip, model          texts of the device reply\n"
           "  http, rtsp                     ports (http=0: any free port)\n"
           "  mac=00:11:22:33:44:55, channels, flag, ch166 (reply byte 166)\n"
           "  answer=unicast|broadcast       where replies go (broadcast: to the requester's "
           "port)\n"
           "  answers=N                      replies per search request (default 1)\n"
           "  mask, gateway, dns             initial IP settings\n"
           "  firmware, user, password       web interface and its credentials\n"
           "  p2p_id, p2p_password, p2p_server\n"
           "  web_fault=split|split_marker|keepalive|silent|close|stall|trickle|refuse\n"
           "  upgrade_fault=silent|close|no_at|reject|drop|slow   fault modes for tests\n"
           "  upgrade_rate=N                 the upgrade receiver takes N KiB/s (a slow link)\n"
           "  upgrade_code=N                 completion code answered to a whole package\n"
           "                                 (default 0: accepted)\n";
}

}  // namespace vorlisk::devsim
