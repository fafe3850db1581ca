// SPDX-License-Identifier: MIT
#include "app/progress_dialog.h"

#include "app/qt_ui.h"
#include "ui/text_format.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shows a task's progress and leads the Cancel button, Escape and a close request to the same
// Cancel. That only hides the dialog and emits Canceled; stopping the work is up to whoever
// listens. The rows are laid out once in the constructor, and the setters then fill, show or hide
// them.
constexpr int kPermille = 1000;
constexpr int kLabelWidth = 320;

// A bar of 0..1000, or a busy bar without a range when `determinate` is false.
QProgressBar* NewBar(QWidget* parent, bool determinate) {
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, determinate ? kPermille : 0);
    bar->setTextVisible(determinate);
    return bar;
}

}  // namespace

CTaskDialog::CTaskDialog(const QString& label, const TaskDialogParts& parts, QWidget* parent)
    : QDialog(parent),
      cancellable_(parts.cancellable),
      label_(new QLabel(this)),
      step_bar_(NewBar(this, parts.step_bar)),
      overall_bar_(NewBar(this, true)) {
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    label_->setTextFormat(Qt::PlainText);
    label_->setMinimumWidth(kLabelWidth);
    label_->setText(label);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(step_bar_);
    for (size_t lane = 0; lane < parts.lanes; ++lane) {
        auto* lane_label = new QLabel(this);
        lane_label->setTextFormat(Qt::PlainText);
        QProgressBar* lane_bar = NewBar(this, true);
        layout->addWidget(lane_label);
        layout->addWidget(lane_bar);
        lane_label->hide();
        lane_bar->hide();
        lane_rows_.emplace_back(lane_label, lane_bar);
    }
    // Lanes take the place of the step bar. Without lanes it is shown even when parts.step_bar is
    // false, then as a busy bar.
    step_bar_->setVisible(parts.lanes == 0);
    layout->addWidget(overall_bar_);
    // %p is the progress bar's own placeholder for the percentage; passing it through Format lets
    // the translated text decide where it stands.
    overall_bar_->setFormat(QString::fromStdWString(vorlisk::ui::Format(
        QtCatalogue().Text(vorlisk::ui::TextId::kAllDevicesProgress), {L"%p"})));
    overall_bar_->setVisible(parts.overall_bar);
    if (cancellable_) {
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
        // Without this, Enter would press Cancel, the dialog's only button.
        buttons->button(QDialogButtonBox::Cancel)->setAutoDefault(false);
        connect(buttons, &QDialogButtonBox::rejected, this, &CTaskDialog::Cancel);
        layout->addWidget(buttons);
    }
}

void CTaskDialog::SetLabel(const QString& text) {
    if (text == label_->text())
        return;
    label_->setText(text);
    emit LabelChanged(text);
}

QString CTaskDialog::Label() const {
    return label_->text();
}

void CTaskDialog::SetStepPermille(int permille) {
    // A maximum of 0 marks the busy bar, which has no step to show.
    if (step_bar_->maximum() > 0)
        step_bar_->setValue(permille);
}

void CTaskDialog::SetOverallPermille(int permille) {
    overall_bar_->setValue(permille);
}

void CTaskDialog::SetLanes(const std::vector<vorlisk::ui::TaskLane>& lanes) {
    // The rows made in the constructor are the limit: with 2 rows and 3 lanes, the third lane is
    // not shown.
    for (size_t row = 0; row < lane_rows_.size(); ++row) {
        auto [label, bar] = lane_rows_[row];
        const bool used = row < lanes.size();
        label->setVisible(used);
        bar->setVisible(used);
        if (!used)
            continue;
        label->setText(QString::fromStdWString(lanes[row].label));
        bar->setValue(lanes[row].permille);
    }
}

void CTaskDialog::Cancel() {
    hide();
    emit Canceled();
}

// The base's reject is not called, so listeners get Canceled but neither rejected nor finished.
void CTaskDialog::reject() {
    if (cancellable_)
        Cancel();
}

void CTaskDialog::closeEvent(QCloseEvent* event) {
    // The close is refused in either case; a cancellable dialog is hidden by Cancel instead.
    event->ignore();
    reject();
}
