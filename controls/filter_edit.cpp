// SPDX-License-Identifier: MIT
#include "controls/filter_edit.h"

#include <QKeyEvent>

namespace ui = vorlisk::ui;

ui::WindowKey WindowKeyOf(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return ui::WindowKey::kEnter;
        case Qt::Key_Escape:
            return ui::WindowKey::kEscape;
        default:
            return ui::WindowKey::kOther;
    }
}

ui::KeyModifiers KeyModifiersOf(const QKeyEvent& event) {
    const Qt::KeyboardModifiers held = event.modifiers();
    return {.control = held.testFlag(Qt::ControlModifier),
            .shift = held.testFlag(Qt::ShiftModifier),
            .alt = held.testFlag(Qt::AltModifier)};
}

// Consumes a plain Escape once the field is cleared, so the key does not travel on and close a
// parent dialog.
CFilterEdit::CFilterEdit(QWidget* parent) : QLineEdit(parent) {
    setClearButtonEnabled(true);
}

void CFilterEdit::keyPressEvent(QKeyEvent* event) {
    if (ui::MainWindowKeyAction(WindowKeyOf(*event), KeyModifiersOf(*event),
                                ui::KeyPlace::kFilter) == ui::KeyAction::kClearFilter) {
        clear();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
