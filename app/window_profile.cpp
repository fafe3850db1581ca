// SPDX-License-Identifier: MIT
#include "app/window_profile.h"

#include <QSettings>

#include "controls/column_widths.h"

namespace {

const QString kWidthKey = QStringLiteral("Window/Width");
const QString kHeightKey = QStringLiteral("Window/Height");

}  // namespace

std::optional<QSize> ReadSavedWindowSize(const QString& profile_path) {
    QSettings profile(profile_path, QSettings::IniFormat);
    bool width_ok = false;
    bool height_ok = false;
    const QSize size(profile.value(kWidthKey).toInt(&width_ok),
                     profile.value(kHeightKey).toInt(&height_ok));
    if (!width_ok || !height_ok || size.width() <= 0 || size.height() <= 0)
        return std::nullopt;
    return size;
}

bool SaveWindowLayout(const QString& profile_path, const QSize& size, int list_id,
                      const std::vector<int>& column_widths) {
    QSettings profile(profile_path, QSettings::IniFormat);
    profile.setValue(kWidthKey, size.width());
    profile.setValue(kHeightKey, size.height());
    WriteColumnWidths(profile, list_id, column_widths);
    profile.sync();
    return profile.status() == QSettings::NoError;
}
