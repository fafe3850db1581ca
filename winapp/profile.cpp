// SPDX-License-Identifier: MIT
#include "winapp/profile.h"

#include <windows.h>

#include <shlobj.h>

#include "core/platform/text_codec.h"

namespace vorlisk::winapp {
namespace {

// Keeps string values in an INI file through the system's private-profile calls. Each call splits
// its "section/key" name anew and goes to the file by path, so the object holds only that path and
// one flag. Write gathers failures in the flag, and Flush reports and resets it.
constexpr DWORD kValueCapacity = 4096;

std::wstring UserProfilePath() {
    wchar_t folder[MAX_PATH] = {};
    if (::SHGetFolderPathW(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, folder) != S_OK)
        return L"vorlisk.ini";
    // The folder may exist already; creating it then fails and changes nothing, so the result is
    // not looked at.
    const std::wstring vorlisk = std::wstring(folder) + L"\\Vorlisk";
    ::CreateDirectoryW(vorlisk.c_str(), nullptr);
    return vorlisk + L"\\vorlisk.ini";
}

struct SectionKey {
    std::wstring section;
    std::wstring key;
};

SectionKey Split(const std::string& key) {
    // Splits at the first slash: "a/b/c" is key "b/c" in section "a".
    const size_t slash = key.find('/');
    return {FromUtf8(key.substr(0, slash)), FromUtf8(key.substr(slash + 1))};
}

}  // namespace

IniProfile::IniProfile(std::wstring path)
    : path_(path.empty() ? UserProfilePath() : std::move(path)) {}

// A missing key reads as the default, which no stored value can be (it holds a line feed).
std::optional<std::wstring> IniProfile::Read(const std::string& key) const {
    const SectionKey where = Split(key);
    std::wstring value(kValueCapacity, L'\0');
    const DWORD length = ::GetPrivateProfileStringW(where.section.c_str(), where.key.c_str(), L"\n",
                                                    value.data(), kValueCapacity, path_.c_str());
    value.resize(length);
    // A key stored with an empty value comes back as an empty string, which stays distinct from a
    // missing one.
    if (value == L"\n")
        return std::nullopt;
    return value;
}

void IniProfile::Write(const std::string& key, const std::wstring& value) {
    const SectionKey where = Split(key);
    // The call stands left of && so that it still runs after an earlier write has failed.
    written_ = ::WritePrivateProfileStringW(where.section.c_str(), where.key.c_str(), value.c_str(),
                                            path_.c_str()) != 0 &&
               written_;
}

bool IniProfile::Flush() {
    // All arguments null: the system writes its cached copy of the file out now.
    ::WritePrivateProfileStringW(nullptr, nullptr, nullptr, path_.c_str());
    // The answer comes from the recorded writes, not from the call above, and the next flush
    // starts afresh.
    const bool written = written_;
    written_ = true;
    return written;
}

}  // namespace vorlisk::winapp
