// SPDX-License-Identifier: MIT
#include "core/listing/device_listing.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/discovery/dotted_address.h"
#include "core/listing/safe_text.h"

namespace vorlisk {
namespace {

// Entry i here, entry i of kKeys and cell i of Cells::operator[] are the same column. The row's
// own text columns come first, in the order of their kColumn constants, then the tag and the
// interface. A new column has to be added to both arrays and to the operator at the same place.
constexpr const char* kHeaders[] = {"Index",     "Model",     "Device Name", "IP address",
                                    "HTTP Port", "RTSP Port", "MAC",         "Channels",
                                    "FLAG",      "Tag",       "Interface"};
constexpr const char* kKeys[] = {"index", "model",    "name", "ip",  "http_port", "rtsp_port",
                                 "mac",   "channels", "flag", "tag", "interface"};
// After the interface in JSON and CSV.
constexpr const char* kSubnetKey = "on_interface_subnet";
constexpr size_t kCellCount = std::size(kHeaders);
constexpr size_t kTagCell = kColumnCount;
constexpr size_t kInterfaceCell = kColumnCount + 1;
// Catches an entry missing from one array, but not two entries in a different order.
static_assert(kCellCount == kColumnCount + 2 && std::size(kKeys) == kCellCount);

// What the sink gets at a time: few calls, and never the whole listing at once.
constexpr size_t kFlushSize = 64 * 1024;

// The search's own columns, then the caller's.
class Columns {
  public:
    // Keeps only a view of the caller's columns, so their array must outlive this object.
    Columns(std::span<const ListingColumn> extra, ListingIndex index)
        : extra_(extra), index_(index) {}
    size_t Count() const { return kCellCount + extra_.size(); }
    const char* Header(size_t i) const {
        // With 11 own columns, i = 11 is extra_[0].
        return i < kCellCount ? kHeaders[i] : extra_[i - kCellCount].header;
    }
    const char* Key(size_t i) const {
        return i < kCellCount ? kKeys[i] : extra_[i - kCellCount].key;
    }
    std::span<const ListingColumn> Extra() const { return extra_; }
    bool NumbersIndex() const { return index_ == ListingIndex::kInOrderGiven; }

  private:
    std::span<const ListingColumn> extra_;
    ListingIndex index_;
};

// A device's cells: the row's nine texts, the tag, the interface address and the caller's.
class Cells {
  public:
    // `position` counts from 0 in the order written: the first device gets index "1" when the
    // index is numbered, and the same value is handed to the caller's cell functions.
    Cells(const ListedDevice& device, size_t position, const Columns& columns)
        : device_(device),
          index_(columns.NumbersIndex() ? Narrow(std::to_string(position + 1), index_text_)
                                        : std::wstring_view(device.row.texts[kColumnIndex])),
          tag_(Narrow(std::to_string(device.row.tag), tag_text_)),
          interface_(Narrow(FormatDottedAddress(device.interface_address), interface_text_)) {
        // Each caller's function runs once per Cells object. WriteTable builds two for every
        // device, so it calls them twice and relies on getting the same text both times.
        for (const ListingColumn& column : columns.Extra()) extra_.push_back(column.cell(position));
    }
    // The view points into this object or into the device's row, so it is good only while both
    // live. The index is tested first because it may be the renumbered text instead of the row's
    // own.
    std::wstring_view operator[](size_t i) const {
        if (i == kColumnIndex)
            return index_;
        if (i < kColumnCount)
            return ListedCell(i, device_.row.texts[i]);
        if (i >= kCellCount)
            return extra_[i - kCellCount];
        return i == kTagCell ? tag_ : interface_;
    }

  private:
    // These texts are short ASCII: kept in place, so a row costs no allocation.
    using ShortText = std::array<wchar_t, 16>;
    // Copies the digits out of the temporary string, which is gone once the constructor's
    // initialiser ends; the returned view refers to `text` instead. Sixteen places hold the
    // longest dotted IPv4 address, 15 characters, and anything longer would be cut.
    static std::wstring_view Narrow(const std::string& ascii, ShortText& text) {
        const size_t length = std::min(ascii.size(), text.size());
        std::copy_n(ascii.begin(), length, text.begin());
        return std::wstring_view(text.data(), length);
    }

    const ListedDevice& device_;
    // The three buffers must stay declared before the views: members are initialised in
    // declaration order, so a buffer declared later would be zeroed after Narrow had filled it.
    ShortText index_text_{};
    ShortText tag_text_{};
    ShortText interface_text_{};
    // These may point into the buffers above, so a copied Cells would still refer to the
    // original's texts.
    std::wstring_view index_;
    std::wstring_view tag_;
    std::wstring_view interface_;
    std::vector<std::wstring> extra_;  // empty unless the caller adds columns
};

// Gathers output and hands it on in pieces of at least kFlushSize; the destructor sends the
// remainder, so a listing is complete only once this object is gone.
class BufferedSink {
  public:
    explicit BufferedSink(const ListingSink& sink) : sink_(sink) {}
    ~BufferedSink() { Flush(); }
    std::string& Text() { return text_; }
    // Called after whole rows, so a piece handed on here never breaks off inside a cell or a UTF-8
    // sequence. A piece can exceed kFlushSize by the part of a row that crossed it.
    void LineDone() {
        if (text_.size() >= kFlushSize)
            Flush();
    }

