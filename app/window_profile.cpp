// SPDX-License-Identifier: MIT
#include "app/window_profile.h"

#include "app/qt_ui.h"
#include "controls/qt_profile_store.h"

// Converts between Qt's sizes and those of vorlisk::ui, which reads and writes the layout through
// a profile store opened anew for each call.
std::optional<QSize> ReadSavedWindowSize(const QString& profile_path) {
    const auto size = vorlisk::ui::LoadWindowSize(CQtProfileStore(profile_path));
    if (!size)
        return std::nullopt;
    return ToQSize(*size);
}

bool SaveWindowLayout(const QString& profile_path, const QSize& size, int list_id,
                      const std::vector<int>& column_widths) {
    CQtProfileStore store(profile_path);
    vorlisk::ui::StoreWindowLayout(store, FromQSize(size), list_id, column_widths);
    // The result of the flush alone decides what the caller is told.
    return store.Flush();
}
