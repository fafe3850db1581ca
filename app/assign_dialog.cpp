// SPDX-License-Identifier: MIT
#include "app/assign_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <limits>

#include "app/qt_ui.h"
#include "controls/ip_address_edit.h"

using vorlisk::ui::TextId;

namespace {

// Builds the assignment dialogs from shared pieces: labelled address fields, a block of plan rows
// and an OK/Cancel pair wired to the dialog's result. Both questions run modally on a stack
// dialog, so the widgets live until the answer has been read and are then destroyed with it.
// AskSettings turns the edited rows back into settings, while ConfirmPlan only shows a computed
// preview and returns yes or no. Anything other than acceptance counts as a refusal.
QDialogButtonBox* OkAndCancel(QDialog& dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

CIpAddressEdit* AddressField(const char* name, uint32_t address) {
    auto* field = new CIpAddressEdit;
    field->setObjectName(QString::fromLatin1(name));
    field->SetAddress(address);
    return field;
}

QTableWidgetItem* Cell(const std::wstring& text) {
    auto* item = new QTableWidgetItem(QString::fromStdWString(text));
    // Enabled is the only flag, so a cell looks normal but can be neither selected nor edited; the
    // preview stays a display of the plan.
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

QTableWidget* PreviewTable(const vorlisk::ui::AssignPreview& preview) {
    auto* table = new QTableWidget(static_cast<int>(preview.rows.size()), 4);
    table->setObjectName(QStringLiteral("assign_preview_rows"));
    table->setHorizontalHeaderLabels(
        {Tr(TextId::kMac), Tr(TextId::kOldIp), Tr(TextId::kNewIp), Tr(TextId::kPreviewNote)});
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < table->rowCount(); ++row) {
        const vorlisk::ui::AssignPreviewRow& shown = preview.rows[static_cast<size_t>(row)];
        table->setItem(row, 0, Cell(shown.mac));
        table->setItem(row, 1, Cell(shown.old_ip));
        table->setItem(row, 2, Cell(shown.new_ip));
        table->setItem(row, 3, Cell(shown.note));
    }
    // Column widths are measured from the cells, so this has to come after the rows are filled.
    table->resizeColumnsToContents();
    return table;
}

}  // namespace

std::optional<vorlisk::AssignSettings> CQtAssignForm::AskSettings(
    const vorlisk::AssignSettings& shown) {
    QDialog dialog(parent_);
    dialog.setObjectName(QStringLiteral("assign_form"));
    dialog.setWindowTitle(Tr(TextId::kAssignTitle));
    CIpAddressEdit* start = AddressField("assign_start", shown.start);
    auto* step = new QSpinBox;
    step->setObjectName(QStringLiteral("assign_step"));
    step->setRange(1, std::numeric_limits<int>::max());
    step->setValue(static_cast<int>(shown.step));
    CIpAddressEdit* mask = AddressField("assign_mask", shown.mask);
    CIpAddressEdit* gateway = AddressField("assign_gateway", shown.gateway);
    CIpAddressEdit* dns = AddressField("assign_dns", shown.dns);
    auto* form = new QFormLayout(&dialog);
    form->addRow(Tr(TextId::kAssignStart), start);
    form->addRow(Tr(TextId::kAssignStep), step);
    form->addRow(Tr(TextId::kSubnetMask), mask);
    form->addRow(Tr(TextId::kGateWay), gateway);
    form->addRow(Tr(TextId::kAssignDns), dns);
    form->addRow(new QLabel(Tr(TextId::kAssignDefaultHint)));
    form->addRow(OkAndCancel(dialog));
    start->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return vorlisk::AssignSettings{start->Address(), static_cast<uint32_t>(step->value()),
                                   mask->Address(), gateway->Address(), dns->Address()};
}

// Shows the summary, then the table of rows, and returns true only for OK. Edits are not possible
// here, so the caller's plan is unchanged by the answer.
bool CQtAssignForm::ConfirmPlan(const vorlisk::ui::AssignPreview& preview) {
    QDialog dialog(parent_);
    dialog.setObjectName(QStringLiteral("assign_preview"));
    dialog.setWindowTitle(Tr(TextId::kAssignTitle));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QString::fromStdWString(preview.summary)));
    layout->addWidget(PreviewTable(preview));
    // The second list is added only when it has entries, which leaves the table the whole space
    // otherwise.
    if (!preview.passed.empty()) {
        auto* passed = new QListWidget;
        passed->setObjectName(QStringLiteral("assign_passed"));
        for (const std::wstring& text : preview.passed)
            passed->addItem(QString::fromStdWString(text));
        layout->addWidget(passed);
    }
    layout->addWidget(OkAndCancel(dialog));
    dialog.resize(560, 360);
    return dialog.exec() == QDialog::Accepted;
}
