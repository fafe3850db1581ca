// SPDX-License-Identifier: MIT
// The window as the window logic sees it: its fields, its selection and what it asks of the
// desktop (browser, file dialog, the client program's window).
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QProcess>
#include <memory>
#include <utility>

#include "app/qt_ui.h"
#include "app/vorlisk_dlg.h"
#include "app/x11_messages.h"
#include "controls/ip_address_edit.h"
#include "controls/sort_list_ctrl.h"
#include "core/discovery/device_row.h"
#include "core/platform/web_browser.h"

using namespace vorlisk::ui;

namespace {

QString ChoosePackageFileInDialog(QWidget* parent) {
    QFileDialog dialog(parent, QString(), QDir::homePath(), Tr(TextId::kPackageFilter));
    // Our own dialog, so that its file model below is the one that filters.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Qt reads blank-separated patterns; the filter's text keeps the ';' form it shows.
    if (auto* model = dialog.findChild<QFileSystemModel*>())
        model->setNameFilters({"*.package", "*.PKG"});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

}  // namespace

vorlisk::ModifySettings CVorliskDlg::AddressFields() const {
    return {old_ip_->Address(),  new_ip_->Address(), subnet_mask_->Address(),
            gateway_->Address(), dns_->Address(),    use_dhcp_->isChecked(),
            new_ip_->isEnabled()};
}

void CVorliskDlg::SetAddressFields(const vorlisk::ModifySettings& fields) {
    old_ip_->SetAddress(fields.old_ip);
    new_ip_->SetAddress(fields.new_ip);
    subnet_mask_->SetAddress(fields.mask);
    gateway_->SetAddress(fields.gateway);
    dns_->SetAddress(fields.dns);
    use_dhcp_->setChecked(fields.dhcp);
}

void CVorliskDlg::EnableStaticAddressFields(bool enabled) {
    new_ip_->setEnabled(enabled);
    subnet_mask_->setEnabled(enabled);
    gateway_->setEnabled(enabled);
}

std::wstring CVorliskDlg::FieldText(DialogControlId id) const {
    if (auto* edit = qobject_cast<QLineEdit*>(Control(id)))
        return edit->text().toStdWString();
    return {};
}

void CVorliskDlg::SetFieldText(DialogControlId id, const std::wstring& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(Control(id)))
        edit->setText(QString::fromStdWString(text));
}

void CVorliskDlg::HideControl(DialogControlId id) {
    if (QWidget* control = Control(id))
        control->hide();
}

std::vector<DeviceRef> CVorliskDlg::SelectedDevices() const {
    std::vector<DeviceRef> devices;
    for (int row : device_list_->SelectedRows()) devices.push_back(DeviceAt(row));
    return devices;
}

void CVorliskDlg::ShowFirmware(const std::wstring& mac, const FirmwareCell& cell) {
    device_list_->SetFirmware(mac, cell);
}

DeviceRef CVorliskDlg::DeviceAt(int row) const {
    return vorlisk::ui::RowDevice(device_list_->Rows(), static_cast<size_t>(row));
}

void CVorliskDlg::ScrollFirmwareColumnIntoView() {
    // The top row in view keeps the list where it is up and down; only the sideways part moves.
    const int top = device_list_->rowAt(0);
    if (top < 0)
        return;
    device_list_->scrollTo(device_list_->model()->index(top, CSortListCtrl::kFirmwareColumn),
                           QAbstractItemView::EnsureVisible);
}

void CVorliskDlg::OpenWebAddress(const std::string& address, std::function<void()> failed) {
    // The handler runs as a process of ours rather than through QDesktopServices, which hands
    // it off unwatched: a handler that cannot open the address ends with a failure we can tell.
    auto* handler = new QProcess(this);
    handler->setProcessChannelMode(QProcess::ForwardedChannels);
    const auto report = std::make_shared<std::function<void()>>(std::move(failed));
    auto ended = [handler, report](bool opened) {
        handler->deleteLater();
        if (!opened && *report)
            std::exchange(*report, {})();
    };
    connect(handler, &QProcess::errorOccurred, handler, [ended](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            ended(false);
    });
    connect(handler, &QProcess::finished, handler,
            [ended](int exit_code, QProcess::ExitStatus status) {
                ended(status == QProcess::NormalExit && exit_code == 0);
            });
    handler->start(QString::fromLatin1(vorlisk::DefaultHandlerName()),
                   {QString::fromStdString(address)});
}

std::optional<std::wstring> CVorliskDlg::ChoosePackageFile() {
    const QString chosen = environment_.choose_package_file ? environment_.choose_package_file(this)
                                                            : ChoosePackageFileInDialog(this);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.toStdWString();
}

bool CVorliskDlg::PostToWindow(const std::wstring& title,
                               const std::vector<ClientMessage>& messages) {
    auto display = vorlisk::x11::Display::Open();
    if (!display)
        return false;
    const xcb_window_t client =
        display->FindTopLevelWindow(QString::fromStdWString(title).toStdString());
    if (client == XCB_WINDOW_NONE)
        return false;
    for (const ClientMessage& message : messages)
        display->PostMessage(client, {message.message, message.first, message.second});
    return true;
}
