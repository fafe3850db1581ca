// SPDX-License-Identifier: MIT
#include "app/assign_form.h"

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

CAssignFields::CAssignFields(QFormLayout& form, const vorlisk::AssignSettings& shown)
    : start_(AddressField("assign_start", shown.start)),
      step_(new QSpinBox),
      mask_(AddressField("assign_mask", shown.mask)),
      gateway_(AddressField("assign_gateway", shown.gateway)),
      dns_(AddressField("assign_dns", shown.dns)) {
    step_->setObjectName(QStringLiteral("assign_step"));
    step_->setRange(1, std::numeric_limits<int>::max());
    step_->setValue(static_cast<int>(shown.step));
    form.addRow(Tr(TextId::kAssignStart), start_);
    form.addRow(Tr(TextId::kAssignStep), step_);
    form.addRow(Tr(TextId::kSubnetMask), mask_);
    form.addRow(Tr(TextId::kGateWay), gateway_);
    form.addRow(Tr(TextId::kAssignDns), dns_);
    form.addRow(new QLabel(Tr(TextId::kAssignDefaultHint)));
}

vorlisk::AssignSettings CAssignFields::Settings() const {
    return {start_->Address(), static_cast<uint32_t>(step_->value()), mask_->Address(),
            gateway_->Address(), dns_->Address()};
}

namespace {

QTableWidgetItem* Cell(const std::wstring& text) {
    auto* item = new QTableWidgetItem(QString::fromStdWString(text));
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
    table->resizeColumnsToContents();
    return table;
}

}  // namespace

std::optional<vorlisk::AssignSettings> CQtAssignForm::AskSettings(
    const vorlisk::AssignSettings& shown) {
    QDialog dialog(parent_);
    dialog.setObjectName(QStringLiteral("assign_form"));
    dialog.setWindowTitle(Tr(TextId::kAssignTitle));
    auto* form = new QFormLayout(&dialog);
    const CAssignFields fields(*form, shown);
    form->addRow(OkAndCancel(dialog));
    fields.Start()->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return fields.Settings();
}

bool CQtAssignForm::ConfirmPlan(const vorlisk::ui::AssignPreview& preview) {
    QDialog dialog(parent_);
    dialog.setObjectName(QStringLiteral("assign_preview"));
    dialog.setWindowTitle(Tr(TextId::kAssignTitle));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QString::fromStdWString(preview.summary)));
    layout->addWidget(PreviewTable(preview));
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
