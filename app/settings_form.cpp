// SPDX-License-Identifier: MIT
#include "app/settings_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <algorithm>

#include "app/message_box.h"
#include "app/qt_ui.h"
#include "controls/qt_profile_store.h"

HttpSettings HttpSettings::Load() {
    const CQtProfileStore store;
    const vorlisk::ui::StoredSettings stored = vorlisk::ui::LoadSettings(store);
    if (!stored.unknown_encoding.empty())
        qWarning().noquote() << "vorlisk: the saved device text encoding"
                             << QString::fromStdWString(stored.unknown_encoding)
                             << "is not known here; using Automatic";
    HttpSettings settings{QString::fromStdWString(stored.web.user),
                          QString::fromStdWString(stored.web.password),
                          QString::fromStdWString(stored.web.default_p2p_server),
                          QString::fromStdString(stored.web.device_encoding),
                          QString::fromStdWString(stored.language),
                          static_cast<int>(stored.web.uploads_at_once),
                          static_cast<int>(stored.web.firmware_connections)};
    settings.auto_refresh = vorlisk::ui::LoadAutoRefresh(store);
    return settings;
}

bool HttpSettings::Save() const {
    CQtProfileStore store;
    vorlisk::ui::StoreSettings(store, ForCommands(), language.toStdWString());
    vorlisk::ui::StoreAutoRefresh(store, auto_refresh);
    return store.Flush();
}

vorlisk::HttpCredentials HttpSettings::Credentials() const {
    return ForCommands().Credentials();
}

vorlisk::ui::WebSettings HttpSettings::ForCommands() const {
    return {user.toStdWString(),
            password.toStdWString(),
            default_p2p_server.toStdWString(),
            device_encoding.toStdString(),
            static_cast<size_t>(std::max(uploads_at_once, 1)),
            static_cast<size_t>(std::max(firmware_connections, 1))};
}

namespace {

using vorlisk::ui::SettingsField;
using vorlisk::ui::TextId;

QString FromWide(const std::wstring& text) {
    return QString::fromStdWString(text);
}

void AddChoices(QComboBox* box, const std::vector<vorlisk::ui::SettingsChoice>& choices) {
    for (const auto& choice : choices) box->addItem(FromWide(choice.shown), FromWide(choice.value));
}

}  // namespace

CHttpSettingsDialog::CHttpSettingsDialog(const HttpSettings& settings, QWidget* parent)
    : QDialog(parent),
      encodings_(vorlisk::ui::EncodingChoices(QtCatalogue())),
      user_(new QLineEdit(settings.user)),
      password_(new QLineEdit(settings.password)),
      server_(new QLineEdit(settings.default_p2p_server)),
      encoding_(new QComboBox),
      language_(new QComboBox),
      uploads_at_once_(new QSpinBox),
      firmware_connections_(new QSpinBox),
      auto_refresh_(new QCheckBox(Tr(TextId::kMenuAutoRefresh))) {
    setWindowTitle(Tr(TextId::kSettingsTitle));
    password_->setEchoMode(QLineEdit::Password);
    encoding_->setEditable(true);
    AddChoices(encoding_, encodings_);
    if (const auto entry =
            vorlisk::ui::EncodingEntry(encodings_, settings.device_encoding.toStdString()))
        encoding_->setCurrentIndex(static_cast<int>(*entry));
    else
        encoding_->setCurrentText(settings.device_encoding);
    encoding_->setToolTip(Tr(TextId::kEncodingTip));
    AddChoices(language_, vorlisk::ui::LanguageChoices(QtCatalogue()));
    language_->setCurrentIndex(std::max(language_->findData(settings.language), 0));
    language_->setToolTip(Tr(TextId::kLanguageTip));
    uploads_at_once_->setRange(1, static_cast<int>(MostOf(SettingsField::kUploadsAtOnce)));
    uploads_at_once_->setValue(settings.uploads_at_once);
    firmware_connections_->setRange(1,
                                    static_cast<int>(MostOf(SettingsField::kFirmwareConnections)));
    firmware_connections_->setValue(settings.firmware_connections);
    auto_refresh_->setChecked(settings.auto_refresh);

    auto* form = new QFormLayout(this);
    for (const vorlisk::ui::SettingsFieldRow& row : vorlisk::ui::kSettingsFields)
        form->addRow(Tr(row.caption), Field(row.field));
    form->addRow(QString(), auto_refresh_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

QWidget* CHttpSettingsDialog::Field(vorlisk::ui::SettingsField field) const {
    switch (field) {
        case SettingsField::kUser:
            return user_;
        case SettingsField::kPassword:
            return password_;
        case SettingsField::kServer:
            return server_;
        case SettingsField::kEncoding:
            return encoding_;
        case SettingsField::kLanguage:
            return language_;
        case SettingsField::kUploadsAtOnce:
            return uploads_at_once_;
        case SettingsField::kFirmwareConnections:
            return firmware_connections_;
    }
    return nullptr;
}

HttpSettings CHttpSettingsDialog::Settings() const {
    HttpSettings settings{user_->text(),
                          password_->text(),
                          server_->text().trimmed(),
                          QString::fromStdString(vorlisk::ui::ChosenEncoding(
                              encodings_, encoding_->currentText().toStdWString())),
                          language_->currentData().toString(),
                          uploads_at_once_->value(),
                          firmware_connections_->value()};
    settings.auto_refresh = auto_refresh_->isChecked();
    return settings;
}

void CHttpSettingsDialog::accept() {
    if (const auto refusal = SettingsRefusal(QtCatalogue(), Settings().ForCommands())) {
        ShowMessage(this, FromWide(*refusal), QMessageBox::Warning);
        return;
    }
    QDialog::accept();
}
