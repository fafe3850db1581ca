// SPDX-License-Identifier: MIT
#pragma once
// Dialog units to pixels at a monitor's DPI (the dialog font, MS Sans Serif 8 pt, has 6 x 13
// base units at 96 DPI), where each control goes in a window larger than the template, and
// what a window's size becomes when it moves to a monitor of another DPI.
#include "winapp/logic/template_rows.h"

namespace vorlisk::winapp {

constexpr int kDefaultDpi = 96;

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

// Rounded the way the dialog manager rounds.
PixelRect UnitsToPixels(const UnitRect& units, int dpi);
PixelSize TemplateSize(int dpi);
// A length in pixels at 96 DPI (a font height, a band's rows) at `dpi`.
int ScaleFrom96(int pixels, int dpi);

// `extra`: how much larger than the template the window's client area is. The device list
// grows with it; what lies below the list keeps its distance from the bottom edge; the close
// button keeps its distance from the right edge; the status line widens.
PixelRect PlaceControl(const TemplateRow& row, const PixelSize& extra, int dpi);

// The client size after a move from `old_dpi` to `new_dpi`: scaled in proportion, and never
// below the template at the new DPI.
PixelSize RescaleClientSize(const PixelSize& size, int old_dpi, int new_dpi);

}  // namespace vorlisk::winapp
