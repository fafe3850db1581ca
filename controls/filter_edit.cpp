// SPDX-License-Identifier: MIT
#include "controls/filter_edit.h"

#include <QKeyEvent>

// Consumes a plain Escape once the field is cleared, so the key does not travel on and close a
// parent dialog.
CFilterEdit::CFilterEdit(QWidget* parent) : QLineEdit(parent) {
    setClearButtonEnabled(true);
}

void CFilterEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        clear();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
