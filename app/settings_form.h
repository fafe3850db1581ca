// SPDX-License-Identifier: MIT
#pragma once
// The settings form in Qt: the shared form's fields (ui/settings_form.h) in the window's
// language, then whether the list refreshes itself. The password lives in memory only.
#include <QDialog>
#include <QString>
#include <vector>

#include "ui/profile.h"
#include "ui/settings_form.h"

class QCheckBox;
class QComboBox;
class QSpinBox;
class QLineEdit;

// The window's settings from the profile under the XDG config folder (a saved encoding this
// system does not know is replaced by Automatic, with a warning), and back (all but the
// password); false when the profile could not be written.
vorlisk::ui::StoredSettings LoadWindowSettings();
bool SaveWindowSettings(const vorlisk::ui::StoredSettings& settings);

class CHttpSettingsDialog : public QDialog {
    Q_OBJECT

  public:
    CHttpSettingsDialog(const vorlisk::ui::StoredSettings& settings, QWidget* parent = nullptr);
    vorlisk::ui::StoredSettings Settings() const;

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
