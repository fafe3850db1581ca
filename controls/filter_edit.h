// SPDX-License-Identifier: MIT
#pragma once
// The device list's filter field: Escape empties it; Enter is left to the window (it searches).
// Both keys go by the shared rule of the window's keys.
#include <QLineEdit>

#include "ui/window_keys.h"

class QKeyEvent;

// A Qt key press as the shared rule reads it.
vorlisk::ui::WindowKey WindowKeyOf(const QKeyEvent& event);
vorlisk::ui::KeyModifiers KeyModifiersOf(const QKeyEvent& event);

class CFilterEdit : public QLineEdit {
    Q_OBJECT

  public:
    explicit CFilterEdit(QWidget* parent = nullptr);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};
