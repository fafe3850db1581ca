// SPDX-License-Identifier: MIT
#include "app/as_they_come_form.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "app/assign_form.h"
#include "app/qt_ui.h"
#include "controls/ip_address_edit.h"

using vorlisk::ui::TextId;

CAsTheyComeList::CAsTheyComeList(QWidget* parent)
    : QDialog(parent), waiting_(new QLabel), done_(new QListWidget) {
    setObjectName(QStringLiteral("as_they_come_list"));
    setWindowTitle(Tr(TextId::kAsTheyComeTitle));
    waiting_->setObjectName(QStringLiteral("as_they_come_waiting"));
    waiting_->setTextFormat(Qt::PlainText);
    waiting_->setWordWrap(true);
    done_->setObjectName(QStringLiteral("as_they_come_done"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(waiting_);
    layout->addWidget(done_);
    layout->addWidget(new QLabel(Tr(TextId::kAsTheyComeHint)));
    resize(420, 320);
}

void CAsTheyComeList::ShowWaiting(const QString& text) {
    waiting_->setText(text);
    emit WaitingChanged(text);
}

void CAsTheyComeList::AddDone(const QString& text) {
    done_->addItem(text);
    done_->scrollToBottom();
    emit DeviceDone(text);
}

CQtAsTheyComeForm::CQtAsTheyComeForm(QWidget* parent) : parent_(parent) {}

CQtAsTheyComeForm::~CQtAsTheyComeForm() = default;

std::optional<vorlisk::ui::AsTheyComePlan> CQtAsTheyComeForm::AskPlan(
    const vorlisk::ui::AsTheyComePlan& shown) {
    QDialog dialog(parent_);
    dialog.setObjectName(QStringLiteral("as_they_come_form"));
    dialog.setWindowTitle(Tr(TextId::kAsTheyComeTitle));
    auto* form = new QFormLayout(&dialog);
    CIpAddressEdit* factory = AddressField("as_they_come_factory", shown.factory_ip);
    form->addRow(Tr(TextId::kAsTheyComeFactoryIp), factory);
    const CAssignFields fields(*form, shown.settings);
    form->addRow(OkAndCancel(dialog));
    factory->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return vorlisk::ui::AsTheyComePlan{factory->Address(), fields.Settings()};
}

CAsTheyComeList& CQtAsTheyComeForm::List() {
    if (!list_) {
        list_ = std::make_unique<CAsTheyComeList>(parent_);
        list_->show();
    }
    return *list_;
}

void CQtAsTheyComeForm::ShowWaiting(const std::wstring& text) {
    List().ShowWaiting(QString::fromStdWString(text));
}

void CQtAsTheyComeForm::ShowDone(const vorlisk::ui::AsTheyComeDone& done) {
    List().AddDone(QString::fromStdWString(done.text));
}
