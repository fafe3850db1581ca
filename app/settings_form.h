// SPDX-License-Identifier: MIT
#pragma once
// The operator's settings for the device web interface: HTTP user and password, the default
// P2P server and the device text encoding; and the window's language. The password lives in
// memory only.
#include <QDialog>
#include <QString>
#include <vector>

#include "core/webapi/http_client.h"
#include "ui/settings_form.h"
#include "ui/web_settings.h"

class QCheckBox;
class QComboBox;
class QSpinBox;
class QLineEdit;

struct HttpSettings {
    QString user;
    QString password;  // never written anywhere
    QString default_p2p_server;
    QString device_encoding;  // "auto" (empty or missing when saved), or a character set
    QString language;         // "en", "zh_CN"; empty: the system locale's
    int uploads_at_once = 1;  // a batch upgrade's uploads at the same time
    // Devices asked for their firmware version at the same time.
    int firmware_connections = static_cast<int>(vorlisk::kDefaultFirmwareConnections);
    bool auto_refresh = false;  // the list searches again every few seconds

    // The defaults, then the user name, server and encoding saved under the XDG config folder.
    static HttpSettings Load();
    // Saves all but the password.
    bool Save() const;  // false when the store could not be written
    vorlisk::HttpCredentials Credentials() const;
    vorlisk::ui::WebSettings ForCommands() const;
};

class CHttpSettingsDialog : public QDialog {
    Q_OBJECT

  public:
    CHttpSettingsDialog(const HttpSettings& settings, QWidget* parent = nullptr);
    HttpSettings Settings() const;

    void accept() override;

  private:
    QWidget* Field(vorlisk::ui::SettingsField field) const;

    std::vector<vorlisk::ui::SettingsChoice> encodings_;
    QLineEdit* user_;
    QLineEdit* password_;
    QLineEdit* server_;
    QComboBox* encoding_;
    QComboBox* language_;
    QSpinBox* uploads_at_once_;
    QSpinBox* firmware_connections_;
    QCheckBox* auto_refresh_;
};
