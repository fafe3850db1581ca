// SPDX-License-Identifier: MIT
#include "app/skin_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// Paints the background and the close button's three states from fixed colours, and gathers the
// application icon from embedded files. Both bands of the background take their shading from
// BandRow, and the button states differ just in what they pass to PaintClose. The background is
// painted once and kept, while the button pictures are painted anew on each call.
const QColor kBandTop(116, 129, 167);
const QColor kBandBottom(32, 43, 76);
const QColor kBandLastRow(77, 90, 128);
const QColor kBody(192, 192, 192);
constexpr int kCloseSize = 20;

// Row `row` of the top band's shading (the last row is a lighter edge line).
QColor BandRow(int row) {
    if (row == kTopBandRows - 1)
        return kBandLastRow;
    // The edge row has returned above, so t runs from 0 at row 0 to 1 at row 23.
    const double t = static_cast<double>(row) / (kTopBandRows - 2);
    // Adding 0.5 makes the cast round to nearest. At row 12, t is 12/23 and red is 116 - 43.8 =
    // 72.2, giving 72.
    auto mix = [t](int from, int to) { return static_cast<int>(from + (to - from) * t + 0.5); };
    return QColor(mix(kBandTop.red(), kBandBottom.red()),
                  mix(kBandTop.green(), kBandBottom.green()),
                  mix(kBandTop.blue(), kBandBottom.blue()));
}

QImage PaintBackground() {
    QImage image(kBackgroundWidth, kBackgroundHeight, QImage::Format_RGB888);
    // A new QImage holds undefined pixels; this fill also supplies the body between the bands.
    image.fill(kBody);
    QPainter painter(&image);
    for (int row = 0; row < kTopBandRows; ++row) {
        painter.setPen(BandRow(row));
        painter.drawLine(0, row, kBackgroundWidth - 1, row);
    }
    for (int row = 0; row < kBottomBandRows; ++row) {
        // The bottom band uses the first 13 rows of the same shading, so it stops about halfway to
        // the dark colour and has no edge line. It covers y 587 to 599.
        painter.setPen(BandRow(row));
        const int y = kBackgroundHeight - kBottomBandRows + row;
        painter.drawLine(0, y, kBackgroundWidth - 1, y);
    }
    return image;
}

QPixmap PaintClose(const QColor& ground, const QColor& cross, bool round) {
    QPixmap picture(kCloseSize, kCloseSize);
    // For the round form the corners outside the circle keep the band's dark colour.
    picture.fill(round ? kBandBottom : ground);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    if (round) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ground);
        painter.drawEllipse(QRectF(1, 1, kCloseSize - 2, kCloseSize - 2));
    }
    painter.setPen(QPen(cross, 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(6, 6), QPointF(14, 14));
    painter.drawLine(QPointF(14, 6), QPointF(6, 14));
    return picture;
}

}  // namespace

const QImage& BackgroundPicture() {
    // Painted on the first call; the returned reference stays valid until the program ends.
    static const QImage picture = PaintBackground();
    return picture;
}

QPixmap CloseNormalPicture() {
    return PaintClose(QColor(173, 216, 240), QColor(220, 0, 0), false);
}

QPixmap CloseHoverPicture() {
    return PaintClose(QColor(173, 216, 240), QColor(255, 182, 193), false);
}

QPixmap ClosePressedPicture() {
    return PaintClose(QColor(70, 110, 180), QColor(128, 0, 0), true);
}

QIcon ApplicationIcon() {
    QIcon icon;
    // QIcon chooses among these by the size asked for. Each number needs an embedded file of that
    // name.
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    return icon;
}
