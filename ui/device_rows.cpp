// SPDX-License-Identifier: MIT
#include "ui/device_rows.h"

#include <algorithm>
#include <charconv>
#include <numeric>

#include "core/discovery/dotted_address.h"
#include "core/listing/device_listing.h"
#include "core/listing/safe_text.h"
#include "core/platform/text_codec.h"
#include "ui/columns.h"
#include "ui/parallel.h"
#include "ui/text_format.h"

namespace vorlisk::ui {
namespace {

// Keeps rows under their arrival number and derives the sorted order and the shown rows from it as
// index vectors, so sorting and filtering move numbers and no devices. Appending extends the
// per-arrival vectors in step; ShowAppended and PlaceArrivals then bring the new rows into view
// and into order. Sorting compares cached column keys, which ExtendKeys must bring up to date
// before Before is called. Filtering searches one folded text per row, plus the firmware version
// and the row's number, and ShowSorted rebuilds the shown rows from the result. Cell, copy and
// listing texts are read through these same vectors.
bool IsAscii(std::wstring_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](wchar_t c) { return static_cast<uint32_t>(c) < 0x80; });
}

bool IsPrintableAscii(std::wstring_view text) {
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= 0x20 && c < 0x7F; });
}

// Device texts: no bidirectional or invisible character may act on the reader. Printable
// ASCII has none, and isolating it would only slow the painting down.
std::wstring ForDisplay(const std::wstring& text) {
    // The test passes 0x20 to 0x7E, so a tab, a line break or DEL, though ASCII, still goes
    // through NeutraliseForDisplay.
    return IsPrintableAscii(text) ? text : NeutraliseForDisplay(text);
}

// Case folding of ASCII is the same in every language: no call into the toolkit for it.
void AppendFolded(std::string& out, std::wstring_view text, const Collation& collation) {
    // Cells and the filter's needle both pass through here, which is what makes a plain byte
    // search between them valid. One character beyond ASCII sends the whole text to the collation,
    // so its ASCII letters are folded by the language's rules too.
    if (!IsAscii(text)) {
        out += ToUtf8(collation.Fold(text));
        return;
    }
    for (wchar_t c : text) out += static_cast<char>(c >= L'A' && c <= L'Z' ? c - L'A' + 'a' : c);
}

// Sorts parts side by side, then merges them pairwise, the pairs of a round side by side.
template <typename Less>
void SortInParallel(std::vector<uint32_t>& items, Less less) {
    // The merge rounds below need a power of two here. With 4 parts, width 1 merges parts 0+1 and
    // 2+3, then width 2 merges the halves; with 6, the last two parts would never join the rest.
    const size_t parts = ParallelParts(items.size());
    const auto at = [&](size_t part) {
        return items.begin() + static_cast<std::ptrdiff_t>(PartBegin(items.size(), parts, part));
    };
    // Parts cover disjoint ranges, so the threads share no element; `less` runs on several threads
    // at once and may only read.
    RunInParallel(parts, [&](size_t part) { std::sort(at(part), at(part + 1), less); });
    for (size_t width = 1; width < parts; width *= 2)
        RunInParallel(parts / (2 * width), [&](size_t pair) {
            const size_t first = pair * 2 * width;
            std::inplace_merge(at(first), at(first + width), at(first + 2 * width), less);
        });
}

}  // namespace

// The sort keys of one column for the rows 0 … count-1.
struct DeviceRows::ColumnKeys {
    // Set for text columns, null for the IP column; Compare and ExtendKeys choose the kind of key
    // by this pointer.
    std::unique_ptr<Collation::Keys> texts;
    std::vector<uint32_t> numbers;  // the IP column: the address as a number
    // Rows keyed so far. Arrivals from this number on have no key yet and must not be compared.
    size_t count = 0;

    int Compare(size_t a, size_t b) const {
        if (texts)
            return texts->Compare(a, b);
        return numbers[a] < numbers[b] ? -1 : numbers[a] > numbers[b] ? 1 : 0;
    }
};

