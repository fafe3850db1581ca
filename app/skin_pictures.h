// SPDX-License-Identifier: MIT
#pragma once
// The window's pictures: background 141 and close button 144 / 143 / 142 painted by code; the
// application icon 128 rendered at build time from data/icons/net.vorlisk.Vorlisk.svg.
#include <QIcon>
#include <QImage>
#include <QPixmap>

// 800 x 600: shaded top band, light grey body, shaded bottom band.
const QImage& BackgroundPicture();
constexpr int kBackgroundWidth = 800;
constexpr int kBackgroundHeight = 600;
constexpr int kTopBandRows = 25;
constexpr int kBottomBandRows = 13;

QPixmap CloseNormalPicture();   // red X on light blue
QPixmap CloseHoverPicture();    // pale pink X on light blue
QPixmap ClosePressedPicture();  // dark red X on a darker blue round ground
QIcon ApplicationIcon();        // magnifying glass: cyan lens, silver rim, dark blue handle
