// SPDX-License-Identifier: MIT
#include "app/http_settings_dialog.h"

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

#include "core/platform/text_codec.h"
#include "core/webapi/p2p_settings.h"

namespace {

// Carries the web settings between the profile store, a plain HttpSettings value and a form that
// edits it. Load turns the store into a value, the dialog's constructor fills its widgets from
// one, Settings reads them back and Save writes a value out. The dialog does not touch the store,
// so an accepted form changes nothing until its caller takes Settings and uses it. ForCommands
// converts the Qt types to the shared WebSettings, for saving as well as for the credentials.
const QString kAutomatic = QString::fromLatin1(vorlisk::kAutomaticEncoding);

bool KnownEncoding(const QString& name) {
    return vorlisk::IsKnownEncoding(name.toStdString());
}

}  // namespace

HttpSettings HttpSettings::Load() {
    const CQtProfileStore store;
    const vorlisk::ui::StoredSettings stored = vorlisk::ui::LoadSettings(store);
    if (!stored.unknown_encoding.empty())
        qWarning().noquote() << "vorlisk: the saved device text encoding"
                             << QString::fromStdWString(stored.unknown_encoding)
                             << "is not known here; using Automatic";
    // The initialiser goes by position, so its order must follow the members of HttpSettings;
    // several neighbours are QStrings, and swapping two of them would still compile.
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

// The result is that of the flush alone, after both store calls have been made.
bool HttpSettings::Save() const {
    CQtProfileStore store;
    vorlisk::ui::StoreSettings(store, ForCommands(), language.toStdWString());
    vorlisk::ui::StoreAutoRefresh(store, auto_refresh);
    return store.Flush();
}

vorlisk::HttpCredentials HttpSettings::Credentials() const {
    return ForCommands().Credentials();
}

// Raises both counts to at least 1 before the cast: 0 becomes 1, and so does -1, which a plain
// cast to size_t would turn into a huge count. There is no upper limit here; the form's spin boxes
// set one.
vorlisk::ui::WebSettings HttpSettings::ForCommands() const {
    return {user.toStdWString(),
            password.toStdWString(),
            default_p2p_server.toStdWString(),
            device_encoding.toStdString(),
            static_cast<size_t>(std::max(uploads_at_once, 1)),
            static_cast<size_t>(std::max(firmware_connections, 1))};
}

// The widgets start without a parent. The form layout gives them this dialog as parent when their
// rows are added, so a widget without a row would be neither shown nor deleted with the dialog.
CHttpSettingsDialog::CHttpSettingsDialog(const HttpSettings& settings, QWidget* parent)
    : QDialog(parent),
      user_(new QLineEdit(settings.user)),
      password_(new QLineEdit(settings.password)),
      server_(new QLineEdit(settings.default_p2p_server)),
      encoding_(new QComboBox),
      language_(new QComboBox),
      uploads_at_once_(new QSpinBox),
      firmware_connections_(new QSpinBox),
      auto_refresh_(new QCheckBox(Tr(vorlisk::ui::TextId::kMenuAutoRefresh))) {
    setWindowTitle(tr("Device web settings"));
    password_->setEchoMode(QLineEdit::Password);
    encoding_->setEditable(true);
    // Each entry keeps its value as user data, apart from the text shown, so this translated
    // caption still yields kAutomatic.
    encoding_->addItem(tr("Automatic (default)"), kAutomatic);
    for (const char* name : {"UTF-8", "GB18030", "GBK", "BIG5", "ISO-8859-1"})
        encoding_->addItem(name, name);
    const QString locale = QString::fromStdString(vorlisk::LocaleCharset());
    // MatchFixedString ignores case, so a locale charset of "utf-8" finds the UTF-8 entry and adds
    // no second one.
    if (encoding_->findData(locale, Qt::UserRole, Qt::MatchFixedString) < 0)
        encoding_->addItem(locale, locale);
    const int saved =
        encoding_->findData(settings.device_encoding, Qt::UserRole, Qt::MatchFixedString);
    // A name outside the list goes into the edit field as text; otherwise the first entry would
    // appear to be the saved choice.
    if (saved >= 0)
        encoding_->setCurrentIndex(saved);
    else
        encoding_->setCurrentText(settings.device_encoding);
    encoding_->setToolTip(
        tr("Automatic, the default: UTF-8 when a text is valid UTF-8, else "
           "GB18030 (or the system's East Asian character set)"));
    // Each language is named in itself, so it can be found whatever the window shows.
    language_->addItem(tr("System"), QString());
    language_->addItem(QStringLiteral("English"), QStringLiteral("en"));
    language_->addItem(QString::fromUtf16(u"\u4E2D\u6587"), QStringLiteral("zh_CN"));
    // findData gives -1 for a language that is not listed, and max turns that into 0, the System
    // entry.
    language_->setCurrentIndex(std::max(language_->findData(settings.language), 0));
    language_->setToolTip(tr("Applies at once to the open window"));

    auto* form = new QFormLayout(this);
    form->addRow(tr("HTTP user"), user_);
    form->addRow(tr("HTTP password"), password_);
    form->addRow(tr("Default P2P server"), server_);
    form->addRow(tr("Device text encoding"), encoding_);
    form->addRow(tr("Language"), language_);
    // The range comes before the value because setValue clamps to the range in force at that
    // moment; a saved 0 then shows as 1.
    uploads_at_once_->setRange(1, static_cast<int>(vorlisk::ui::kMaxUploadsAtOnce));
    uploads_at_once_->setValue(settings.uploads_at_once);
    form->addRow(tr("Uploads at once (batch upgrade)"), uploads_at_once_);
    firmware_connections_->setRange(1, static_cast<int>(vorlisk::ui::kMaxFirmwareConnections));
    firmware_connections_->setValue(settings.firmware_connections);
    form->addRow(tr("Firmware queries at once"), firmware_connections_);
    auto_refresh_->setChecked(settings.auto_refresh);
    form->addRow(QString(), auto_refresh_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // accept is virtual, so connecting the base's member still calls this class's override and its
    // check.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

// Reads the widgets as they stand, whether or not the form was accepted. The server loses outer
// spaces, while user and password stay exactly as typed, since a space may belong to them.
HttpSettings CHttpSettingsDialog::Settings() const {
    HttpSettings settings{user_->text(),
                          password_->text(),
                          server_->text().trimmed(),
                          ChosenEncoding(),
                          language_->currentData().toString(),
                          uploads_at_once_->value(),
                          firmware_connections_->value()};
    settings.auto_refresh = auto_refresh_->isChecked();
    return settings;
}

// An entry's value, or the name typed into the field.
QString CHttpSettingsDialog::ChosenEncoding() const {
    // The lookup goes by the text and not by the current index, which may still belong to an entry
    // chosen before the operator typed. findText is case-sensitive by default: "GBK" finds its
    // entry, "gbk" finds none and is returned as typed.
    const QString text = encoding_->currentText().trimmed();
    const int entry = encoding_->findText(text);
    return entry >= 0 ? encoding_->itemData(entry).toString() : text;
}

// An unknown encoding ends in a warning without the base call, so the form stays open with its
// input kept.
void CHttpSettingsDialog::accept() {
    const QString encoding = ChosenEncoding();
    if (!KnownEncoding(encoding)) {
        ShowMessage(this, tr("The text encoding \"%1\" is not known here.").arg(encoding),
                    QMessageBox::Warning);
        return;
    }
    QDialog::accept();
}