// The braces give folded_start_ one element, the offset 0 where the first row's text begins; the
// parentheses give keys_ one null pointer per list column.
DeviceRows::DeviceRows(const Collation& collation)
    : collation_(collation), folded_start_{0}, keys_(kListColumnCount) {}

// Defined here because destroying the unique_ptrs in keys_ needs the complete ColumnKeys, which
// the header only declares.
DeviceRows::~DeviceRows() = default;

size_t DeviceRows::Append(std::span<const ListedDevice* const> devices) {
    for (const ListedDevice* device : devices) {
        const size_t arrival = rows_.size();
        rows_.push_back(device);
        // Must come before TextMatches, which reads this row's end offset from
        // folded_start_[arrival + 1].
        AddFolded(*device);
        order_.push_back(static_cast<uint32_t>(arrival));
        position_.push_back(static_cast<uint32_t>(arrival));
        text_matches_.push_back(!filtering_ || TextMatches(arrival));
        shown_at_.push_back(-1);
        marks_.push_back(RowMark::kNone);
        // The row has just gone to the end of order_, so its sorted position equals its arrival
        // number and IndexMatches can take it. Under a sort the number may change once
        // PlaceArrivals runs.
        if (!filtering_ || text_matches_[arrival] || IndexMatches(arrival))
            appended_.push_back(static_cast<uint32_t>(arrival));
    }
    if (sort_column_ < 0)
        placed_ = order_.size();  // arrival order is the order
    // Counts rows left from earlier calls too, as long as neither ShowAppended nor ShowSorted has
    // emptied the list.
    return appended_.size();
}

void DeviceRows::ShowAppended() {
    for (uint32_t arrival : appended_) {
        // Written before the push, while the size is still the new row's index; this keeps
        // shown_at_ the inverse of shown_.
        shown_at_[arrival] = static_cast<int32_t>(shown_.size());
        shown_.push_back(arrival);
    }
    appended_.clear();
}

size_t DeviceRows::AppendGiven(ListedDevice device) {
    // A deque keeps its elements in place when it grows at the end, so the pointers rows_ holds to
    // earlier given rows stay good.
    given_.push_back(std::move(device));
    const ListedDevice* row = &given_.back();
    return Append({&row, 1});
}

void DeviceRows::PlaceArrivals() {
    if (!ArrivalsWaiting())
        return;
    // Keys end at the rows of the last sort, or are gone after a text change; Before would read
    // past them or through null without this.
    ExtendKeys(sort_column_);
    const auto less = [this](uint32_t a, uint32_t b) { return Before(a, b); };
    const auto waiting = order_.begin() + static_cast<std::ptrdiff_t>(placed_);
    // Only the tail is sorted, then merged into the front. With 1000 placed rows and 5 arrivals, 5
    // rows are sorted and one merge pass follows.
    std::sort(waiting, order_.end(), less);
    std::inplace_merge(order_.begin(), waiting, order_.end(), less);
    Renumber();
    placed_ = order_.size();
    ShowSorted();
}

void DeviceRows::Clear() {
    rows_.clear();
    given_.clear();
    order_.clear();
    position_.clear();
    shown_.clear();
    appended_.clear();
    shown_at_.clear();
    marks_.clear();
    changing_.clear();
    placed_ = 0;
    folded_.clear();
    folded_start_.assign(1, 0);
    text_matches_.clear();
    for (auto& keys : keys_) keys.reset();
}

void DeviceRows::Repoint(std::span<const ListedDevice* const> devices) {
    // Search texts and sort keys stay as they are, which is why the new devices must carry the
    // same texts. With fewer devices than rows, the remaining rows keep their old pointers.
    std::copy_n(devices.begin(), std::min(devices.size(), rows_.size()), rows_.begin());
}

void DeviceRows::TextsChanged() {
    // The search texts come first, since TextMatches below reads them; keys are dropped whole
    // because ExtendKeys only adds rows and never renews old ones.
    RebuildFolded();
    for (auto& keys : keys_) keys.reset();
    for (size_t arrival = 0; arrival < rows_.size(); ++arrival)
        text_matches_[arrival] = !filtering_ || TextMatches(arrival);
    if (sort_column_ >= 0)
        Sort(sort_column_, ascending_);
    else
        ShowSorted();
}

