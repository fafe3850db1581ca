// SPDX-License-Identifier: MIT
#include "winapp/as_they_come_form.h"

#include <commctrl.h>

#include "winapp/address_field.h"
#include "winapp/assign_form.h"
#include "winapp/modal_form.h"

namespace vorlisk::winapp {
namespace {

// Provides the two windows used while devices are addressed one after another: a modal form for
// the factory address and the plan, and a modeless window that reports progress. AskPlan builds
// and reads its fields with the helpers it shares with the assign form. ShowWaiting and ShowDone
// both reach their controls through List, which creates the modeless window on first use and keeps
// it in list_.
constexpr int kFormWidth = 360;
constexpr int kListWidth = 420, kListHeight = 320;

}  // namespace

std::optional<ui::AsTheyComePlan> WinAsTheyComeForm::AskPlan(const ui::AsTheyComePlan& shown) {
    ui::AsTheyComePlan read;
    FormDesign design;
    design.title = texts_.Text(ui::TextId::kAsTheyComeTitle);
    design.width = kFormWidth;
    design.height = 280;
    design.build = [&](const FormBuilder& form) {
        AddAddressRow(form, texts_.Text(ui::TextId::kAsTheyComeFactoryIp), kAssignFactoryField,
                      shown.factory_ip, 12);
        const int bottom = AddPlanFields(form, texts_, shown.settings, 42);
        form.OkAndCancel(texts_, kFormWidth - 12, bottom);
    };
    design.accept = [&](HWND form) {
        // The factory address is stored even when the plan fields are refused; read leaves AskPlan
        // only if the form is accepted.
        read.factory_ip = ReadAddress(::GetDlgItem(form, kAssignFactoryField));
        return ReadPlanFields(form, texts_, read.settings);
    };
    if (!RunModalForm(owner_, design))
        return std::nullopt;
    return read;
}

HWND WinAsTheyComeForm::List() {
    if (list_)
        return list_.Get();
    FormDesign design;
    design.title = texts_.Text(ui::TextId::kAsTheyComeTitle);
    design.width = kListWidth;
    design.height = kListHeight;
    design.build = [&](const FormBuilder& form) {
        form.Add(L"STATIC", L"", SS_LEFT | SS_NOPREFIX, kAsTheyComeWaitingText, 12, 12,
                 kListWidth - 24, 36);
        HWND done = form.Add(WC_LISTVIEWW, L"", LVS_REPORT | LVS_NOCOLUMNHEADER | WS_BORDER,
                             kAsTheyComeDoneList, 12, 54, kListWidth - 24, kListHeight - 100);
        LVCOLUMNW column{};
        column.mask = LVCF_WIDTH;
        // The column is 24 units narrower than the list (372 against 396), leaving room for a
        // vertical scroll bar.
        column.cx = form.Scale(kListWidth - 48);
        // Report view shows no rows without a column, so one is needed even with the header
        // hidden.
        ListView_InsertColumn(done, 0, &column);
        form.Label(texts_.Text(ui::TextId::kAsTheyComeHint), 12, kListHeight - 38, kListWidth - 24,
                   30);
    };
    list_.Reset(ShowModelessForm(owner_, design));
    return list_.Get();
}

void WinAsTheyComeForm::ShowWaiting(const std::wstring& text) {
    ::SetDlgItemTextW(List(), kAsTheyComeWaitingText, text.c_str());
}

void WinAsTheyComeForm::ShowDone(const ui::AsTheyComeDone& done) {
    HWND list = ::GetDlgItem(List(), kAsTheyComeDoneList);
    AppendReportRow(list, {done.text});
    // Rows are appended, so count minus one is the newest device, which is scrolled into view.
    ListView_EnsureVisible(list, ListView_GetItemCount(list) - 1, FALSE);
}

}  // namespace vorlisk::winapp
