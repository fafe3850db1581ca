// SPDX-License-Identifier: MIT
#pragma once
// The window's profile in an INI file through QSettings: what the list's saved column widths
// and the window's settings are read from and written to.
#include <QSettings>
#include <QString>

#include "ui/profile.h"

class CQtProfileStore : public vorlisk::ui::ProfileStore {
  public:
    // The INI file at `path`; empty: $XDG_CONFIG_HOME/vorlisk/vorlisk.ini.
    explicit CQtProfileStore(const QString& path = {});

    std::optional<std::wstring> Read(const std::string& key) const override;
    void Write(const std::string& key, const std::wstring& value) override;
    bool Flush() override;

  private:
    QSettings settings_;
};
