// SPDX-License-Identifier: MIT
#pragma once
// Where the template's controls go when the window is larger than its template: the device
// list grows with the window, the controls below it keep their distance from its bottom edge
// (the status line also widens with the window), the close button keeps its distance from the
// right edge, the rest stays where it was.
#include "ui/dialog_template.h"

namespace vorlisk::ui {

// `extra`: how much larger than the template, in pixels, the area holding `control` is.
Rect PlaceControl(const TemplateControl& control, const Size& extra, BaseUnits base = {});

// The template's size in pixels, or the available screen size where that is smaller.
Size SmallestWindowSize(const Size& available, BaseUnits base = {});

// The size the window first opens at without a saved size: the template's, plus room for a
// scroll bar in the other direction where the screen cuts one side, within `available`.
Size FirstWindowSize(const Size& available, int scroll_bar_extent, BaseUnits base = {});

}  // namespace vorlisk::ui
