// SPDX-License-Identifier: MIT
#pragma once
// What the window remembers between runs, in its profile (an INI file): its size under
// [Window] Width and Height, and the device list's column widths under [ListCtrls].
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

// nullopt when no size is saved or it is not two positive numbers.
std::optional<QSize> ReadSavedWindowSize(const QString& profile_path);

// True when the profile could be written.
bool SaveWindowLayout(const QString& profile_path, const QSize& size, int list_id,
                      const std::vector<int>& column_widths);
