// SPDX-License-Identifier: MIT
#include "winapp/logic/device_rows.h"

#include <algorithm>
#include <cwctype>

#include "core/discovery/device_row.h"
#include "core/discovery/dotted_address.h"

namespace vorlisk::winapp {
namespace {

wchar_t Lower(wchar_t c) {
    return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
}

std::wstring Folded(std::wstring text) {
    for (wchar_t& c : text) c = Lower(c);
    return text;
}

// Without a folded copy of each cell: a keystroke looks at every cell of every row.
bool ContainsFolded(const std::wstring& text, const std::wstring& folded_needle) {
    // Only the cell's characters are lowered here; the needle must come in folded already, or its
    // capitals would never match.
    return std::search(text.begin(), text.end(), folded_needle.begin(), folded_needle.end(),
                       [](wchar_t a, wchar_t b) { return Lower(a) == b; }) != text.end();
}

}  // namespace

DeviceRows::DeviceRows(SortKey sort_key) : sort_key_(std::move(sort_key)) {}

// The new row goes to the end even when the list is sorted, and keeps its own Index text; the next
// Sort places and numbers it.
void DeviceRows::Append(const ListedDevice& device) {
    const auto arrival = static_cast<uint32_t>(devices_.size());
    devices_.push_back(device);
    order_.push_back(arrival);
    if (Matches(device))
        shown_.push_back(arrival);
}

// Neither sorts nor filters again: the row keeps its place, and stays shown or hidden, even if its
// new texts would decide otherwise. An unknown arrival is ignored.
void DeviceRows::Update(size_t arrival, const ListedDevice& device) {
    if (arrival >= devices_.size())
        return;
    // The Index text is the list's own, after a sort.
    std::wstring index = std::move(devices_[arrival].row.texts[kColumnIndex]);
    // The assignment replaces every text, which is why the Index text was moved out before it and
    // is put back after.
    devices_[arrival] = device;
    devices_[arrival].row.texts[kColumnIndex] = std::move(index);
}

// The filter and the sort column stay, so rows appended later are still filtered.
void DeviceRows::Clear() {
    devices_.clear();
    order_.clear();
    shown_.clear();
}

const std::wstring& DeviceRows::CellText(size_t row, int column) const {
    return Shown(row).row.texts[static_cast<size_t>(column)];
}

// Includes the rows the filter hides. The pointers lead into devices_ and must not be used after
// Clear.
std::vector<const ListedDevice*> DeviceRows::InListOrder() const {
    std::vector<const ListedDevice*> devices;
    devices.reserve(order_.size());
    for (uint32_t arrival : order_) devices.push_back(&devices_[arrival]);
    return devices;
}

bool DeviceRows::ClickColumn(int column) {
    if (column <= kColumnIndex || column >= kColumnCount)
        return false;
    // A new column starts ascending, and the same one turns round: three clicks on it give
    // ascending, descending, ascending.
    Sort(column, column != sort_column_ || !sort_ascending_);
    return true;
}

void DeviceRows::Sort(int column, bool ascending) {
    sort_column_ = column;
    sort_ascending_ = ascending;
    const auto text = [&](uint32_t arrival) -> const std::wstring& {
        return devices_[arrival].row.texts[static_cast<size_t>(column)];
    };
    std::vector<uint32_t> order(devices_.size());
    // Starts from arrival order, not from the present one, so equal cells end up in arrival order
    // whatever was sorted before.
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    if (column == kColumnIp) {
        std::vector<uint32_t> numbers;
        numbers.reserve(order.size());
        for (uint32_t arrival : order)
            numbers.push_back(ParseDottedAddress(std::wstring_view(text(arrival))));
        std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
            return ascending ? numbers[a] < numbers[b] : numbers[b] < numbers[a];
        });
    } else {
        std::vector<std::string> keys;
        keys.reserve(order.size());
        for (uint32_t arrival : order) keys.push_back(sort_key_(text(arrival)));
        std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
            // Descending swaps the operands instead of reversing the result, which keeps equal
            // rows in arrival order.
            return ascending ? keys[a] < keys[b] : keys[b] < keys[a];
        });
    }
    order_ = std::move(order);
    // Hidden rows are numbered too, so a filtered list can show 2, 5, 7. This must come before
    // RebuildShown, because the filter also searches the Index text.
    for (size_t row = 0; row < order_.size(); ++row)
        devices_[order_[row]].row.texts[kColumnIndex] = std::to_wstring(row + 1);
    RebuildShown();
}

void DeviceRows::SetFilter(const std::wstring& text) {
    filter_ = Folded(text);
    RebuildShown();
}

bool DeviceRows::Matches(const ListedDevice& device) const {
    // An empty needle is not found in an empty cell, so without this a row of empty cells would be
    // hidden.
    if (filter_.empty())
        return true;
    return std::any_of(device.row.texts.begin(), device.row.texts.end(),
                       [&](const std::wstring& cell) { return ContainsFolded(cell, filter_); });
}

void DeviceRows::RebuildShown() {
    shown_.clear();
    for (uint32_t arrival : order_)
        if (Matches(devices_[arrival]))
            shown_.push_back(arrival);
}

}  // namespace vorlisk::winapp
