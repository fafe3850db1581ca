// SPDX-License-Identifier: MIT
#include "controls/qt_profile_store.h"

// Keeps profile values as text in one INI file; an empty path takes its name from a temporary
// QSettings, so both cases then open by path.
CQtProfileStore::CQtProfileStore(const QString& path)
    : settings_(path.isEmpty()
                    ? QSettings(QSettings::IniFormat, QSettings::UserScope, "vorlisk", "vorlisk")
                          .fileName()
                    : path,
                QSettings::IniFormat) {}

std::optional<std::wstring> CQtProfileStore::Read(const std::string& key) const {
    const QVariant value = settings_.value(QString::fromStdString(key));
    if (!value.isValid())
        return std::nullopt;
    return value.toString().toStdWString();
}

void CQtProfileStore::Write(const std::string& key, const std::wstring& value) {
    settings_.setValue(QString::fromStdString(key), QString::fromStdWString(value));
}

bool CQtProfileStore::Flush() {
    // Writes may wait in memory until sync(), so the status is read after it.
    settings_.sync();
    return settings_.status() == QSettings::NoError;
}
