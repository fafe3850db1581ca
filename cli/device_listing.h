#pragma once
// Prints the devices of a search as a table, JSON or CSV, with the texts the window shows.
#include <cstdio>
#include <optional>
#include <string>

#include "core/discovery/device_table.h"

namespace vorlisk::cli {

enum class ListingFormat { kTable, kJson, kCsv };

std::optional<ListingFormat> ParseListingFormat(const std::string& name);
void PrintDevices(std::FILE* out, const DeviceTable& table, ListingFormat format);

}  // namespace vorlisk::cli
