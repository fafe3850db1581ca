// SPDX-License-Identifier: MIT
#include "winapp/logic/dialog_scale.h"

#include <algorithm>

namespace vorlisk::winapp {
namespace {

// Converts lengths between 96 DPI and a monitor's DPI by one rounded ratio. The product is taken
// in 64 bits, and half the denominator is added before dividing: 14 at 120 DPI gives (1680 + 48) /
// 96 = 18.
int MulDivRounded(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    return static_cast<int>((product + denominator / 2) / denominator);
}

}  // namespace

ui::Size TemplateSize(int dpi) {
    return ui::DialogUnitsToPixels(ui::kDialogUnits, ui::BaseUnitsAt(dpi));
}

int ScaleFrom96(int pixels, int dpi) {
    return MulDivRounded(pixels, dpi, kDefaultDpi);
}

int ScaleTo96(int pixels, int dpi) {
    return MulDivRounded(pixels, kDefaultDpi, dpi);
}

ui::Size RescaleClientSize(const ui::Size& size, int old_dpi, int new_dpi) {
    // Each side has its own minimum: 704x613 from 96 to 144 DPI scales to 1056x920 and comes out
    // as 1056x943.
    const ui::Size smallest = TemplateSize(new_dpi);
    return {std::max(MulDivRounded(size.width, new_dpi, old_dpi), smallest.width),
            std::max(MulDivRounded(size.height, new_dpi, old_dpi), smallest.height)};
}

}  // namespace vorlisk::winapp
