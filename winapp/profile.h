// SPDX-License-Identifier: MIT
#pragma once
// The window's settings in %APPDATA%\Vorlisk\vorlisk.ini, with the keys of the Linux window's
// profile: [Window] Width and Height, [ListCtrls] 1000 (the column widths as letter pairs),
// [web] HttpUser, DefaultP2pServer and DeviceEncoding, [ui] Language. The HTTP password is
// never written.
#include <optional>
#include <string>
#include <vector>

#include "winapp/logic/dialog_scale.h"

namespace vorlisk::winapp {

class Profile {
  public:
    // The user's profile; `path` given: that file (tests).
    explicit Profile(std::wstring path = {});

    const std::wstring& Path() const { return path_; }
    std::wstring Read(const wchar_t* section, const wchar_t* key,
                      const std::wstring& fallback = {}) const;
    bool Write(const wchar_t* section, const wchar_t* key, const std::wstring& value) const;

    std::optional<PixelSize> WindowSize() const;
    std::optional<std::vector<int>> ColumnWidths(int list_id, int column_count) const;
    bool SaveLayout(const PixelSize& size, int list_id, const std::vector<int>& widths) const;

  private:
    std::wstring path_;
};

}  // namespace vorlisk::winapp
