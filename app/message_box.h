// SPDX-License-Identifier: MIT
#pragma once
// Operator messages: modal boxes titled with the application name, texts shown as plain text.
#include <QMessageBox>
#include <QString>

// The program file's name without its extension (not the window title).
QString ApplicationName();

// Returns the button the operator chose.
QMessageBox::StandardButton ShowMessage(QWidget* parent, const QString& text,
                                        QMessageBox::Icon icon = QMessageBox::Information,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok);
