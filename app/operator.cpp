// SPDX-License-Identifier: MIT
#include "app/operator.h"

#include "app/background_task.h"
#include "app/message_box.h"

namespace {

// Carries out the window logic's requests with Qt, turning wide strings into QString and the
// shared icon kinds into message box icons. Tell and Confirm both go through ShowMessage, RunBusy
// hands its work to detail::RunTask, and SetStatus calls the function given at construction.
QMessageBox::Icon BoxIcon(vorlisk::ui::Icon icon) {
    switch (icon) {
        case vorlisk::ui::Icon::kWarning:
            return QMessageBox::Warning;
        case vorlisk::ui::Icon::kQuestion:
            return QMessageBox::Question;
        case vorlisk::ui::Icon::kInformation:
            break;
    }
    return QMessageBox::Information;
}

}  // namespace

CQtOperator::CQtOperator(QWidget* parent, std::function<void(const QString&)> set_status)
    : parent_(parent), set_status_(std::move(set_status)) {}

void CQtOperator::Tell(const std::wstring& text, vorlisk::ui::Icon icon) {
    ShowMessage(parent_, QString::fromStdWString(text), BoxIcon(icon));
}

bool CQtOperator::Confirm(const std::wstring& text, vorlisk::ui::Icon icon) {
    // Only Ok counts as consent; leaving the box with Escape gives Cancel and so false.
    return ShowMessage(parent_, QString::fromStdWString(text), BoxIcon(icon),
                       QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

void CQtOperator::SetStatus(const std::wstring& text) {
    set_status_(QString::fromStdWString(text));
}

void CQtOperator::RunBusy(const std::wstring& label, const vorlisk::ui::BusyOptions& options,
                          vorlisk::ui::TaskControl& control, const std::function<void()>& work) {
    detail::RunTask(parent_, QString::fromStdWString(label), options, control, work);
}

void CQtOperator::Post(std::function<void()> call) {
    // Queued, so the call runs later from the event loop of parent_'s thread and not inside Post;
    // Qt drops it if parent_ is destroyed first.
    QMetaObject::invokeMethod(parent_, std::move(call), Qt::QueuedConnection);
}
