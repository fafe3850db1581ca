// SPDX-License-Identifier: MIT
#include "app/skinned_canvas.h"

#include <QPainter>
#include <QResizeEvent>

#include "app/skin_pictures.h"

// Draws the background picture scaled to the widget's current size, and announces a resize after
// QWidget has handled it.
CSkinnedCanvas::CSkinnedCanvas(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);  // the picture covers every pixel
}

void CSkinnedCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Scaling to the full rect, not the exposed part, keeps the picture in place during partial
    // repaints.
    painter.drawImage(rect(), BackgroundPicture());
}

void CSkinnedCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    emit Resized(event->size());
}
