// SPDX-License-Identifier: MIT
#pragma once
// The window's profile on Windows: %APPDATA%\Vorlisk\vorlisk.ini through the private-profile
// calls, with the keys and rules of the shared profile ("section/key").
#include <string>

#include "ui/profile.h"

namespace vorlisk::winapp {

class IniProfile : public ui::ProfileStore {
  public:
    // The user's profile; `path` given: that file (bench, tests).
    explicit IniProfile(std::wstring path = {});

    const std::wstring& Path() const { return path_; }
    std::optional<std::wstring> Read(const std::string& key) const override;
    void Write(const std::string& key, const std::wstring& value) override;
    bool Flush() override;

  private:
    std::wstring path_;
    bool written_ = true;  // every write since the last flush reached the file
};

}  // namespace vorlisk::winapp
