// SPDX-License-Identifier: MIT
#pragma once
// The devices of a search as a table, JSON or CSV, with the texts the window shows: one writer
// for the CLI's output and the window's copy and export.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/discovery/device_table.h"
#include "core/discovery/interface_networks.h"

namespace vorlisk {

enum class ListingFormat { kTable, kJson, kCsv };

std::optional<ListingFormat> ParseListingFormat(std::string_view name);

// A row's cell as every listing, copy and export writes it: the Model column without the blank
// that ends "TYPE " when the device sent no model text.
std::wstring_view ListedCell(size_t column, std::wstring_view text);

// Receives the listing piece by piece, so a long list is never held twice.
using ListingSink = std::function<void(std::string_view)>;

// A column after the search's own, such as a firmware version read afterwards.
struct ListingColumn {
    const char* key;     // JSON and CSV
    const char* header;  // table
    // The cell of the device at `position` in the order written; escaped like every cell.
    std::function<std::wstring(size_t position)> cell;
};

// JSON and CSV say of each device, right after its interface, whether it is on a subnet of
// the interface its reply came through, by `networks`; null: by the machine's networks now.
// The table leaves that out.

// How the Index cells read: each row's own text, or 1, 2, 3 … in the order given (the
// window's sorted order).
enum class ListingIndex { kAsListed, kInOrderGiven };

// The devices in the order given (the window passes its shown order), with the `extra`
// columns after the search's own.
void WriteDevices(std::span<const ListedDevice* const> devices, ListingFormat format,
                  const ListingSink& sink, std::span<const ListingColumn> extra = {},
                  const InterfaceNetworks* networks = nullptr,
                  ListingIndex index = ListingIndex::kAsListed);
// Every row of the table in arrival order.
void WriteDevices(const DeviceTable& table, ListingFormat format, const ListingSink& sink,
                  std::span<const ListingColumn> extra = {},
                  const InterfaceNetworks* networks = nullptr);
std::string FormatDevices(const DeviceTable& table, ListingFormat format,
                          const InterfaceNetworks* networks = nullptr);

// A member written before a device's own keys: its key and its text (escaped as any text).
struct ListingMember {
    std::string_view key;
    std::wstring_view text;
};

// One device as a JSON object on one line, with the keys of the JSON listing (the subnet key by
// `networks`) after `leading`.
std::string DeviceJsonObject(const ListedDevice& device, const InterfaceNetworks& networks,
                             std::span<const ListingMember> leading = {});

}  // namespace vorlisk
