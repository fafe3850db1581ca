// SPDX-License-Identifier: MIT
// "Assign addresses…" for the selected rows and "Assign as they come…": the shared commands
// over this window's forms. The list follows the assigned addresses; the devices set as they
// came are found by a new search.
#include "winapp/as_they_come_form.h"
#include "winapp/assign_form.h"
#include "winapp/main_window.h"

namespace vorlisk::winapp {

void MainWindow::OnAssignAddresses() {
    std::vector<const ListedDevice*> selected;
    for (size_t row : list_->SelectedRows()) selected.push_back(&rows_.Device(row));
    WinAssignForm form(window_, texts_);
    commands_->AssignAddresses(selected, rows_.InListOrder(), form);
}

void MainWindow::OnAssignAsTheyCome() {
    bool assigned = false;
    {
        WinAsTheyComeForm form(window_, texts_);
        assigned = commands_->AssignAsTheyCome(form);
    }  // the running list closes before the search
    if (assigned)
        OnSearch();
}

}  // namespace vorlisk::winapp