void DeviceRows::SetMark(size_t arrival, RowMark mark) {
    if (arrival < marks_.size())
        marks_[arrival] = mark;
}

RowMark DeviceRows::Mark(size_t row) const {
    return row < shown_.size() ? marks_[shown_[row]] : RowMark::kNone;
}

void DeviceRows::Sort(int column, bool ascending) {
    if (column < 0 || column >= kListColumnCount)
        return;
    sort_column_ = column;
    ascending_ = ascending;
    ExtendKeys(column);
    std::iota(order_.begin(), order_.end(), 0u);
    SortInParallel(order_, [this](uint32_t a, uint32_t b) { return Before(a, b); });
    placed_ = order_.size();
    Renumber();
    ShowSorted();
}

void DeviceRows::SetFilter(std::wstring_view text) {
    std::string needle;
    AppendFolded(needle, text, collation_);
    // A longer needle holding the last one can only match rows that matched it.
    const bool narrower = filtering_ && needle.find(needle_) != std::string::npos;
    needle_ = std::move(needle);
    filtering_ = !needle_.empty();
    needle_is_number_ = filtering_ && std::all_of(needle_.begin(), needle_.end(),
                                                  [](char c) { return c >= '0' && c <= '9'; });
    // Number matches are left out of text_matches_: they depend on the sorted position, so
    // ShowSorted tests them afresh.
    for (size_t arrival = 0; arrival < rows_.size(); ++arrival)
        text_matches_[arrival] =
            !filtering_ || ((!narrower || text_matches_[arrival]) && TextMatches(arrival));
    ShowSorted();
}

std::optional<size_t> DeviceRows::ShownRowOf(size_t arrival) const {
    if (arrival >= shown_at_.size() || shown_at_[arrival] < 0)
        return std::nullopt;
    return static_cast<size_t>(shown_at_[arrival]);
}

std::wstring DeviceRows::CellText(size_t row, int column) const {
    if (row >= shown_.size() || column < 0 || column >= kListColumnCount)
        return {};
    // Index and Firmware have no entry in row.texts, so both are answered before it is indexed.
    if (column == kColumnIndex)
        return std::to_wstring(position_[shown_[row]] + 1);
    if (column == kColumnFirmware)
        return FirmwareVersion(Device(row));
    return Device(row).row.texts[column];
}

std::wstring DeviceRows::DisplayText(size_t row, int column) const {
    return ForDisplay(CellText(row, column));
}

std::wstring DeviceRows::DisplayText(const Catalogue& catalogue, size_t row, int column) const {
    std::wstring text = DisplayText(row, column);
    if (column == kColumnIp)
        if (const std::wstring to = ChangingTo(row); !to.empty())
            text += L", " + Format(catalogue.Text(TextId::kChangingTo), {to});
    return text;
}

void DeviceRows::SetChangingTo(const std::wstring& mac, std::wstring new_ip) {
    changing_[mac] = std::move(new_ip);
}

std::wstring DeviceRows::ChangingTo(size_t row) const {
    if (row >= shown_.size() || changing_.empty())
        return {};
    const auto found = changing_.find(Device(row).row.texts[kColumnMac]);
    return found == changing_.end() ? std::wstring() : found->second;
}

std::wstring DeviceRows::ToolTip(const Catalogue& catalogue, size_t row) const {
    if (row >= shown_.size())
        return {};
    const ListedDevice& device = Device(row);
    std::wstring text = ConflictText(catalogue, device);
    if (const std::wstring to = ChangingTo(row); !to.empty())
        text += (text.empty() ? L"" : L"\n") + Format(catalogue.Text(TextId::kChangingTo), {to});
    if (device.interface_address != 0) {
        if (!text.empty())
            text += L'\n';
        text += Format(catalogue.Text(TextId::kReplyCameThrough),
                       {FromUtf8(FormatDottedAddress(device.interface_address))});
    }
    if (const std::wstring subnets = OtherNetworkSubnets(device); !subnets.empty())
        text += L'\n' + Format(catalogue.Text(TextId::kOtherNetworkTip), {subnets});
    return text;
}

