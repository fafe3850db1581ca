// SPDX-License-Identifier: MIT
#pragma once
// "Assign as they come" on the system's controls: the form for the factory address and the
// plan, and the running list beside the window (what the loop waits for, a list of the devices
// done) while the loop runs.
#include <windows.h>

#include "ui/as_they_come_form.h"
#include "ui/texts.h"
#include "winapp/win32_handles.h"

namespace vorlisk::winapp {

class WinAsTheyComeForm : public ui::AsTheyComeForm {
  public:
    WinAsTheyComeForm(HWND owner, const ui::Catalogue& texts) : owner_(owner), texts_(texts) {}

    std::optional<ui::AsTheyComePlan> AskPlan(const ui::AsTheyComePlan& shown) override;
    void ShowWaiting(const std::wstring& text) override;
    void ShowDone(const ui::AsTheyComeDone& done) override;

  private:
    HWND List();

    HWND owner_;
    const ui::Catalogue& texts_;
    UniqueWindow list_;  // shown from the first turn on
};

}  // namespace vorlisk::winapp
