// SPDX-License-Identifier: MIT
#include "winapp/logic/dialog_scale.h"

#include <algorithm>

namespace vorlisk::winapp {
namespace {

constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 13;

int MulDivRounded(int value, long long numerator, long long denominator) {
    const long long product = value * numerator;
    return static_cast<int>((product + denominator / 2) / denominator);
}

int ToPixelsX(int units, int dpi) {
    return MulDivRounded(units, static_cast<long long>(kBaseUnitX) * dpi, 4LL * kDefaultDpi);
}

int ToPixelsY(int units, int dpi) {
    return MulDivRounded(units, static_cast<long long>(kBaseUnitY) * dpi, 8LL * kDefaultDpi);
}

int ListBottomUnits() {
    const auto& rows = TemplateRows();
    const auto list = std::find_if(rows.begin(), rows.end(), [](const TemplateRow& row) {
        return row.kind == ControlKind::kDeviceList;
    });
    return list->units.y + list->units.height;
}

}  // namespace

PixelRect UnitsToPixels(const UnitRect& units, int dpi) {
    return {ToPixelsX(units.x, dpi), ToPixelsY(units.y, dpi), ToPixelsX(units.width, dpi),
            ToPixelsY(units.height, dpi)};
}

PixelSize TemplateSize(int dpi) {
    return {ToPixelsX(kTemplateWidthUnits, dpi), ToPixelsY(kTemplateHeightUnits, dpi)};
}

int ScaleFrom96(int pixels, int dpi) {
    return MulDivRounded(pixels, dpi, kDefaultDpi);
}

PixelRect PlaceControl(const TemplateRow& row, const PixelSize& extra, int dpi) {
    PixelRect place = UnitsToPixels(row.units, dpi);
    switch (row.kind) {
        case ControlKind::kDeviceList:
            place.width += extra.width;
            place.height += extra.height;
            return place;
        case ControlKind::kCloseButton:
            place.x += extra.width;
            return place;
        case ControlKind::kStatusLine:
            place.y += extra.height;
            place.width += extra.width;
            return place;
        default:
            break;
    }
    static const int list_bottom = ListBottomUnits();
    if (row.units.y >= list_bottom)
        place.y += extra.height;
    return place;
}

PixelSize RescaleClientSize(const PixelSize& size, int old_dpi, int new_dpi) {
    const PixelSize smallest = TemplateSize(new_dpi);
    return {std::max(MulDivRounded(size.width, new_dpi, old_dpi), smallest.width),
            std::max(MulDivRounded(size.height, new_dpi, old_dpi), smallest.height)};
}

}  // namespace vorlisk::winapp