std::wstring DeviceRows::CellToolTip(const Catalogue& catalogue, size_t row, int column) const {
    // Applies only when a query left an outcome and no version; a device not yet queried falls
    // through to the row's tool tip.
    if (column == kColumnFirmware && row < shown_.size())
        if (const FirmwareEntry* entry = FirmwareOf(Device(row));
            entry && entry->cell.version.empty() && !entry->cell.outcome.empty())
            return catalogue.Core(entry->cell.outcome);
    return ToolTip(catalogue, row);
}

void DeviceRows::SetFirmware(const std::wstring& mac, FirmwareCell cell) {
    FirmwareEntry& entry = firmware_[mac];
    // Takes out the old version and adds the new one: empty to "1.0" gives +1, "1.0" to "1.1"
    // gives 0, back to empty gives -1. A fresh entry starts empty and subtracts nothing.
    versions_known_ -= entry.cell.version.empty() ? 0 : 1;
    versions_known_ += cell.version.empty() ? 0 : 1;
    entry.folded.clear();
    // Has to read the version before the cell is moved away below.
    AppendFolded(entry.folded, cell.version, collation_);
    entry.cell = std::move(cell);
    keys_[kColumnFirmware].reset();  // made again at the next sort by the column
    // Several rows can carry the same MAC, so the scan goes on after a match.
    if (filtering_)
        for (size_t arrival = 0; arrival < rows_.size(); ++arrival)
            if (rows_[arrival]->row.texts[kColumnMac] == mac)
                text_matches_[arrival] = TextMatches(arrival);
    if (sort_column_ == kColumnFirmware)
        Sort(sort_column_, ascending_);
    else if (filtering_)
        ShowSorted();
}

bool DeviceRows::FirmwareMovesRows() const {
    return filtering_ || sort_column_ == kColumnFirmware;
}

int DeviceRows::ShownColumnCount() const {
    return FirmwareKnown() ? kListColumnCount : kColumnCount;
}

const DeviceRows::FirmwareEntry* DeviceRows::FirmwareOf(const ListedDevice& device) const {
    if (firmware_.empty())
        return nullptr;
    const auto found = firmware_.find(device.row.texts[kColumnMac]);
    return found == firmware_.end() ? nullptr : &found->second;
}

const std::wstring& DeviceRows::FirmwareVersion(const ListedDevice& device) const {
    // A static empty string lets the method return a reference; ExtendKeys keeps pointers to the
    // result, which a temporary would leave dangling.
    static const std::wstring kNone;
    const FirmwareEntry* entry = FirmwareOf(device);
    return entry ? entry->cell.version : kNone;
}

bool DeviceRows::OnAnotherNetwork(size_t row) const {
    return row < shown_.size() && !OtherNetworkSubnets(Device(row)).empty();
}

std::wstring DeviceRows::OtherNetworkSubnets(const ListedDevice& device) const {
    const std::vector<LocalIpv4Network> subnets = networks_.SubnetsOf(device.interface_address);
    if (device.interface_address == 0 || subnets.empty() || IsOnInterfaceSubnet(device, networks_))
        return {};
    std::wstring text;
    for (const LocalIpv4Network& subnet : subnets)
        text += (text.empty() ? L"" : L", ") + FromUtf8(SubnetText(subnet));
    return text;
}

bool DeviceRows::SetText(size_t row, int column, std::wstring text) {
    ListedDevice* given = row < shown_.size() ? GivenRow(shown_[row]) : nullptr;
    // The Firmware column is refused as well: its cells live in firmware_ and change through
    // SetFirmware.
    if (!given || column <= kColumnIndex || column >= kColumnCount)
        return false;
    given->row.texts[column] = std::move(text);
    // The texts changed: search texts and sort keys are made again (rows given by hand only).
    RebuildFolded();
    for (auto& keys : keys_) keys.reset();
    return true;
}

