// SPDX-License-Identifier: MIT
#include "winapp/assign_form.h"

#include <commctrl.h>

#include "winapp/address_field.h"
#include "winapp/operator.h"

namespace vorlisk::winapp {
namespace {

// Builds and reads the controls that collect an address plan, then previews the plan for
// confirmation. AskSettings lays out the fields through AddPlanFields and takes them back through
// ReadPlanFields, with the control ids as the link between the two. ConfirmPlan fills a report
// list from the preview by way of AddReportList and AppendReportRow. The free functions hold no
// state, so other forms can place the same fields at a different height.
constexpr int kLabelX = 12, kLabelWidth = 130, kFieldX = 148, kFieldWidth = 160, kRowStep = 30;
constexpr int kFormWidth = 360;

}  // namespace

void AddAddressRow(const FormBuilder& form, const std::wstring& label, int id, uint32_t address,
                   int top) {
    form.Label(label, kLabelX, top + 3, kLabelWidth);
    HWND field = form.Add(WC_IPADDRESSW, L"", WS_TABSTOP, id, kFieldX, top, kFieldWidth, 22);
    WriteAddress(field, address);
    SelectPartsOnFocus(field);
}

// Lays the rows out downwards. With top at 12 the fields stand at 12, 42, 72, 102 and 132, the
// hint at 162, and 206 is returned: the hint's 36 units plus a gap of 8.
int AddPlanFields(const FormBuilder& form, const ui::Catalogue& texts, const AssignSettings& shown,
                  int top) {
    using ui::TextId;
    AddAddressRow(form, texts.Text(TextId::kAssignStart), kAssignStartField, shown.start, top);
    top += kRowStep;
    form.Label(texts.Text(TextId::kAssignStep), kLabelX, top + 3, kLabelWidth);
    form.Add(WC_EDITW, std::to_wstring(shown.step), WS_BORDER | ES_NUMBER | WS_TABSTOP,
             kAssignStepField, kFieldX, top, 80, 22);
    top += kRowStep;
    AddAddressRow(form, texts.Text(TextId::kSubnetMask), kAssignMaskField, shown.mask, top);
    top += kRowStep;
    AddAddressRow(form, texts.Text(TextId::kGateWay), kAssignGatewayField, shown.gateway, top);
    top += kRowStep;
    AddAddressRow(form, texts.Text(TextId::kAssignDns), kAssignDnsField, shown.dns, top);
    top += kRowStep;
    form.Label(texts.Text(TextId::kAssignDefaultHint), kLabelX, top, kFormWidth - 2 * kLabelX, 36);
    return top + 44;
}

bool ReadPlanFields(HWND form, const ui::Catalogue& texts, AssignSettings& read) {
    BOOL number = FALSE;
    const UINT step = ::GetDlgItemInt(form, kAssignStepField, &number, FALSE);
    // GetDlgItemInt clears number for an empty field or a value too large for UINT. Zero is tested
    // separately because it converts without error, yet would give every device the same address.
    if (!number || step == 0) {
        ShowMessage(form, texts.Text(ui::TextId::kAssignStepRange), ui::Icon::kWarning);
        return false;
    }
    // Reached only with a valid step, so a refused form leaves the caller's settings as they were.
    read = {ReadAddress(::GetDlgItem(form, kAssignStartField)), step,
            ReadAddress(::GetDlgItem(form, kAssignMaskField)),
            ReadAddress(::GetDlgItem(form, kAssignGatewayField)),
            ReadAddress(::GetDlgItem(form, kAssignDnsField))};
    return true;
}

HWND AddReportList(const FormBuilder& form, int id, std::initializer_list<std::wstring> columns,
                   int x, int y, int width, int height) {
    HWND list = form.Add(WC_LISTVIEWW, L"", LVS_REPORT | LVS_NOSORTHEADER | WS_BORDER | WS_TABSTOP,
                         id, x, y, width, height);
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
    int column = 0;
    for (const std::wstring& title : columns) {
        LVCOLUMNW added{};
        added.mask = LVCF_TEXT | LVCF_WIDTH;
        // The structure wants a non-const pointer because it also serves for reading text back;
        // inserting a column only reads the title.
        added.pszText = const_cast<wchar_t*>(title.c_str());
        added.cx = form.Scale(column == 0 ? 130 : 110);
        ListView_InsertColumn(list, column++, &added);
    }
    return list;
}

void AppendReportRow(HWND list, std::initializer_list<std::wstring> cells) {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = ListView_GetItemCount(list);
    int column = 0;
    for (const std::wstring& cell : cells) {
        item.iSubItem = column;
        item.pszText = const_cast<wchar_t*>(cell.c_str());
        // Only the first cell can create the row, since an insert must have subitem 0; the later
        // cells set text on that row. The index returned by the insert replaces the requested one,
        // so the cells follow the row to wherever the list put it.
        if (column++ == 0)
            item.iItem = ListView_InsertItem(list, &item);
        else
            ListView_SetItem(list, &item);
    }
}

std::optional<AssignSettings> WinAssignForm::AskSettings(const AssignSettings& shown) {
    AssignSettings read;
    FormDesign design;
    design.title = texts_.Text(ui::TextId::kAssignTitle);
    design.width = kFormWidth;
    design.height = 250;
    design.build = [&](const FormBuilder& form) {
        const int bottom = AddPlanFields(form, texts_, shown, 12);
        form.OkAndCancel(texts_, kFormWidth - 12, bottom);
    };
    design.accept = [&](HWND form) { return ReadPlanFields(form, texts_, read); };
    if (!RunModalForm(owner_, design))
        return std::nullopt;
    return read;
}

bool WinAssignForm::ConfirmPlan(const ui::AssignPreview& preview) {
    using ui::TextId;
    constexpr int kWidth = 560, kHeight = 360;
    FormDesign design;
    design.title = texts_.Text(TextId::kAssignTitle);
    design.width = kWidth;
    design.height = kHeight;
    design.build = [&](const FormBuilder& form) {
        form.Add(L"STATIC", preview.summary, SS_LEFT | SS_NOPREFIX, kAssignSummaryText, 12, 12,
                 kWidth - 24, 18);
        // Makes room for the second list. With devices passed over, the preview ends at 36 + 190 =
        // 226 and the list box runs from 236 to 300; without them the preview reaches 296. Both
        // stay above the buttons at 322.
        const int list_height = preview.passed.empty() ? 260 : 190;
        HWND rows = AddReportList(form, kAssignPreviewList,
                                  {texts_.Text(TextId::kMac), texts_.Text(TextId::kOldIp),
                                   texts_.Text(TextId::kNewIp), texts_.Text(TextId::kPreviewNote)},
                                  12, 36, kWidth - 24, list_height);
        for (const ui::AssignPreviewRow& row : preview.rows)
            AppendReportRow(rows, {row.mac, row.old_ip, row.new_ip, row.note});
        // Runs after the rows are in, because the automatic width is measured from the texts
        // present. The bound of 4 must match the number of titles given above.
        for (int column = 0; column < 4; ++column)
            ListView_SetColumnWidth(rows, column, LVSCW_AUTOSIZE_USEHEADER);
        if (!preview.passed.empty()) {
            HWND passed = form.Add(WC_LISTBOXW, L"", WS_BORDER | WS_VSCROLL | LBS_NOSEL,
                                   kAssignPassedList, 12, 236, kWidth - 24, 64);
            for (const std::wstring& text : preview.passed)
                ::SendMessageW(passed, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
        form.OkAndCancel(texts_, kWidth - 12, kHeight - 38);
    };
    return RunModalForm(owner_, design);
}

}  // namespace vorlisk::winapp
