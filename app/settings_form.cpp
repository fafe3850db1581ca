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

// Moves the window's settings between the profile store and a form whose choices, captions and
// checks come from the shared form logic. LoadWindowSettings reads the store, the dialog fills its
// widgets from the result, Settings gathers them again and SaveWindowSettings writes them out. The
// dialog itself does not write the store, so its caller has to take Settings after an accepted
// form.
vorlisk::ui::StoredSettings LoadWindowSettings() {
    const CQtProfileStore store;
    vorlisk::ui::StoredSettings settings = vorlisk::ui::LoadSettings(store);
    if (!settings.unknown_encoding.empty())
        qWarning().noquote() << "vorlisk: the saved device text encoding"
                             << QString::fromStdWString(settings.unknown_encoding)
                             << "is not known here; using Automatic";
    return settings;
}

// Success is judged by the flush alone, once the settings have been handed to the store.
bool SaveWindowSettings(const vorlisk::ui::StoredSettings& settings) {
    CQtProfileStore store;
    vorlisk::ui::StoreSettings(store, settings);
    return store.Flush();
}

namespace {

using vorlisk::ui::SettingsField;
using vorlisk::ui::TextId;

QString FromWide(const std::wstring& text) {
    return QString::fromStdWString(text);
}

// The value becomes the item's user data, apart from the text shown; the language is found and
// read back by it.
void AddChoices(QComboBox* box, const std::vector<vorlisk::ui::SettingsChoice>& choices) {
    for (const auto& choice : choices) box->addItem(FromWide(choice.shown), FromWide(choice.value));
}

}  // namespace

CHttpSettingsDialog::CHttpSettingsDialog(const vorlisk::ui::StoredSettings& settings,
                                         QWidget* parent)
    : QDialog(parent),
      encodings_(vorlisk::ui::EncodingChoices(QtCatalogue())),
      user_(new QLineEdit(FromWide(settings.web.user))),
      password_(new QLineEdit(FromWide(settings.web.password))),
      server_(new QLineEdit(FromWide(settings.web.default_p2p_server))),
      encoding_(new QComboBox),
      language_(new QComboBox),
      uploads_at_once_(new QSpinBox),
      firmware_connections_(new QSpinBox),
      auto_refresh_(new QCheckBox(Tr(TextId::kMenuAutoRefresh))) {
    setWindowTitle(Tr(TextId::kSettingsTitle));
    password_->setEchoMode(QLineEdit::Password);
    encoding_->setEditable(true);
    // The index from EncodingEntry serves directly as a combo box index. That holds because the
    // box is empty here and takes encodings_ in order; an item inserted before them would shift
    // the selection.
    AddChoices(encoding_, encodings_);
    if (const auto entry = vorlisk::ui::EncodingEntry(encodings_, settings.web.device_encoding))
        encoding_->setCurrentIndex(static_cast<int>(*entry));
    else
        encoding_->setCurrentText(QString::fromStdString(settings.web.device_encoding));
    encoding_->setToolTip(Tr(TextId::kEncodingTip));
    AddChoices(language_, vorlisk::ui::LanguageChoices(QtCatalogue()));
    // A language that is not listed gives -1, which max turns into the first choice.
    language_->setCurrentIndex(std::max(language_->findData(FromWide(settings.language)), 0));
    language_->setToolTip(Tr(TextId::kLanguageTip));
    // The range must be set before the value, which setValue clamps to it: a saved 0 shows as 1,
    // and a count above the maximum shows as the maximum.
    uploads_at_once_->setRange(1, static_cast<int>(MostOf(SettingsField::kUploadsAtOnce)));
    uploads_at_once_->setValue(static_cast<int>(settings.web.uploads_at_once));
    firmware_connections_->setRange(1,
                                    static_cast<int>(MostOf(SettingsField::kFirmwareConnections)));
    firmware_connections_->setValue(static_cast<int>(settings.web.firmware_connections));
    auto_refresh_->setChecked(settings.auto_refresh);

    auto* form = new QFormLayout(this);
    // The table decides the order and captions of the rows, and Field supplies the widgets. Adding
    // a row also gives the widget its parent, so a field dropped from the table would be neither
    // shown nor deleted with the dialog.
    for (const vorlisk::ui::SettingsFieldRow& row : vorlisk::ui::kSettingsFields)
        form->addRow(Tr(row.caption), Field(row.field));
    form->addRow(QString(), auto_refresh_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // The call is virtual, so OK runs the override with its check.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

// A field added to the shared table needs a case here too, or its row is built with nullptr. With
// no default in the switch, a compiler that warns about unhandled enumerators points to the gap.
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

// Also called by accept, so it must work on a form that is still open. Only the server is trimmed
// here; user and password are taken as typed.
vorlisk::ui::StoredSettings CHttpSettingsDialog::Settings() const {
    vorlisk::ui::StoredSettings settings;
    vorlisk::ui::WebSettings& web = settings.web;
    web.user = user_->text().toStdWString();
    web.password = password_->text().toStdWString();
    web.default_p2p_server = server_->text().trimmed().toStdWString();
    // Passes the text in the field and not the current index, since the box is editable and the
    // text need not belong to the selected entry.
    web.device_encoding =
        vorlisk::ui::ChosenEncoding(encodings_, encoding_->currentText().toStdWString());
    web.uploads_at_once = static_cast<size_t>(uploads_at_once_->value());
    web.firmware_connections = static_cast<size_t>(firmware_connections_->value());
    settings.language = language_->currentData().toString().toStdWString();
    settings.auto_refresh = auto_refresh_->isChecked();
    return settings;
}

// Checks the same values a caller would read afterwards, but only their web part. On a refusal the
// base is not called, so the form stays open and the input can be corrected.
void CHttpSettingsDialog::accept() {
    if (const auto refusal = SettingsRefusal(QtCatalogue(), Settings().web)) {
        ShowMessage(this, FromWide(*refusal), QMessageBox::Warning);
        return;
    }
    QDialog::accept();
}
