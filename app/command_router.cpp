// SPDX-License-Identifier: MIT
// What only this window can do, asked by the shared command router (ui/command_router.h): the
// filter field, the clipboard, the list's selection and the forms of the assign commands.
#include <QApplication>
#include <QClipboard>

#include "app/as_they_come_form.h"
#include "app/assign_form.h"
#include "app/vorlisk_dlg.h"
#include "controls/filter_edit.h"
#include "controls/sort_list_ctrl.h"

void CVorliskDlg::ClearFilter() {
    filter_->clear();
}

void CVorliskDlg::CopyToClipboard(const std::wstring& text) {
    QApplication::clipboard()->setText(QString::fromStdWString(text));
}

std::vector<size_t> CVorliskDlg::SelectedRowNumbers() const {
    const std::vector<int> rows = device_list_->SelectedRows();
    return {rows.begin(), rows.end()};
}

void CVorliskDlg::SelectOnly(size_t row) {
    device_list_->selectRow(static_cast<int>(row));
}

std::unique_ptr<vorlisk::ui::AssignForm> CVorliskDlg::NewAssignForm() {
    return std::make_unique<CQtAssignForm>(this);
}

std::unique_ptr<vorlisk::ui::AsTheyComeForm> CVorliskDlg::NewAsTheyComeForm() {
    return std::make_unique<CQtAsTheyComeForm>(this);
}
