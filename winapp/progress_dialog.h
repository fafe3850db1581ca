// SPDX-License-Identifier: MIT
#pragma once
// Runs one command's slow core call off the window's thread behind a modal progress dialog
// (a label, the device bar, the batch bar for a command of several steps, Cancel), so the
// window keeps painting while one command runs at a time. A quick command shows no dialog.
#include <windows.h>

#include <functional>
#include <string>

#include "ui/operator.h"
#include "ui/task_control.h"

namespace vorlisk::winapp {

// Runs `work` on a worker thread and returns when it has finished.
// `cancel` is the Cancel button's caption.
void RunBusyWork(HWND owner, const std::wstring& label, const std::wstring& cancel,
                 const ui::BusyOptions& options, ui::TaskControl& control,
                 const std::function<void()>& work);

}  // namespace vorlisk::winapp