bool DeviceRows::SetTag(size_t row, uint32_t tag) {
    ListedDevice* given = row < shown_.size() ? GivenRow(shown_[row]) : nullptr;
    if (!given)
        return false;
    given->row.tag = tag;
    return true;
}

std::vector<const ListedDevice*> DeviceRows::InListOrder() const {
    std::vector<const ListedDevice*> devices;
    devices.reserve(order_.size());
    for (uint32_t arrival : order_) devices.push_back(rows_[arrival]);
    return devices;
}

std::wstring DeviceRows::CopyText(const Catalogue& catalogue, std::span<const size_t> rows) const {
    const int columns = ShownColumnCount();
    std::wstring text;
    for (int column = 0; column < columns; ++column) {
        text += catalogue.Text(kColumns[column].header);
        text += column + 1 < columns ? L'\t' : L'\n';
    }
    for (size_t row : rows)
        for (int column = 0; column < columns; ++column) {
            // Copied rows are pasted into spreadsheets: defused as the CSV export's cells.
            text += FromUtf8(SpreadsheetCell(ListedCell(column, CellText(row, column))));
            text += column + 1 < columns ? L'\t' : L'\n';
        }
    return text;
}

void DeviceRows::WriteList(ListingFormat format, const ListingSink& sink) const {
    const std::vector<const ListedDevice*> devices = InListOrder();
    // `position` indexes `devices`, the vector handed to WriteDevices, so the version lands beside
    // its own device. The lambda holds that vector by reference and is valid only during this
    // call.
    const ListingColumn firmware[] = {
        {"firmware", "Firmware",
         [&](size_t position) { return FirmwareVersion(*devices[position]); }},
    };
    WriteDevices(devices, format, sink, firmware, nullptr, ListingIndex::kInOrderGiven);
}

void DeviceRows::AddFolded(const ListedDevice& device) {
    for (int column = kColumnIndex + 1; column < kColumnCount; ++column) {
        AppendFolded(folded_, device.row.texts[column], collation_);
        folded_ += '\0';  // no needle spans two cells
    }
    // Row r spans folded_start_[r] up to folded_start_[r + 1], so there is one offset more than
    // rows. Offsets are 32-bit, which bounds all search texts together to 4 GiB.
    folded_start_.push_back(static_cast<uint32_t>(folded_.size()));
}

void DeviceRows::RebuildFolded() {
    folded_.clear();
    folded_start_.assign(1, 0);
    for (const ListedDevice* device : rows_) AddFolded(*device);
}

bool DeviceRows::TextMatches(size_t arrival) const {
    // NULs separate the cells in folded_, so a needle holding one could otherwise match across a
    // cell border.
    if (needle_.find('\0') != std::string::npos)
        return false;  // no cell holds a NUL
    const std::string_view text(folded_.data() + folded_start_[arrival],
                                folded_start_[arrival + 1] - folded_start_[arrival]);
    if (text.find(needle_) != std::string_view::npos)
        return true;
    const FirmwareEntry* firmware = FirmwareOf(*rows_[arrival]);
    return firmware && firmware->folded.find(needle_) != std::string::npos;
}

bool DeviceRows::IndexMatches(size_t position) const {
    if (!needle_is_number_)
        return false;
    char digits[24];
    // Position 11 is shown as "12", so the needles "1", "2" and "12" all find it. The buffer holds
    // the 20 digits of the largest 64-bit number.
    const auto end = std::to_chars(digits, digits + sizeof digits, position + 1).ptr;
    return std::string_view(digits, static_cast<size_t>(end - digits)).find(needle_) !=
           std::string_view::npos;
}

