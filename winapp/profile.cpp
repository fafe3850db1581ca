// SPDX-License-Identifier: MIT
#include "winapp/profile.h"

#include <windows.h>

#include <shlobj.h>

#include <cwchar>
#include <string_view>

#include "controls/column_width_codec.h"

namespace vorlisk::winapp {
namespace {

constexpr DWORD kValueCapacity = 4096;

std::wstring UserProfilePath() {
    wchar_t folder[MAX_PATH] = {};
    if (::SHGetFolderPathW(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, folder) != S_OK)
        return L"vorlisk.ini";
    std::wstring path = std::wstring(folder) + L"\\Vorlisk";
    ::CreateDirectoryW(path.c_str(), nullptr);
    return path + L"\\vorlisk.ini";
}

std::optional<int> PositiveNumber(const std::wstring& text) {
    if (text.empty())
        return std::nullopt;
    wchar_t* end = nullptr;
    const long value = std::wcstol(text.c_str(), &end, 10);
    if (*end != L'\0' || value <= 0 || value > 100000)
        return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

Profile::Profile(std::wstring path) : path_(path.empty() ? UserProfilePath() : std::move(path)) {}

std::wstring Profile::Read(const wchar_t* section, const wchar_t* key,
                           const std::wstring& fallback) const {
    std::wstring value(kValueCapacity, L'\0');
    const DWORD length = ::GetPrivateProfileStringW(section, key, fallback.c_str(), value.data(),
                                                    kValueCapacity, path_.c_str());
    value.resize(length);
    return value;
}

bool Profile::Write(const wchar_t* section, const wchar_t* key, const std::wstring& value) const {
    return ::WritePrivateProfileStringW(section, key, value.c_str(), path_.c_str()) != 0;
}

std::optional<PixelSize> Profile::WindowSize() const {
    const auto width = PositiveNumber(Read(L"Window", L"Width"));
    const auto height = PositiveNumber(Read(L"Window", L"Height"));
    if (!width || !height)
        return std::nullopt;
    return PixelSize{*width, *height};
}

std::optional<std::vector<int>> Profile::ColumnWidths(int list_id, int column_count) const {
    const std::wstring text = Read(L"ListCtrls", std::to_wstring(list_id).c_str());
    const std::u16string letters(text.begin(), text.end());
    const auto bytes = DecodeProfileLetters(letters);
    if (!bytes || bytes->empty())
        return std::nullopt;
    return DecodeColumnWidths(*bytes, column_count);
}

bool Profile::SaveLayout(const PixelSize& size, int list_id,
                         const std::vector<int>& widths) const {
    const std::u16string letters = EncodeProfileLetters(EncodeColumnWidths(widths));
    return Write(L"Window", L"Width", std::to_wstring(size.width)) &&
           Write(L"Window", L"Height", std::to_wstring(size.height)) &&
           Write(L"ListCtrls", std::to_wstring(list_id).c_str(),
                 std::wstring(letters.begin(), letters.end()));
}

}  // namespace vorlisk::winapp
