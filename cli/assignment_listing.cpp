// SPDX-License-Identifier: MIT
#include "cli/assignment_listing.h"

#include "core/listing/safe_text.h"
#include "core/platform/text_codec.h"

namespace vorlisk::cli {
namespace {

// Turns assignment rows into text as a table, JSON or CSV. One helper per format builds a single
// row, and AssignmentLine chooses among them. FormatAssignments joins the header and those lines
// for a whole result, but builds the JSON array itself. For output that grows row by row,
// AssignmentHeader goes out first and AssignmentLine follows for each row. Nothing is kept between
// calls, so the caller is responsible for that order and for using the same format throughout.
constexpr const char* kKeys[] = {"mac", "old_ip", "new_ip", "skipped_reason", "confirmed"};
// Table columns: wide enough for a MAC and a dotted address, so rows can be printed as they
// come; the reason comes last.
constexpr const wchar_t* kTableHeaders[] = {L"MAC", L"Old IP", L"New IP", L"Confirmed", L"Skipped"};
// One entry fewer than kTableHeaders: TableLine pads only the cells that have a width here, so a
// fifth entry would pad the reason as well.
constexpr size_t kTableWidths[] = {19, 17, 17, 11};

// A missing value and an empty string both come out empty, so JsonObject tests the optional itself
// before calling this, to keep null apart from "".
std::wstring Wide(const std::optional<std::string>& text) {
    return text ? FromUtf8(*text) : std::wstring();
}

std::string ConfirmedText(const std::optional<bool>& confirmed) {
    return confirmed ? (*confirmed ? "yes" : "no") : "-";
}

// An empty cell shows as "-"; the last cell is not padded.
std::string TableLine(const std::wstring (&cells)[std::size(kTableHeaders)]) {
    std::string out;
    for (size_t i = 0; i < std::size(cells); ++i) {
        const std::wstring_view shown = cells[i].empty() ? L"-" : std::wstring_view(cells[i]);
        AppendTerminalSafe(out, shown);
        if (i < std::size(kTableWidths)) {
            const size_t used = TerminalWidth(shown);
            // A 17-column MAC in the 19-wide column gets 2 blanks. Text as wide as its column or
            // wider still gets one, which keeps the cells apart and the unsigned subtraction from
            // wrapping.
            out.append(kTableWidths[i] > used ? kTableWidths[i] - used : 1, ' ');
        }
    }
    return out + '\n';
}

std::string TableLine(const AssignmentRow& row) {
    return TableLine({row.mac.value_or(L""), row.old_ip.value_or(L""), Wide(row.new_ip),
                      FromUtf8(ConfirmedText(row.confirmed)), Wide(row.skipped_reason)});
}

void AppendJsonValue(std::string& out, const std::optional<std::wstring>& text) {
    if (text)
        AppendJsonString(out, *text);
    else
        out += "null";
}

std::string JsonObject(const AssignmentRow& row) {
    std::string out = "{";
    // Same order as the first four names in kKeys, since the loop pairs them by index. The fifth,
    // confirmed, is written after the loop because it is a bare true, false or null and not a
    // quoted string.
    const std::optional<std::wstring> texts[] = {
        row.mac, row.old_ip, row.new_ip ? std::optional(Wide(row.new_ip)) : std::nullopt,
        row.skipped_reason ? std::optional(Wide(row.skipped_reason)) : std::nullopt};
    for (size_t i = 0; i < std::size(texts); ++i) {
        out += '"';
        out += kKeys[i];
        out += "\": ";
        AppendJsonValue(out, texts[i]);
        out += ", ";
    }
    out += "\"confirmed\": ";
    out += row.confirmed ? (*row.confirmed ? "true" : "false") : "null";
    return out + "}";
}

// Fields follow the order of kKeys, which is also the CSV header. A missing value leaves its field
// empty, so here it can't be told from an empty text.
std::string CsvLine(const AssignmentRow& row) {
    std::string out;
    AppendCsvField(out, row.mac.value_or(L""));
    out += ',';
    AppendCsvField(out, row.old_ip.value_or(L""));
    out += ',';
    AppendCsvField(out, Wide(row.new_ip));
    out += ',';
    AppendCsvField(out, Wide(row.skipped_reason));
    out += ',';
    if (row.confirmed)
        out += *row.confirmed ? "true" : "false";
    return out + '\n';
}

}  // namespace

std::string AssignmentHeader(ListingFormat format) {
    switch (format) {
        case ListingFormat::kTable:
            return TableLine({kTableHeaders[0], kTableHeaders[1], kTableHeaders[2],
                              kTableHeaders[3], kTableHeaders[4]});
        case ListingFormat::kJson:
            return "";
        case ListingFormat::kCsv:
            break;
    }
    std::string header;
    for (const char* key : kKeys) header += std::string(header.empty() ? "" : ",") + key;
    return header + '\n';
}

std::string AssignmentLine(const AssignmentRow& row, ListingFormat format) {
    switch (format) {
        case ListingFormat::kTable:
            return TableLine(row);
        case ListingFormat::kJson:
            return JsonObject(row) + '\n';
        case ListingFormat::kCsv:
            break;
    }
    return CsvLine(row);
}

std::string FormatAssignments(std::span<const AssignmentRow> rows, ListingFormat format) {
    if (format != ListingFormat::kJson) {
        std::string out = AssignmentHeader(format);
        for (const AssignmentRow& row : rows) out += AssignmentLine(row, format);
        return out;
    }
    std::string out = "[";
    // The first row only needs a line break, later ones a comma before it. Two rows give "[", two
    // indented objects with a comma between them, and "]" on its own line; no rows give "[]".
    const char* separator = "\n  ";
    for (const AssignmentRow& row : rows) {
        out += separator + JsonObject(row);
        separator = ",\n  ";
    }
    return out + (rows.empty() ? "]\n" : "\n]\n");
}

}  // namespace vorlisk::cli
