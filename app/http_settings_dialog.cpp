#include "app/http_settings_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>

#include "core/platform/text_codec.h"
#include "core/webapi/p2p_settings.h"

namespace {

constexpr const char* kDefaultUser = "admin";
constexpr const char* kDefaultPassword = "admin";

// $XDG_CONFIG_HOME/vorlisk/vorlisk.conf, beside the list's column widths.
QSettings Store() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, "vorlisk", "vorlisk");
}

bool KnownEncoding(const QString& name) {
    return name.isEmpty() || vorlisk::DecodeToWide("", name.toStdString()).has_value();
}

}  // namespace

HttpSettings HttpSettings::Load() {
    QSettings store = Store();
    HttpSettings settings;
    settings.user = store.value("web/HttpUser", kDefaultUser).toString();
    settings.password = kDefaultPassword;
    settings.default_p2p_server =
        store.value("web/DefaultP2pServer", QString::fromWCharArray(vorlisk::kDefaultP2pServer))
            .toString();
    settings.device_encoding = store.value("web/DeviceEncoding", "").toString();
    return settings;
}

void HttpSettings::Save() const {
    QSettings store = Store();
    store.setValue("web/HttpUser", user);
    store.setValue("web/DefaultP2pServer", default_p2p_server);
    store.setValue("web/DeviceEncoding", device_encoding);
}

vorlisk::HttpCredentials HttpSettings::Credentials() const {
    return {user.toStdString(), password.toStdString()};
}

CHttpSettingsDialog::CHttpSettingsDialog(const HttpSettings& settings, QWidget* parent)
    : QDialog(parent),
      user_(new QLineEdit(settings.user)),
      password_(new QLineEdit(settings.password)),
      server_(new QLineEdit(settings.default_p2p_server)),
      encoding_(new QComboBox) {
    setWindowTitle("Device web settings");
    password_->setEchoMode(QLineEdit::Password);
    encoding_->setEditable(true);
    encoding_->addItems({"", "UTF-8", "GB18030", "GBK", "BIG5", "ISO-8859-1"});
    encoding_->setCurrentText(settings.device_encoding);
    encoding_->setToolTip("Empty: the character set of the current locale");

    auto* form = new QFormLayout(this);
    form->addRow("HTTP user", user_);
    form->addRow("HTTP password", password_);
    form->addRow("Default P2P server", server_);
    form->addRow("Device text encoding", encoding_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

HttpSettings CHttpSettingsDialog::Settings() const {
    return {user_->text(), password_->text(), server_->text().trimmed(),
            encoding_->currentText().trimmed()};
}

void CHttpSettingsDialog::accept() {
    if (!KnownEncoding(encoding_->currentText().trimmed())) {
        QMessageBox::warning(this, windowTitle(), "This text encoding is not known here.");
        return;
    }
    QDialog::accept();
}
