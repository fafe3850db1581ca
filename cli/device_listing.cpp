/*
 * Writes a table of found devices to a stream as aligned text, a JSON array or CSV. PrintDevices
 * picks one of three writers, and each of them gets a device's values from Cells as a flat list of
 * wide texts. The position in that list is what ties a value to its entry in kHeaders and kKeys,
 * so a new column has to go into the same place in all three. Cells does no escaping: each writer
 * applies the one its format needs.
 */
#include "cli/device_listing.h"

#include <cwchar>
#include <vector>

#include "cli/safe_text.h"
#include "core/discovery/dotted_address.h"
#include "core/platform/text_codec.h"

namespace vorlisk::cli {
namespace {

constexpr const char* kHeaders[] = {"Index",     "Model",     "Device Name", "IP address",
                                    "HTTP Port", "RTSP Port", "MAC",         "Channels",
                                    "FLAG",      "Tag",       "Interface"};
constexpr const char* kKeys[] = {"index", "model",    "name", "ip",  "http_port", "rtsp_port",
                                 "mac",   "channels", "flag", "tag", "interface"};
// Both arrays have 11 entries, so this holds only while kColumnCount is 9; the other two are the
// tag and the interface. It compares lengths, not order, so swapped entries would still compile
// and mislabel a column.
static_assert(std::size(kHeaders) == kColumnCount + 2 && std::size(kKeys) == kColumnCount + 2);

std::vector<std::wstring> Cells(const ListedDevice& device) {
    std::vector<std::wstring> cells(device.row.texts.begin(), device.row.texts.end());
    cells.push_back(std::to_wstring(device.row.tag));
    cells.push_back(FromUtf8(FormatDottedAddress(device.interface_address)));
    return cells;
}

// Counts terminal columns, not bytes or characters: two Chinese characters are 6 bytes in UTF-8
// but usually fill 4 columns. wcswidth gives -1 for text with an unprintable character, and then
// the number of wide characters is used instead.
size_t DisplayWidth(const std::string& utf8) {
    std::wstring wide = FromUtf8(utf8);
    int width = ::wcswidth(wide.c_str(), wide.size());
    return width < 0 ? wide.size() : static_cast<size_t>(width);
}

void PrintTable(std::FILE* out, const DeviceTable& table) {
    std::vector<std::vector<std::string>> lines;
    lines.emplace_back(std::begin(kHeaders), std::end(kHeaders));
    for (const auto& device : table.Devices()) {
        std::vector<std::string> line;
        for (const auto& cell : Cells(device)) line.push_back(TerminalSafe(cell));
        lines.push_back(std::move(line));
    }
    // All lines, the headers included, are built before this point because the widest cell of a
    // column may be in the last row.
    std::vector<size_t> widths(std::size(kHeaders), 0);
    for (const auto& line : lines)
        for (size_t i = 0; i < line.size(); ++i)
            widths[i] = std::max(widths[i], DisplayWidth(line[i]));
    for (const auto& line : lines) {
        std::string text;
        for (size_t i = 0; i < line.size(); ++i) {
            text += line[i];
            // The last column gets no padding, so lines carry no padding at the end. With a column
            // width of 11, a cell of width 4 is followed by 11 - 4 + 2 = 9 spaces. The subtraction
            // cannot wrap below zero, since the width is the maximum over these same lines.
            if (i + 1 < line.size())
                text += std::string(widths[i] - DisplayWidth(line[i]) + 2, ' ');
        }
        std::fprintf(out, "%s\n", text.c_str());
    }
}

void PrintJson(std::FILE* out, const DeviceTable& table) {
    std::fprintf(out, "[");
    // The separator goes before each object and turns into a comma after the first, so no comma
    // trails the last one. An empty table comes out as [] on one line.
    const char* separator = "\n";
    for (const auto& device : table.Devices()) {
        const auto cells = Cells(device);
        std::string object = "  {";
        for (size_t i = 0; i < cells.size(); ++i) {
            if (i > 0)
                object += ", ";
            object += std::string("\"") + kKeys[i] + "\": ";
            // Index kColumnCount is the tag, which is written as a bare JSON number. The other
            // cells are strings, the ports and channels among them.
            object += (i == kColumnCount) ? ToUtf8(cells[i]) : JsonString(cells[i]);
        }
        std::fprintf(out, "%s%s}", separator, object.c_str());
        separator = ",\n";
    }
    std::fprintf(out, "%s]\n", table.Devices().empty() ? "" : "\n");
}

void PrintCsv(std::FILE* out, const DeviceTable& table) {
    std::string header;
    for (const char* key : kKeys) header += (header.empty() ? "" : ",") + std::string(key);
    std::fprintf(out, "%s\n", header.c_str());
    for (const auto& device : table.Devices()) {
        std::string line;
        const auto cells = Cells(device);
        for (size_t i = 0; i < cells.size(); ++i) line += (i ? "," : "") + CsvField(cells[i]);
        std::fprintf(out, "%s\n", line.c_str());
    }
}

}  // namespace

// The match is exact, so "JSON" in capitals yields nullopt, and the caller words the error.
std::optional<ListingFormat> ParseListingFormat(const std::string& name) {
    if (name == "table")
        return ListingFormat::kTable;
    if (name == "json")
        return ListingFormat::kJson;
    if (name == "csv")
        return ListingFormat::kCsv;
    return std::nullopt;
}

void PrintDevices(std::FILE* out, const DeviceTable& table, ListingFormat format) {
    switch (format) {
        case ListingFormat::kTable:
            return PrintTable(out, table);
        case ListingFormat::kJson:
            return PrintJson(out, table);
        case ListingFormat::kCsv:
            return PrintCsv(out, table);
    }
}

}  // namespace vorlisk::cli
