// SPDX-License-Identifier: MIT
#pragma once
// The template at a monitor's DPI: its base units, lengths given at 96 DPI, and what a window's
// client size becomes when it moves to a monitor of another DPI.
#include "ui/dialog_layout.h"

namespace vorlisk::winapp {

constexpr int kDefaultDpi = 96;

// The template's size in pixels at `dpi`: the window's smallest client size there.
ui::Size TemplateSize(int dpi);
// A length in pixels at 96 DPI (a font height, a band's rows) at `dpi`.
int ScaleFrom96(int pixels, int dpi);
// A length in pixels at `dpi` as it is at 96 DPI (what the profile stores).
int ScaleTo96(int pixels, int dpi);

// The client size after a move from `old_dpi` to `new_dpi`: scaled in proportion, and never
// below the template at the new DPI.
ui::Size RescaleClientSize(const ui::Size& size, int old_dpi, int new_dpi);

}  // namespace vorlisk::winapp
