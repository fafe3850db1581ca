// SPDX-License-Identifier: MIT
#pragma once
// The client program that receives devices from the Add command: how its window is named and
// what the hand-off message carries.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorlisk {

// Message number of the hand-off; wParam is the host-order device address, lParam the row tag.
constexpr uint32_t kClientHandoffMessage = 1224;

constexpr const wchar_t* kDefaultClientTitle = L" Tarvo";
constexpr const char* kDefaultClientConfigPath = "./config.ini";
// A larger config.ini is not read: the title is the default.
constexpr size_t kMaxClientConfigBytes = 64 * 1024;

// The title from section "STRING", key "client" of INI text, under the private-profile rules:
// names match without regard to case, blanks around the value are dropped and one pair of
// enclosing quotes is removed. A missing section or key, or an empty value, gives the default.
std::wstring ClientTitleFromIni(std::string_view ini_text);

// The same, read from the file at `path`. A missing file gives the default; so does one that
// is not a regular file of at most kMaxClientConfigBytes, with a trace line.
std::wstring ReadClientWindowTitle(const std::string& path = kDefaultClientConfigPath);

// Whether a reader of its own (the Windows profile reader) may open the file at `path`: a
// regular file of at most kMaxClientConfigBytes. False gives the default title, with a trace
// line unless the file is missing.
bool MayReadClientConfig(const std::string& path);

}  // namespace vorlisk
