// SPDX-License-Identifier: MIT
#include "controls/bit_button_vx.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

// Draws a push button from pictures and text according to whether it is disabled, pressed or under
// the pointer. The setters store what they are given and ask for a repaint; paintEvent then lets
// ChosenBitmap pick the picture and BitmapOrigin place it, and lays the text on top. The hover
// flag is kept by the enter, leave and focus events and is read by both the picture and the text
// colour choice.
CBitButtonVx::CBitButtonVx(QWidget* parent) : QAbstractButton(parent) {
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
}

bool CBitButtonVx::SetBitmaps(const QPixmap& normal, const QPixmap& pressed, const QPixmap& hover,
                              const QPixmap& disabled) {
    // The old pictures go first, so a rejected set leaves none behind. The repaint is merely
    // scheduled here and happens after this method returns, so one request serves every outcome.
    bitmaps = {};
    update();
    if (normal.isNull())
        return true;
    // The order must match the State enum, whose values index this array.
    const std::array<QPixmap, kStateCount> offered = {normal, pressed, hover, disabled};
    for (const QPixmap& picture : offered)
        if (!picture.isNull() && picture.size().isEmpty())
            return false;
    bitmaps = offered;
    return true;
}

CBitButtonVx& CBitButtonVx::SetShowText(bool show) {
    showText = show;
    update();
    return *this;
}

CBitButtonVx& CBitButtonVx::SetTextShadow(bool on, int offset_x, int offset_y) {
    shadowOn = on;
    shadowOffset = {offset_x, offset_y};
    update();
    return *this;
}

CBitButtonVx& CBitButtonVx::SetShadowColour(const QColor& colour) {
    shadowColour = colour;
    update();
    return *this;
}

CBitButtonVx& CBitButtonVx::SetEmbossDisabled(bool on) {
    embossDisabled = on;
    update();
    return *this;
}

// Disabled outranks pressed, and pressed outranks hover. A missing picture falls straight back to
// the normal one: a pressed button without its own picture does not try the hover picture.
CBitButtonVx::State CBitButtonVx::ChosenBitmap() const {
    auto or_normal = [&](State state) { return bitmaps[state].isNull() ? kNormal : state; };
    if (!isEnabled())
        return or_normal(kDisabled);
    if (isDown())
        return or_normal(kPressed);
    if (hovering)
        return or_normal(kHover);
    return kNormal;
}

// A pressed picture is expected to show the movement itself, so the shift applies just when the
// normal picture stands in for it.
QPoint CBitButtonVx::BitmapOrigin() const {
    return isEnabled() && isDown() && ChosenBitmap() == kNormal ? pressedOffset : QPoint();
}

QSize CBitButtonVx::sizeHint() const {
    return bitmaps[kNormal].isNull() ? QSize(20, 20) : bitmaps[kNormal].size();
}

void CBitButtonVx::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!bitmaps[kNormal].isNull()) {
        const State chosen = ChosenBitmap();
        QPixmap picture = bitmaps[chosen];
        // With no disabled picture supplied, the style derives a disabled look from the normal
        // one.
        if (!isEnabled() && chosen == kNormal) {
            QStyleOption option;
            option.initFrom(this);
            picture = style()->generatedIconPixmap(QIcon::Disabled, picture, &option);
        }
        painter.drawPixmap(BitmapOrigin(), picture);
    }
    if (showText && !text().isEmpty())
        DrawButtonText(painter, rect());
}

// The text moves while pressed whichever picture is shown, unlike the picture itself. The area is
// a copy, so shifting it leaves the caller's rectangle alone.
void CBitButtonVx::DrawButtonText(QPainter& painter, QRect area) const {
    const bool pressed = isDown();
    if (pressed)
        area.translate(pressedOffset);
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;
    painter.setFont(font());
    if (!isEnabled() && embossDisabled) {
        // The light copy goes down first, one pixel right and down, so that the dark text covers
        // it and leaves a lit edge.
        painter.setPen(palette().color(QPalette::Light));
        painter.drawText(area.translated(1, 1), flags, text());
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawText(area, flags, text());
        return;
    }
    // Drawn before the text so that it lies underneath; a pressed button drops it.
    if (!pressed && shadowOn) {
        painter.setPen(shadowColour);
        painter.drawText(area.translated(shadowOffset), flags, text());
    }
    painter.setPen(pressed ? pressedTextColour : hovering ? hoverTextColour : normalTextColour);
    painter.drawText(area, flags, text());
}

void CBitButtonVx::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    // A drag that started elsewhere keeps the mouse grabbed, so no enter arrives meanwhile.
    if (!hovering) {
        hovering = true;
        update();
    }
}

void CBitButtonVx::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    CancelHover();
}

// Losing the focus ends the hover look even with the pointer still inside; it returns with the
// next enter event.
void CBitButtonVx::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    CancelHover();
}

void CBitButtonVx::CancelHover() {
    // Leaving and losing focus can both arrive for one hover; the second then costs no repaint.
    if (!hovering)
        return;
    hovering = false;
    update();
}
