// SPDX-License-Identifier: MIT
#include "controls/color_static.h"

#include <QApplication>
#include <QPalette>

// Shows plain text in its own colours, taken from the application's button colours at first. Each
// colour setter stores its value and calls ApplyPalette, which carries both colours and the
// transparency into the widget.
CColorStatic::CColorStatic(QWidget* parent)
    : QLabel(parent),
      backColour(QApplication::palette().color(QPalette::Button)),
      textColour(QApplication::palette().color(QPalette::ButtonText)) {
    setTextFormat(Qt::PlainText);
    ApplyPalette();
}

void CColorStatic::SetBackColour(int colour) {
    if (colour == kUnchanged)
        return;
    transparent = false;
    // The system value is tested before the conversion because -1 read as RGB would be white.
    // 0x0000FF becomes opaque blue, as fromRgb ignores the alpha bits.
    backColour = colour == kSystemColour ? QApplication::palette().color(QPalette::Button)
                                         : QColor::fromRgb(static_cast<QRgb>(colour));
    ApplyPalette();
}

void CColorStatic::SetTextColour(int colour) {
    textColour = colour == kSystemColour ? QApplication::palette().color(QPalette::ButtonText)
                                         : QColor::fromRgb(static_cast<QRgb>(colour));
    ApplyPalette();
}

void CColorStatic::ApplyPalette() {
    // Starting from the current palette keeps its other colours.
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, textColour);
    colours.setColor(QPalette::Window, backColour);
    setPalette(colours);
    setAutoFillBackground(!transparent);
    update();
}
