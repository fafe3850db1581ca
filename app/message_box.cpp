// SPDX-License-Identifier: MIT
#include "app/message_box.h"

#include <QCoreApplication>
#include <QFileInfo>

// Builds each message box on the stack and blocks in exec until the operator answers. The title
// follows the program file, so renaming the file changes it.
QString ApplicationName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QMessageBox::StandardButton ShowMessage(QWidget* parent, const QString& text,
                                        QMessageBox::Icon icon,
                                        QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, ApplicationName(), text, buttons, parent);
    // The default format would render a text that looks like HTML as markup.
    box.setTextFormat(Qt::PlainText);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}
