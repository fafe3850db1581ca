// SPDX-License-Identifier: MIT
#pragma once
// Rectangles and sizes of the window's layout, in dialog units or pixels as the name says.

namespace vorlisk::ui {

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int Bottom() const { return y + height; }  // the first row below the rectangle
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace vorlisk::ui
