// SPDX-License-Identifier: MIT
#pragma once
// The client program that receives devices from the Add command: how its window is named and
// what the hand-off message carries.
#include <cstdint>
#include <string>
#include <string_view>

namespace vorlisk {

// Message number of the hand-off; wParam is the host-order device address, lParam the row tag.
constexpr uint32_t kClientHandoffMessage = 1224;

constexpr const wchar_t* kDefaultClientTitle = L" Tarvo";
constexpr const char* kDefaultClientConfigPath = "./config.ini";

// The title from section "STRING", key "client" of INI text, under the private-profile rules:
// names match without regard to case, blanks around the value are dropped and one pair of
// enclosing quotes is removed. A missing section or key, or an empty value, gives the default.
std::wstring ClientTitleFromIni(std::string_view ini_text);

// The same, read from the file at `path`; a missing or unreadable file gives the default.
std::wstring ReadClientWindowTitle(const std::string& path = kDefaultClientConfigPath);

}  // namespace vorlisk
