// SPDX-License-Identifier: MIT
#pragma once
// What the window remembers between runs, whatever stores it (an INI file through Qt, or
// %APPDATA%\Vorlisk\vorlisk.ini on Windows): the same keys and rules for every window.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ui/geometry.h"
#include "ui/web_settings.h"

namespace vorlisk::ui {

// Keys are "section/key" ("web/HttpUser"); values are text.
class ProfileStore {
  public:
    virtual ~ProfileStore() = default;
    virtual std::optional<std::wstring> Read(const std::string& key) const = 0;
    virtual void Write(const std::string& key, const std::wstring& value) = 0;
    // Writes what was set; false when the store could not be written.
    virtual bool Flush() = 0;
};

// The window's settings, as both windows keep them.
struct StoredSettings {
    WebSettings web;            // the password is the default: it is never stored
    std::wstring language;      // "en", "zh_CN"; empty: the system's
    bool auto_refresh = false;  // the list searches again every few seconds
    // A saved encoding this system does not know, replaced by the default; empty when none.
    std::wstring unknown_encoding;
};

StoredSettings LoadSettings(const ProfileStore& store);
// Everything but the password.
void StoreSettings(ProfileStore& store, const StoredSettings& settings);

// Whether the list refreshes itself; off unless saved as on.
bool LoadAutoRefresh(const ProfileStore& store);
void StoreAutoRefresh(ProfileStore& store, bool on);

// nullopt when no size is saved or it is not two positive numbers.
std::optional<Size> LoadWindowSize(const ProfileStore& store);
// The widths saved for the list `list_id` when their count is one of `column_counts` (the
// list's own, or that of an earlier list with fewer columns at its end): the first columns'.
std::optional<std::vector<int>> LoadColumnWidths(const ProfileStore& store, int list_id,
                                                 std::span<const int> column_counts);
void StoreWindowLayout(ProfileStore& store, const Size& size, int list_id,
                       const std::vector<int>& column_widths);

// The folder the save dialog of an export opens in: where the last export went, else
// `documents` (the user's documents folder).
std::wstring ExportFolder(const ProfileStore& store, const std::wstring& documents);
void RememberExportFolder(ProfileStore& store, const std::wstring& folder);

}  // namespace vorlisk::ui
