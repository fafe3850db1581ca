// SPDX-License-Identifier: MIT
#pragma once
// The window's one switch: the whole argument tail exactly "-Soft" lets another program close
// the window with message 6024.
#include <string_view>

namespace vorlisk::winapp {

inline bool IsSoftModeTail(std::wstring_view tail) {
    return tail == L"-Soft";
}

}  // namespace vorlisk::winapp
