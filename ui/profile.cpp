// SPDX-License-Identifier: MIT
#include "ui/profile.h"

#include <algorithm>
#include <string_view>

#include "core/platform/text_codec.h"
#include "ui/column_width_codec.h"

namespace vorlisk::ui {
namespace {

// Maps the window's remembered state to text under fixed keys and back. Each load reads text that
// may be missing or edited by hand, checks it, and falls back to a default or nullopt, so a bad
// value does not stop the window opening. The store functions write under the same keys the loads
// read, so a key changes for both at once. None of them calls Flush: that is left to the caller.
// Nothing is cached here; the store passed in is the only state.
constexpr char kHttpUser[] = "web/HttpUser";
constexpr char kDefaultP2pServer[] = "web/DefaultP2pServer";
constexpr char kDeviceEncoding[] = "web/DeviceEncoding";
constexpr char kLanguage[] = "ui/Language";
constexpr char kUploadsAtOnce[] = "upgrade/UploadsAtOnce";
constexpr char kFirmwareConnections[] = "web/FirmwareConnections";
constexpr char kAutoRefresh[] = "ui/AutoRefresh";
constexpr char kWidth[] = "Window/Width";
constexpr char kHeight[] = "Window/Height";
constexpr char kLastExportFolder[] = "ui/LastExportFolder";
constexpr wchar_t kDefaultUser[] = L"admin";
constexpr wchar_t kDefaultPassword[] = L"admin";

// Strips spaces and tabs at both ends only; text of nothing else becomes empty.
std::wstring Trimmed(const std::wstring& text) {
    const size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos)
        return {};
    // A last non-blank exists because a first one does. For " ab " first is 1 and last is 2, so
    // the length is 2 - 1 + 1 = 2.
    return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

// Digits only: a sign, a space or a decimal point gives nullopt, and so does zero. "007" is read
// as 7.
std::optional<int> PositiveNumber(const std::optional<std::wstring>& text) {
    // Nine digits at most, so the largest value, 999999999, fits an int and the sum below cannot
    // overflow.
    if (!text || text->empty() || text->size() > 9)
        return std::nullopt;
    int value = 0;
    for (wchar_t c : *text) {
        if (c < L'0' || c > L'9')
            return std::nullopt;
        value = value * 10 + (c - L'0');
    }
    return value > 0 ? std::optional(value) : std::nullopt;
}

// One key per list, so lists with different ids keep their widths apart: id 7 gives "ListCtrls/7".
std::string ColumnWidthsKey(int list_id) {
    return "ListCtrls/" + std::to_string(list_id);
}

// The letters are ASCII: each wide character is taken as it is.
std::u16string Letters(const std::wstring& text) {
    return std::u16string(text.begin(), text.end());
}

}  // namespace

StoredSettings LoadSettings(const ProfileStore& store) {
    StoredSettings stored;
    stored.web.user = store.Read(kHttpUser).value_or(kDefaultUser);
    stored.web.password = kDefaultPassword;
    stored.web.default_p2p_server =
        StoredDefaultP2pServer(store.Read(kDefaultP2pServer).value_or(L""));
    // Empty or missing is Automatic. An unknown encoding would decode every device text to
    // nothing: Automatic is used instead.
    const std::wstring encoding = Trimmed(store.Read(kDeviceEncoding).value_or(L""));
    const bool known = !encoding.empty() && IsKnownEncoding(ToUtf8(encoding));
    stored.web.device_encoding = known ? ToUtf8(encoding) : kAutomaticEncoding;
    if (!encoding.empty() && !known)
        stored.unknown_encoding = encoding;
    stored.language = store.Read(kLanguage).value_or(L"");
    const auto uploads = PositiveNumber(store.Read(kUploadsAtOnce));
    stored.web.uploads_at_once =
        uploads ? std::min(static_cast<size_t>(*uploads), kMaxUploadsAtOnce) : 1;
    const auto connections = PositiveNumber(store.Read(kFirmwareConnections));
    stored.web.firmware_connections =
        connections ? std::min(static_cast<size_t>(*connections), kMaxFirmwareConnections)
                    : kDefaultFirmwareConnections;
    stored.auto_refresh = LoadAutoRefresh(store);
    return stored;
}

void StoreSettings(ProfileStore& store, const StoredSettings& settings) {
    const WebSettings& web = settings.web;
    store.Write(kHttpUser, web.user);
    store.Write(kDefaultP2pServer, web.default_p2p_server);
    store.Write(kDeviceEncoding, FromUtf8(web.device_encoding));
    store.Write(kLanguage, settings.language);
    store.Write(kUploadsAtOnce, std::to_wstring(web.uploads_at_once));
    store.Write(kFirmwareConnections, std::to_wstring(web.firmware_connections));
    StoreAutoRefresh(store, settings.auto_refresh);
}

bool LoadAutoRefresh(const ProfileStore& store) {
    return Trimmed(store.Read(kAutoRefresh).value_or(L"")) == L"1";
}

void StoreAutoRefresh(ProfileStore& store, bool on) {
    store.Write(kAutoRefresh, on ? L"1" : L"0");
}

std::optional<Size> LoadWindowSize(const ProfileStore& store) {
    const auto width = PositiveNumber(store.Read(kWidth));
    const auto height = PositiveNumber(store.Read(kHeight));
    // One bad side discards both, so a saved width is never paired with a guessed height.
    if (!width || !height)
        return std::nullopt;
    return Size{*width, *height};
}

std::optional<std::vector<int>> LoadColumnWidths(const ProfileStore& store, int list_id,
                                                 std::span<const int> column_counts) {
    const auto text = store.Read(ColumnWidthsKey(list_id));
    if (!text)
        return std::nullopt;
    // The reverse of StoreWindowLayout: letters to bytes, then bytes to widths. A failure in
    // either step counts as nothing saved.
    const auto bytes = DecodeProfileLetters(Letters(*text));
    if (!bytes)
        return std::nullopt;
    // The first count that decodes wins, so the order of `column_counts` is the order of
    // preference.
    for (int count : column_counts)
        if (auto widths = DecodeColumnWidths(*bytes, count))
            return widths;
    return std::nullopt;
}

void StoreWindowLayout(ProfileStore& store, const Size& size, int list_id,
                       const std::vector<int>& column_widths) {
    store.Write(kWidth, std::to_wstring(size.width));
    store.Write(kHeight, std::to_wstring(size.height));
    const std::u16string letters = EncodeProfileLetters(EncodeColumnWidths(column_widths));
    store.Write(ColumnWidthsKey(list_id), std::wstring(letters.begin(), letters.end()));
}

std::wstring ExportFolder(const ProfileStore& store, const std::wstring& documents) {
    const std::wstring last = store.Read(kLastExportFolder).value_or(L"");
    // An empty saved folder counts as none.
    return last.empty() ? documents : last;
}

void RememberExportFolder(ProfileStore& store, const std::wstring& folder) {
    store.Write(kLastExportFolder, folder);
}

}  // namespace vorlisk::ui
