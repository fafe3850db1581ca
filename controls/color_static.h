// SPDX-License-Identifier: MIT
#pragma once
// A label with its own text colour that paints no background (it stands on a picture) until
// it is given a background colour of its own. Its text is always plain text.
#include <QColor>
#include <QLabel>

class CColorStatic : public QLabel {
    Q_OBJECT

  public:
    // The colour value 1 leaves the label as it is; -1 means the system's colour.
    static constexpr int kUnchanged = 1;
    static constexpr int kSystemColour = -1;

    explicit CColorStatic(QWidget* parent = nullptr);

    // 0xRRGGBB, kSystemColour or kUnchanged. Once set, the label stays opaque.
    void SetBackColour(int colour);
    void SetTextColour(int colour);

    bool Transparent() const { return transparent; }
    QColor BackColour() const { return backColour; }
    QColor TextColour() const { return textColour; }

  private:
    void ApplyPalette();

    bool transparent = true;
    QColor backColour;
    QColor textColour;
};
