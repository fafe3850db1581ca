// SPDX-License-Identifier: MIT
#pragma once
// The rows of the virtual device list: the listed devices in arrival order, the order a column
// sort gave them (Index renumbered), and which of them the filter shows. Cell texts are read
// when the list view asks for them, never copied per cell.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/discovery/device_table.h"

namespace vorlisk::winapp {

class DeviceRows {
  public:
    // A text's key in the locale's case-sensitive order: keys compare as byte strings. Made
    // once per row for a sort, since a collation per pair costs far more.
    using SortKey = std::function<std::string(const std::wstring&)>;

    explicit DeviceRows(SortKey sort_key);

    void Append(const ListedDevice& device);
    // A listed device whose record changed (a new conflict), by arrival index.
    void Update(size_t arrival, const ListedDevice& device);
    void Clear();

    size_t ListedCount() const { return devices_.size(); }
    size_t ShownCount() const { return shown_.size(); }
    // `row` counts shown rows from the top.
    const ListedDevice& Shown(size_t row) const { return devices_[shown_[row]]; }
    const std::wstring& CellText(size_t row, int column) const;
    // Every listed device in the list's order, the filter ignored (export).
    std::vector<const ListedDevice*> InListOrder() const;

    // A click on a column header: Index does nothing (false); the same column again turns the
    // direction, another one sorts ascending.
    bool ClickColumn(int column);
    void Sort(int column, bool ascending);
    int SortColumn() const { return sort_column_; }
    bool SortAscending() const { return sort_ascending_; }

    // Rows holding `text` in any cell, regardless of case; empty shows every row.
    void SetFilter(const std::wstring& text);
    const std::wstring& Filter() const { return filter_; }

  private:
    bool Matches(const ListedDevice& device) const;
    void RebuildShown();

    SortKey sort_key_;
    std::vector<ListedDevice> devices_;  // arrival order
    std::vector<uint32_t> order_;        // arrival indices in list order
    std::vector<uint32_t> shown_;        // arrival indices of the rows the filter shows
    std::wstring filter_;                // folded to lower case
    int sort_column_ = -1;
    bool sort_ascending_ = true;
};

}  // namespace vorlisk::winapp
