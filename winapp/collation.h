// SPDX-License-Identifier: MIT
#pragma once
// The device list's text order and case folding through Windows: the user's locale order
// (case-sensitive) as one LCMapStringEx sort key per text, compared as bytes, and the
// invariant locale's lower case for the filter.
#include <memory>
#include <string>
#include <string_view>

#include "ui/device_rows.h"

namespace vorlisk::winapp {

class WindowsCollation : public ui::Collation {
  public:
    std::unique_ptr<Keys> NewKeys() const override;
    std::wstring Fold(std::wstring_view text) const override;
};

}  // namespace vorlisk::winapp
