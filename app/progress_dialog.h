// SPDX-License-Identifier: MIT
#pragma once
// The progress dialog of a slow command: a label, optionally a bar for the current step and an
// overall bar for a command of several steps, and a Cancel button when the command can be
// cancelled. Only the command's end closes it, or Cancel: Escape or the window manager must not
// hide it and let a second command start meanwhile.
#include <QDialog>
#include <utility>
#include <vector>

#include "ui/task_control.h"

class QLabel;
class QProgressBar;
class QPushButton;

struct TaskDialogParts {
    bool step_bar = false;     // the current step's progress, in permille
    bool overall_bar = false;  // the whole command's progress, in permille
    bool cancellable = false;
    size_t lanes = 0;  // rows of a label and a bar for steps that run at once
};

class CTaskDialog : public QDialog {
    Q_OBJECT

  public:
    CTaskDialog(const QString& label, const TaskDialogParts& parts, QWidget* parent = nullptr);

    void SetLabel(const QString& text);  // shown as plain text
    QString Label() const;
    void SetStepPermille(int permille);
    void SetOverallPermille(int permille);
    // The steps running now, one row each; rows beyond them are hidden.
    void SetLanes(const std::vector<vorlisk::ui::TaskLane>& lanes);

    // What Cancel does: hides the dialog and emits Canceled.
    void Cancel();

  signals:
    void Canceled();
    void LabelChanged(const QString& text);

  protected:
    // Escape comes here, also before the dialog has become the active window.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

  private:
    bool cancellable_;
    QLabel* label_;
    QProgressBar* step_bar_;
    QProgressBar* overall_bar_;
    std::vector<std::pair<QLabel*, QProgressBar*>> lane_rows_;
};
