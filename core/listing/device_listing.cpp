#include "core/listing/device_listing.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "core/discovery/dotted_address.h"
#include "core/listing/safe_text.h"

namespace vorlisk {
namespace {

constexpr const char* kHeaders[] = {"Index",     "Model",     "Device Name", "IP address",
                                    "HTTP Port", "RTSP Port", "MAC",         "Channels",
                                    "FLAG",      "Tag",       "Interface"};
constexpr const char* kKeys[] = {"index", "model",    "name", "ip",  "http_port", "rtsp_port",
                                 "mac",   "channels", "flag", "tag", "interface"};
constexpr size_t kCellCount = std::size(kHeaders);
constexpr size_t kTagCell = kColumnCount;
static_assert(kCellCount == kColumnCount + 2 && std::size(kKeys) == kCellCount);

std::vector<std::wstring> Cells(const ListedDevice& device) {
    std::vector<std::wstring> cells(device.row.texts.begin(), device.row.texts.end());
    cells.push_back(std::to_wstring(device.row.tag));
    const std::string interface = FormatDottedAddress(device.interface_address);
    cells.emplace_back(interface.begin(), interface.end());
    return cells;
}

size_t DisplayWidth(const std::wstring& text) {
    const int width = ::wcswidth(text.c_str(), text.size());
    return width < 0 ? text.size() : static_cast<size_t>(width);
}

void WriteTable(std::span<const ListedDevice* const> devices, const ListingSink& sink) {
    std::vector<size_t> widths;
    for (const char* header : kHeaders) widths.push_back(std::char_traits<char>::length(header));
    for (const ListedDevice* device : devices) {
        const auto cells = Cells(*device);
        for (size_t i = 0; i < kCellCount; ++i)
            widths[i] = std::max(widths[i], DisplayWidth(TerminalEscaped(cells[i])));
    }
    auto write_line = [&](auto&& cell_text, auto&& cell_width) {
        std::string line;
        for (size_t i = 0; i < kCellCount; ++i) {
            line += cell_text(i);
            if (i + 1 < kCellCount)
                line += std::string(widths[i] - cell_width(i) + 2, ' ');
        }
        sink(line + "\n");
    };
    write_line([](size_t i) { return std::string(kHeaders[i]); },
               [](size_t i) { return std::char_traits<char>::length(kHeaders[i]); });
    for (const ListedDevice* device : devices) {
        const auto cells = Cells(*device);
        write_line([&](size_t i) { return TerminalSafe(cells[i]); },
                   [&](size_t i) { return DisplayWidth(TerminalEscaped(cells[i])); });
    }
}

std::string JsonObject(const ListedDevice& device) {
    const auto cells = Cells(device);
    std::string object = "{";
    for (size_t i = 0; i < kCellCount; ++i) {
        object += std::string(i ? ", " : "") + "\"" + kKeys[i] + "\": ";
        object += (i == kTagCell) ? std::to_string(device.row.tag) : JsonString(cells[i]);
    }
    object += ", \"other_macs\": [";
    for (size_t i = 0; i < device.other_macs.size(); ++i)
        object += (i ? ", " : "") + JsonString(device.other_macs[i]);
    return object + "], \"other_mac_count\": " + std::to_string(device.other_mac_count) + "}";
}

void WriteJson(std::span<const ListedDevice* const> devices, const ListingSink& sink) {
    sink("[");
    const char* separator = "\n  ";
    for (const ListedDevice* device : devices) {
        sink(separator + JsonObject(*device));
        separator = ",\n  ";
    }
    sink(devices.empty() ? "]\n" : "\n]\n");
}

void WriteCsv(std::span<const ListedDevice* const> devices, const ListingSink& sink) {
    std::string header;
    for (const char* key : kKeys) header += (header.empty() ? "" : ",") + std::string(key);
    sink(header + "\n");
    for (const ListedDevice* device : devices) {
        std::string line;
        const auto cells = Cells(*device);
        for (size_t i = 0; i < kCellCount; ++i) line += (i ? "," : "") + CsvField(cells[i]);
        sink(line + "\n");
    }
}

}  // namespace

std::optional<ListingFormat> ParseListingFormat(std::string_view name) {
    if (name == "table")
        return ListingFormat::kTable;
    if (name == "json")
        return ListingFormat::kJson;
    if (name == "csv")
        return ListingFormat::kCsv;
    return std::nullopt;
}

void WriteDevices(std::span<const ListedDevice* const> devices, ListingFormat format,
                  const ListingSink& sink) {
    switch (format) {
        case ListingFormat::kTable:
            return WriteTable(devices, sink);
        case ListingFormat::kJson:
            return WriteJson(devices, sink);
        case ListingFormat::kCsv:
            return WriteCsv(devices, sink);
    }
}

void WriteDevices(const DeviceTable& table, ListingFormat format, const ListingSink& sink) {
    std::vector<const ListedDevice*> devices;
    devices.reserve(table.Size());
    for (const ListedDevice& device : table.Devices()) devices.push_back(&device);
    WriteDevices(devices, format, sink);
}

std::string FormatDevices(const DeviceTable& table, ListingFormat format) {
    std::string out;
    WriteDevices(table, format, [&](std::string_view piece) { out += piece; });
    return out;
}

}  // namespace vorlisk
