// SPDX-License-Identifier: MIT
#include "ui/dialog_layout.h"

#include <algorithm>

namespace vorlisk::ui {
namespace {

// The bottom edge of the device list in dialog units: what lies below it moves with it.
int ListBottomUnits() {
    // Relies on the template having a device list row, which gives 19 + 161 = 180.
    return FindControl(IDC_DEVICE_LIST)->units.Bottom();
}

Rect Moved(Rect place, int dx, int dy) {
    place.x += dx;
    place.y += dy;
    return place;
}

Size BoundedTo(const Size& size, const Size& bound) {
    return {std::min(size.width, bound.width), std::min(size.height, bound.height)};
}

}  // namespace

Rect PlaceControl(const TemplateControl& control, const Size& extra, BaseUnits base) {
    Rect place = DialogUnitsToPixels(control.units, base);
    switch (control.kind) {
        case ControlKind::kDeviceList:
            place.width += extra.width;
            place.height += extra.height;
            return place;
        case ControlKind::kCloseButton:
            return Moved(place, extra.width, 0);
        case ControlKind::kStatusLine:  // in the bottom band, as wide as the band allows
            place.width += extra.width;
            return Moved(place, 0, extra.height);
        default:
            break;
    }
    // Worked out once, as the template does not change. Comparing in dialog units keeps pixel
    // rounding from deciding: a button at y 194 moves down, the title at y 4 stays.
    static const int list_bottom = ListBottomUnits();
    if (control.units.y >= list_bottom)
        return Moved(place, 0, extra.height);
    return place;
}

Size SmallestWindowSize(const Size& available, BaseUnits base) {
    return BoundedTo(DialogUnitsToPixels(kDialogUnits, base), available);
}

Size FirstWindowSize(const Size& available, int scroll_bar_extent, BaseUnits base) {
    const Size full = DialogUnitsToPixels(kDialogUnits, base);
    Size size = SmallestWindowSize(available, base);
    // A cut height needs a vertical scroll bar, which takes width: at 6 x 13 base units, with 1000
    // x 600 available and a 17-pixel bar, 704 x 600 becomes 721 x 600.
    if (size.height < full.height)
        size.width += scroll_bar_extent;
    // The width may already include the bar, but only when the height is cut to the screen; the
    // final bound would then drop added height anyway.
    if (size.width < full.width)
        size.height += scroll_bar_extent;
    return BoundedTo(size, available);
}

}  // namespace vorlisk::ui
