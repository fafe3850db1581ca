// SPDX-License-Identifier: MIT
#pragma once
// "Assign addresses" on the system's controls: the form for start, step, mask, gateway and DNS
// server (four-part address controls and a number field), and the preview of the plan (a list
// of device → new address, with the reason for each device left out) with OK and Cancel.
#include <windows.h>

#include "ui/assign_form.h"
#include "ui/texts.h"
#include "winapp/modal_form.h"

namespace vorlisk::winapp {

// The forms' control ids, which the window tests press and read.
enum AssignFormId {
    kAssignFactoryField = 201,
    kAssignStartField,
    kAssignStepField,
    kAssignMaskField,
    kAssignGatewayField,
    kAssignDnsField,
    kAssignPreviewList = 211,
    kAssignPassedList,
    kAssignSummaryText,
    kAsTheyComeWaitingText = 221,
    kAsTheyComeDoneList,
};

// The plan's rows of a form from `top` down, showing `shown`; the next free row's top.
int AddPlanFields(const FormBuilder& form, const ui::Catalogue& texts, const AssignSettings& shown,
                  int top);
// The plan's fields as they read; false, said over `form`, for a step that is no number of 1
// or more.
bool ReadPlanFields(HWND form, const ui::Catalogue& texts, AssignSettings& read);
// One row of a form: its label and an address control.
void AddAddressRow(const FormBuilder& form, const std::wstring& label, int id, uint32_t address,
                   int top);
// A list view of report columns at `id`.
HWND AddReportList(const FormBuilder& form, int id, std::initializer_list<std::wstring> columns,
                   int x, int y, int width, int height);
void AppendReportRow(HWND list, std::initializer_list<std::wstring> cells);

class WinAssignForm : public ui::AssignForm {
  public:
    WinAssignForm(HWND owner, const ui::Catalogue& texts) : owner_(owner), texts_(texts) {}

    std::optional<AssignSettings> AskSettings(const AssignSettings& shown) override;
    bool ConfirmPlan(const ui::AssignPreview& preview) override;

  private:
    HWND owner_;
    const ui::Catalogue& texts_;
};

}  // namespace vorlisk::winapp
