// SPDX-License-Identifier: MIT
#pragma once
// What the window's end-to-end tests share: the settings their namespace script hands over, a
// row found by its address, and the window grabbed as it is shown.
#include <QCoreApplication>
#include <QImage>
#include <QScreen>
#include <QString>

#include "app/vorlisk_dlg.h"
#include "controls/sort_list_ctrl.h"
#include "core/discovery/device_row.h"

namespace e2e_test {

// How long a search may take to list the simulated devices.
constexpr int kListTimeoutMs = 15000;

inline QString Setting(const char* name) {
    return qEnvironmentVariable(name);
}

inline int RowOf(const CSortListCtrl& list, const QString& ip) {
    for (int row = 0; row < list.rowCount(); ++row)
        if (list.CellText(row, vorlisk::kColumnIp) == ip)
            return row;
    return -1;
}

// The view lays out its sorted rows on a posted event: the window is painted after it.
inline QImage ShownWindow(CVorliskDlg& dialog) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    dialog.repaint();
    return dialog.screen()->grabWindow(dialog.winId()).toImage();
}

}  // namespace e2e_test