void DeviceRows::ExtendKeys(int column) {
    if (column <= kColumnIndex || column >= kListColumnCount)
        return;
    std::unique_ptr<ColumnKeys>& keys = keys_[column];
    if (!keys) {
        keys = std::make_unique<ColumnKeys>();
        if (column != kColumnIp)
            keys->texts = collation_.NewKeys();
    }
    if (keys->texts) {
        std::vector<const std::wstring*> texts;
        texts.reserve(rows_.size() - keys->count);
        for (size_t arrival = keys->count; arrival < rows_.size(); ++arrival)
            texts.push_back(column == kColumnFirmware ? &FirmwareVersion(*rows_[arrival])
                                                      : &rows_[arrival]->row.texts[column]);
        keys->texts->Add(texts);
    } else {
        const size_t first = keys->count;
        const size_t count = rows_.size() - first;
        // Resized before the threads start, so none of them sees the vector reallocate; each
        // writes its own range of elements.
        keys->numbers.resize(rows_.size());
        const size_t parts = ParallelParts(count);
        RunInParallel(parts, [&](size_t part) {
            const size_t last = first + PartBegin(count, parts, part + 1);
            for (size_t arrival = first + PartBegin(count, parts, part); arrival < last; ++arrival)
                keys->numbers[arrival] =
                    ParseDottedAddress(std::wstring_view(rows_[arrival]->row.texts[column]));
        });
    }
    keys->count = rows_.size();
}

bool DeviceRows::Before(size_t a, size_t b) const {
    // The Index column and the unsorted state have no keys and fall through to arrival order.
    // Descending flips only the key order: arrivals 2 and 5 with equal keys stay 2, 5 either way.
    // No two rows tie, so std::sort's instability cannot show.
    const int order = sort_column_ > kColumnIndex ? keys_[sort_column_]->Compare(a, b) : 0;
    if (order != 0)
        return ascending_ ? order < 0 : order > 0;
    return a < b;
}

void DeviceRows::Renumber() {
    // Inverts order_: {2, 0, 1} gives position_ {1, 2, 0}.
    for (size_t position = 0; position < order_.size(); ++position)
        position_[order_[position]] = static_cast<uint32_t>(position);
}

void DeviceRows::ShowSorted() {
    shown_.clear();
    // Waiting arrivals are in order_ and get shown by this rebuild; left in appended_,
    // ShowAppended would show them twice.
    appended_.clear();
    std::fill(shown_at_.begin(), shown_at_.end(), -1);
    for (size_t position = 0; position < order_.size(); ++position) {
        const uint32_t arrival = order_[position];
        // The number is tested at the current position, so with a digit filter a new sort can
        // change which rows are shown.
        if (filtering_ && !text_matches_[arrival] && !IndexMatches(position))
            continue;
        shown_at_[arrival] = static_cast<int32_t>(shown_.size());
        shown_.push_back(arrival);
    }
}

ListedDevice* DeviceRows::GivenRow(size_t arrival) {
    // Compares addresses, not contents, so a search's row with equal texts is not taken for a
    // given one.
    for (ListedDevice& device : given_)
        if (&device == rows_[arrival])
            return &device;
    return nullptr;
}

std::wstring CopyCell(int column, std::wstring_view text) {
    return FromUtf8(TerminalSafe(ListedCell(static_cast<size_t>(column), text)));
}

std::wstring ConflictText(const Catalogue& catalogue, const ListedDevice& device) {
    if (device.other_mac_count == 0)
        return {};
    // The count leaves out the device itself, hence the + 1. With other_mac_count 5 and 3 MACs
    // held, the text says 6 devices, lists 4 MACs and ends with 2 more.
    std::wstring text = Format(catalogue.Text(TextId::kConflictTip),
                               {Number(static_cast<long long>(device.other_mac_count + 1)),
                                ForDisplay(device.row.texts[kColumnIp])});
    text += L'\n' + device.row.texts[kColumnMac];
    for (const std::wstring& mac : device.other_macs) text += L'\n' + mac;
    if (device.other_mac_count > device.other_macs.size())
        text += Format(
            catalogue.Text(TextId::kConflictMore),
            {Number(static_cast<long long>(device.other_mac_count - device.other_macs.size()))});
    return text;
}

}  // namespace vorlisk::ui