  private:
    void Flush() {
        if (!text_.empty())
            sink_(text_);
        text_.clear();
    }
    const ListingSink& sink_;
    std::string text_;
};

// Runs over the devices twice: the first pass finds the column widths, the second writes. Without
// devices only the header line comes out.
void WriteTable(std::span<const ListedDevice* const> devices, const Columns& columns,
                const ListingSink& sink) {
    const size_t count = columns.Count();
    // Each cell is measured once: columns are as wide as their widest cell.
    std::vector<size_t> cell_widths;
    cell_widths.reserve(devices.size() * count);
    std::vector<size_t> widths(count);
    // Headers are measured in bytes, which equals their width on screen only for ASCII, so the
    // caller's headers should be ASCII too.
    for (size_t i = 0; i < count; ++i)
        widths[i] = std::char_traits<char>::length(columns.Header(i));
    for (size_t position = 0; position < devices.size(); ++position) {
        const Cells cells(*devices[position], position, columns);
        for (size_t i = 0; i < count; ++i) {
            cell_widths.push_back(TerminalWidth(cells[i]));
            widths[i] = std::max(widths[i], cell_widths.back());
        }
    }
    BufferedSink out(sink);
    // Fills a cell up to its column's width plus a gap of two: "Model" in a column 8 wide gets 8 -
    // 5 + 2 = 5 blanks. The last column gets none, so lines do not end in padding.
    auto pad = [&](size_t i, size_t width) {
        if (i + 1 < count)
            out.Text().append(widths[i] - width + 2, ' ');
    };
    for (size_t i = 0; i < count; ++i) {
        out.Text() += columns.Header(i);
        pad(i, std::char_traits<char>::length(columns.Header(i)));
    }
    out.Text() += '\n';
    // Walks the widths in the order the first pass stored them, row by row, so both loops must
    // visit the cells alike.
    const size_t* cell_width = cell_widths.data();
    for (size_t position = 0; position < devices.size(); ++position) {
        const Cells cells(*devices[position], position, columns);
        for (size_t i = 0; i < count; ++i) {
            // TerminalWidth measured the escaped form that is written here; if the two treated a
            // character differently, the columns would no longer line up.
            AppendTerminalSafe(out.Text(), cells[i]);
            pad(i, *cell_width++);
        }
        out.Text() += '\n';
        out.LineDone();
    }
}

// The key is written as it stands, so it must not contain anything JSON needs escaped. This holds
// for the keys of ListingColumn and ListingMember too.
void AppendJsonKey(std::string& out, std::string_view key) {
    out += '"';
    out += key;
    out += "\": ";
}

const char* Boolean(bool value) {
    return value ? "true" : "false";
}

// The tag is missing here because AppendJsonObject writes it straight from the row's integer.
bool IsNumberCell(size_t i) {
    return i == kColumnIndex || i == kColumnHttpPort || i == kColumnRtspPort ||
           i == kColumnChannels || i == kColumnFlag;
}

// A cell of a numeric column as a JSON number; null when its text is no decimal integer.
void AppendJsonNumber(std::string& out, std::wstring_view text) {
    // "8000" and "-5" pass; "", "-" and "abc" become null, and so does "08000", since JSON allows
    // no leading zero. The length test comes first, so that text[digits_from] is read only when it
    // exists.
    const size_t digits_from = !text.empty() && text[0] == L'-' ? 1 : 0;
    constexpr size_t kMostDigits = 18;  // stays exact in every reader
    const bool number = text.size() > digits_from && text.size() - digits_from <= kMostDigits &&
                        (text.size() - digits_from == 1 || text[digits_from] != L'0') &&
                        std::all_of(text.begin() + digits_from, text.end(),
                                    [](wchar_t c) { return c >= L'0' && c <= L'9'; });
    if (!number) {
        out += "null";
        return;
    }
    for (wchar_t c : text) out += static_cast<char>(c);
}

void AppendJsonObject(std::string& out, const ListedDevice& device, size_t position,
                      const Columns& columns, const InterfaceNetworks& networks,
                      std::span<const ListingMember> leading = {}) {
    const Cells cells(device, position, columns);
    out += '{';
    // Each leading member brings its own comma; the index column always follows, so none is left
    // dangling.
    for (const ListingMember& member : leading) {
        AppendJsonKey(out, member.key);
        AppendJsonString(out, member.text);
        out += ", ";
    }
    for (size_t i = 0; i < columns.Count(); ++i) {
        if (i > 0)
            out += ", ";
        AppendJsonKey(out, columns.Key(i));
        if (i == kTagCell)
            out += std::to_string(device.row.tag);
        else if (IsNumberCell(i))
            AppendJsonNumber(out, cells[i]);
        else
            AppendJsonString(out, cells[i]);
        // The subnet member has no entry in kKeys and no cell number. It is slipped in after the
        // interface, ahead of the caller's columns; WriteCsv does the same in its header and its
        // rows.
        if (i == kInterfaceCell) {
            out += ", ";
            AppendJsonKey(out, kSubnetKey);
            out += Boolean(IsOnInterfaceSubnet(device, networks));
        }
    }
    out += ", \"other_macs\": [";
    for (size_t i = 0; i < device.other_macs.size(); ++i) {
        if (i > 0)
            out += ", ";
        AppendJsonString(out, device.other_macs[i]);
    }
    // The count is the device's own field, not the length of the array just written.
    out += "], \"other_mac_count\": " + std::to_string(device.other_mac_count) + "}";
}

void WriteJson(std::span<const ListedDevice* const> devices, const Columns& columns,
               const InterfaceNetworks& networks, const ListingSink& sink) {
    BufferedSink out(sink);
    out.Text() += '[';
    // The first object follows the bracket without a comma, the later ones get one before them. An
    // empty list closes at once as "[]".
    const char* separator = "\n  ";
    for (size_t position = 0; position < devices.size(); ++position) {
        out.Text() += separator;
        AppendJsonObject(out.Text(), *devices[position], position, columns, networks);
        separator = ",\n  ";
        out.LineDone();
    }
    out.Text() += devices.empty() ? "]\n" : "\n]\n";
}

// The header line carries the JSON keys, not the table's headers. The other MACs are left out, and
// numeric cells go through AppendCsvField like any text.
void WriteCsv(std::span<const ListedDevice* const> devices, const Columns& columns,
              const InterfaceNetworks& networks, const ListingSink& sink) {
    BufferedSink out(sink);
    for (size_t i = 0; i < columns.Count(); ++i) {
        if (i > 0)
            out.Text() += ',';
        out.Text() += columns.Key(i);
        if (i == kInterfaceCell) {
            out.Text() += ',';
            out.Text() += kSubnetKey;
        }
    }
    out.Text() += '\n';
    for (size_t position = 0; position < devices.size(); ++position) {
        const ListedDevice& device = *devices[position];
        const Cells cells(device, position, columns);
        // The same test at kInterfaceCell as in the header loop keeps each row's fields under
        // their names.
        for (size_t i = 0; i < columns.Count(); ++i) {
            if (i > 0)
                out.Text() += ',';
            AppendCsvField(out.Text(), cells[i]);
            if (i == kInterfaceCell) {
                out.Text() += ',';
                out.Text() += Boolean(IsOnInterfaceSubnet(device, networks));
            }
        }
        out.Text() += '\n';
        out.LineDone();
    }
}

}  // namespace

std::wstring_view ListedCell(size_t column, std::wstring_view text) {
    if (column != kColumnModel)
        return text;
    // For "TYPE " the last non-blank is at 3, which leaves "TYPE"; a text of blanks only gives an
    // empty view. The result still points into the caller's text.
    const size_t end = text.find_last_not_of(L' ');
    return text.substr(0, end == std::wstring_view::npos ? 0 : end + 1);
}

// Matches exactly and in lower case: "JSON" gives no format.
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
                  const ListingSink& sink, std::span<const ListingColumn> extra,
                  const InterfaceNetworks* networks, ListingIndex index) {
    const Columns columns(extra, index);
    // The table has no subnet column, so it returns before the machine's networks are looked up.
    if (format == ListingFormat::kTable)
        return WriteTable(devices, columns, sink);
    // Looked up once per listing, and only when the caller gave none, so every row is judged by
    // the same networks. When the caller gave some, `current` stays empty and unused.
    const InterfaceNetworks current = networks ? InterfaceNetworks() : InterfaceNetworks::Current();
    const InterfaceNetworks& used = networks ? *networks : current;
    if (format == ListingFormat::kJson)
        return WriteJson(devices, columns, used, sink);
    WriteCsv(devices, columns, used, sink);
}

void WriteDevices(const DeviceTable& table, ListingFormat format, const ListingSink& sink,
                  std::span<const ListingColumn> extra, const InterfaceNetworks* networks) {
    // Holds pointers into the table, which must not change until the listing is written.
    std::vector<const ListedDevice*> devices;
    devices.reserve(table.Size());
    for (const ListedDevice& device : table.Devices()) devices.push_back(&device);
    WriteDevices(devices, format, sink, extra, networks);
}

std::string FormatDevices(const DeviceTable& table, ListingFormat format,
                          const InterfaceNetworks* networks) {
    std::string out;
    WriteDevices(
        table, format, [&](std::string_view piece) { out += piece; }, {}, networks);
    return out;
}

std::string DeviceJsonObject(const ListedDevice& device, const InterfaceNetworks& networks,
                             std::span<const ListingMember> leading) {
    std::string out;
    // Position 0 is never seen in the output: there are no extra columns to ask, and the index is
    // the row's own text. No line break is added, so the caller ends the line.
    AppendJsonObject(out, device, 0, Columns({}, ListingIndex::kAsListed), networks, leading);
    return out;
}

}  // namespace vorlisk
