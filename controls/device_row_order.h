// SPDX-License-Identifier: MIT
#pragma once
// The device list's sort rule: the IP address column by its number, every other column as text
// in the locale's order (case-sensitive), equal keys in insertion order in both directions.
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

// The IP column's key: the dotted text as a host-order number, each piece cut to 8 bits.
uint32_t AddressTextToNumber(const QString& text);

// Rows 0 … row_count-1 are in insertion order; `cell_text(row)` is the sorted column's text.
// Returns the rows in their new order.
std::vector<int> SortedRowOrder(int row_count, const std::function<QString(int)>& cell_text,
                                bool address_column, bool ascending);
