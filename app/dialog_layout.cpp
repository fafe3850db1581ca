// SPDX-License-Identifier: MIT
#include "app/dialog_layout.h"

#include <algorithm>

namespace {

// The bottom edge of the device list in dialog units: what lies below it moves with it.
int ListBottomUnits() {
    const auto& controls = DialogTemplate();
    const auto list = std::find_if(controls.begin(), controls.end(), [](const auto& control) {
        return control.kind == ControlKind::kDeviceList;
    });
    // Relies on the template's one kDeviceList entry: y 19 plus height 161 gives 180.
    return list->units.y() + list->units.height();
}

}  // namespace

// `extra` is how far the window has grown beyond the template. The list absorbs the growth, and
// other controls keep their size or, for the status line, only widen.
QRect PlaceControl(const TemplateControl& control, const QSize& extra) {
    const QRect place = DialogUnitsToPixels(control.units);
    switch (control.kind) {
        case ControlKind::kDeviceList:
            return place.adjusted(0, 0, extra.width(), extra.height());
        case ControlKind::kCloseButton:
            return place.translated(extra.width(), 0);
        case ControlKind::kStatusLine:  // in the bottom band, as wide as the band allows
            return place.translated(0, extra.height()).adjusted(0, 0, extra.width(), 0);
        default:
            break;
    }
    static const int list_bottom = ListBottomUnits();
    // Compared in dialog units, before rounding: the Search button at y 194 is past 180 and moves
    // down, while the title at y 4 stays.
    if (control.units.y() >= list_bottom)
        return place.translated(0, extra.height());
    return place;
}

QSize SmallestWindowSize(const QSize& available) {
    return DialogUnitsToPixels(kDialogUnits).boundedTo(available);
}

// A cut in one direction needs a scroll bar that takes room from the other. With a full size of
// 800x600, 1000x500 available and a bar of 15, the result is 815x500.
QSize FirstWindowSize(const QSize& available, int scroll_bar_extent) {
    const QSize full = DialogUnitsToPixels(kDialogUnits);
    QSize size = SmallestWindowSize(available);
    if (size.height() < full.height())
        size.rwidth() += scroll_bar_extent;
    if (size.width() < full.width())
        size.rheight() += scroll_bar_extent;
    return size.boundedTo(available);
}
