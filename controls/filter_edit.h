// SPDX-License-Identifier: MIT
#pragma once
// The device list's filter field: Escape empties it; Enter is left to the window (it searches).
#include <QLineEdit>

class CFilterEdit : public QLineEdit {
    Q_OBJECT

  public:
    explicit CFilterEdit(QWidget* parent = nullptr);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};
