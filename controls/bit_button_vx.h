// SPDX-License-Identifier: MIT
#pragma once
// A push button drawn from up to four pictures (normal, pressed, pointer over it, disabled),
// optionally with its text over the picture, shadowed or, when disabled, embossed.
#include <QAbstractButton>
#include <QColor>
#include <QPixmap>
#include <array>

class CBitButtonVx : public QAbstractButton {
    Q_OBJECT

  public:
    enum State { kNormal, kPressed, kHover, kDisabled, kStateCount };

    explicit CBitButtonVx(QWidget* parent = nullptr);

    // A null normal picture means no pictures at all. Returns false when a picture is unusable;
    // then none is kept.
    bool SetBitmaps(const QPixmap& normal, const QPixmap& pressed = {}, const QPixmap& hover = {},
                    const QPixmap& disabled = {});
    CBitButtonVx& SetShowText(bool show);
    CBitButtonVx& SetTextShadow(bool on, int offset_x = 3, int offset_y = 2);
    CBitButtonVx& SetShadowColour(const QColor& colour);
    CBitButtonVx& SetEmbossDisabled(bool on);

    bool Hovering() const { return hovering; }
    // Which picture the current state shows, and where (shifted while pressed without its own).
    State ChosenBitmap() const;
    QPoint BitmapOrigin() const;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void CancelHover();
    void DrawButtonText(QPainter& painter, QRect area) const;

    std::array<QPixmap, kStateCount> bitmaps;
    bool showText = false;
    bool hovering = false;
    bool embossDisabled = true;
    QPoint pressedOffset{1, 1};
    QColor normalTextColour = Qt::black;
    QColor pressedTextColour = Qt::black;
    QColor hoverTextColour = QColor(0, 0, 160);
    bool shadowOn = false;
    QColor shadowColour = Qt::black;
    QPoint shadowOffset{3, 2};
};
